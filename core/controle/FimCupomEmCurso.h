#pragma once
// The end of the open coupon, which the printer and the database must both make: its close
// (a sale) or its cancellation. The database's part is prepared (first phase of its commit)
// before the printer's command and committed after it, so a till stopped between the two
// keeps that part whole, waiting in the database; the coupon and the printer's counter are
// noted beforehand, and the next start commits it when the printer ended that coupon, or
// rolls it back when the coupon is still open there (the pending coupon is then dealt with
// as ever).
#include <QtCore/QString>

class TDmPdvFisc;

enum class TFimCupom { Fechamento, Cancelamento };

// The name the prepared part is left under in the database: one till's, one coupon's.
QString DescricaoFimCupom(const QString& cupom, TFimCupom fim);

// Notes the coupon (a closing with its figures, FechamentoAnotado.h) and prepares the running
// transaction. False when the printer keeps no document counter: nothing could tell
// afterwards whether it ended the coupon, so the commit stays in one phase and nothing is
// noted.
bool PreparaFimCupom(TDmPdvFisc& banco, const QString& cupom, TFimCupom fim);
void DesmarcaFimCupom(TFimCupom fim);

// The coupon cancelled by the printer inside the running transaction, whose database steps
// are done; an open one with the transaction prepared first. The caller commits, then calls
// DesmarcaFimCupom. A coupon already closed is cancelled in one phase: its cancellation is
// a document of its own, which the caller records after the printer's command.
bool CancelaCupomNaImpressora(TDmPdvFisc& banco, bool cupomAberto);
// Whether `falha` is the settings file's failure the operator was already told of when the
// last cancellation went on without its note (a write after it fails the same way).
bool AnotacaoRecusadaAvisada(const QString& falha);

// At start-up, before anything reads the coupon's rows (the prepared ones are locked):
// settles a noted end with the printer. A closing the printer made of which nothing waits in
// limbo (the embedded engine keeps no prepared part through a failed commit) is recorded
// from its note, unless the database holds it already. A printer that does not tell its
// counter, or a database that cannot take the end now, keeps the note for the next start.
// True when an end the printer made is now recorded.
bool ConcluiFimCupomEmCurso();

// This till's coupon ends left prepared with no note (a rollback that failed once the note
// was cleared, as when the server stopped answering after the printer refused the close):
// each committed when the printer ended that coupon and rolled back otherwise, and logged.
// Those a note names are ConcluiFimCupomEmCurso's. Run at the start, after it, and each time
// a lost server comes back; a failure is logged and the rest waits for the next time. The
// count resolved.
int ResolveFimCupomSemMarca();

// The key of the note an end of the coupon is written under (MarcaEmCurso.h).
QString OperacaoFimCupom(TFimCupom fim);

// The closing the printer made of `cupom` while its commit was cut (CupomNaoGravado.h): its
// prepared part committed where the database kept it, else, when `daVenda`, the closing
// recorded again from the sale the till still holds (the embedded engine's rollback takes
// the prepared part with it). True when the database now holds the coupon closed; its note
// goes then. Raises when the database cannot be asked.
bool GravaFechamentoCortado(const QString& cupom, bool daVenda);
