#pragma once
// A coupon the printer closed and the database did not record (its commit cut: the server
// gone, or the database file refusing writes) holds the till: nothing may be sold into a
// coupon closed on paper. FechamentoNaoGravado keeps it and notes that the printer closed it
// (the next start then need not ask the printer's counter, which documents printed meanwhile
// may have moved). Its closing is recorded as soon as the database takes it: the prepared
// part committed where the database kept it (ResolveFimCupomSemMarca, at the connection's
// return, does it too), else the closing recorded again from the sale the till still holds;
// then the sale ends and the next one begins. While it cannot be, the operator is told why,
// that the till records it by itself once the database is back (the sale screen's watch,
// core/tela/VigiaPendencias.h), and what waits for it (`espera`: an item, the closing
// screen, which would find nothing left to close, or the cancellation of that coupon, which
// the books must hold after its closing as the paper does) is refused. The functions menu
// is refused nothing: it opens with what waits greyed and says why; nor is the watch, which
// tries again later. True when the till may go on: nothing was pending, or it is recorded
// now.
#include <QtCore/QString>

void FechamentoNaoGravado(const QString& cupom);
enum class TEsperaGravacao { Item, Encerramento, Cancelamento, Funcoes, Volta };
bool ConcluiCupomNaoGravado(TEsperaGravacao espera);

// The one way every message names for a closing whose recording waits.
QString GravacaoNaVolta();
// Why the fiscal menu does not open while that closing waits (the coupon is closed on paper:
// no "open coupon" to finish or cancel).
QString MenuFiscalAguardaGravacao(const QString& cupom);

// The sale screen once the cut is told: the coupon closed on paper leaves it as after any
// closing, while its sale stays in memory (the queue and the closing record) for the
// recording; the status line names the coupon that waits instead of "Caixa Livre!".
void LimpaTelaCupomNaoGravado();

// Leaving the till while a cut closing waits: recorded first when the database takes it (the
// close then goes on as with nothing pending); otherwise the operator, told that the next
// start will record it, is asked to leave, or is kept at the till when no note would let the
// next start record it.
enum class TSaidaCupomNaoGravado {
    SemPendencia, // nothing waits (any more): the close goes on as ever
    Sai,          // the operator chose to leave, already asked
    Fica,         // the close is refused
};
TSaidaCupomNaoGravado SaidaComCupomNaoGravado();
