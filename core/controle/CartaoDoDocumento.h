#pragma once
// A card transaction and the document it pays are settled together: the card's vouchers
// printed after its coupon and its transaction confirmed, or the transaction undone, its card
// row marked cancelled and the operator told which document lost its card and what to do now
// (core/interfaces/CartaoDesfeito.h). A transaction found pending outside the flow that asked
// for it (at the start, before a Z, before a new card request) pays the document its reply
// names: the settlement whose receipt's note carries its identification, or else the coupon
// of that number, as the printer shows it. Such a transaction is undone, as the start undoes
// it, and a settlement it paid is then recorded by nobody: its documents stay open.
#include "core/interfaces/CartaoDesfeito.h"

#include <QtCore/QString>

class TColCartoes;
class TTef;

// The pending transaction's document, read from the reply TTef::TransacaoPendente left.
TDocumentoDoCartao DocumentoDoCartaoPendente(const TTef& tef);

// Undoes the pending transaction of `bandeira` (-1: the one the client finds), the undo's box
// naming `documento` (without a COO: the one the transaction was asked for), and marks the
// card's row cancelled under the reply's coupon: the row of `identificacao`, the card the
// caller holds, or else the reply's. True when the undo went to the manager.
bool DesfazCartaoDoDocumento(TTef& tef, int bandeira, const TDocumentoDoCartao& documento,
                             const QString& identificacao = {});

// The pending transaction found outside its flow, undone with its document named; the note of
// a settlement it paid learns it first, so that no later recording books that settlement.
void DesfazCartaoPendente(TTef& tef);

// Before a Z: the transaction still pending is undone. One the manager does not take back
// stays pending, for the next start to undo; the answer then tells the operator so, naming
// the document its card paid. Empty when nothing is pending any more.
QString CartaoQueFicaPendente();

// The vouchers of the coupon's cards, after the coupon: a refused linked voucher is printed
// again as reports while the operator asks, the pending vouchers closed when he gives up. Then
// the last card's transaction is confirmed, or undone with its row marked cancelled and
// `documento` named. True when printed.
bool ImprimeVouchersTef(TColCartoes& cartoes, const TDocumentoDoCartao& documento);
// Nothing when the client holds no pending transaction.
void AcertaTransacaoTef(bool impresso, int bandeira, const QString& identificacao, const TDocumentoDoCartao& documento);

// The manager told to keep the transaction of `bandeira` (-1: the one the client finds). The
// status line names the confirmation while it runs only: the till's idle status follows it.
void ConfirmaNoGerenciador(TTef& tef, int bandeira);

// A coupon whose cut closing is recorded now, its sale still held: the card that paid it and
// waited for that closing gets its vouchers and is confirmed, or is undone and told.
void AcertaCartaoDoCupomGravado(const QString& cupom);
