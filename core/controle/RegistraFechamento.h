#pragma once
// A coupon's closing that the printer made and the database lost: its commit was cut and the
// prepared part went with the rollback, as the embedded engine leaves it (a server keeps it
// in limbo instead, see FimCupomEmCurso.h). The closing is recorded again in a transaction of
// its own, the coupon's number keying its rows whatever the printer's counter says now.
#include <QtCore/QString>

// The closing's row in the database: 0 none (or a back end that cannot tell), 1 open, 2
// finalised, 3 cancelled.
int SituacaoFechamento(const QString& cupom);

// From the closing record and the sale queue the till still holds. False when the data
// module refused (it told why); nothing is then recorded.
bool RegistraFechamentoDaVenda(const QString& cupom);

// At the next start, from the coupon's items in the database and the closing's figures noted
// before the printer's close (FechamentoAnotado.h); the sale's records are emptied afterwards.
// The operator's message: what was recorded, and what the note could not rebuild. Raises
// when it cannot be recorded, and nothing is then recorded.
QString RegistraFechamentoAnotado(const QString& cupom, const QString& dados);

// The sales export of the closed coupon: from the sale the till holds, or at the next start
// from the coupon's items in the database and the closing's note. A failure is shown.
void ExportaFechamento(const QString& cupom);
void ExportaFechamentoAnotado(const QString& cupom, const QString& dados);
