#pragma once
// The coupon's close, which the printer and the database must both make. The database's
// closing is prepared (first phase of its commit) before the printer's close and committed
// after it, so a till stopped between the two keeps the whole closing, payments included,
// waiting in the database; the coupon and the printer's counter are noted beforehand, and
// the next start commits the closing when the printer closed that coupon, or rolls it back
// when the coupon is still open there (the pending coupon is then dealt with as ever).
#include <QtCore/QString>

class TDmPdvFisc;

// The name the prepared closing is left under in the database: one till's, one coupon's.
QString DescricaoFechamento(const QString& cupom);

// Notes the coupon and prepares the running transaction. False when the printer keeps no
// document counter: nothing could tell afterwards whether it closed the coupon, so the
// closing stays a one-phase commit and nothing is noted.
bool PreparaFechamento(TDmPdvFisc& banco, const QString& cupom);
void DesmarcaFechamentoEmCurso();

// At start-up, before anything reads the coupon's rows (the prepared ones are locked):
// settles a noted closing with the printer. A printer that does not tell its counter, or
// a database that cannot end the prepared work, keeps the note for the next start. True
// when a closing the printer made is now recorded.
bool ConcluiFechamentoEmCurso();
