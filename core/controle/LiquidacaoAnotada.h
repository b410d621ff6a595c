#pragma once
// The figures of a receivable settlement, noted with its receipt before the printer is asked
// (DocumentosAnotados.h): once the printer issued the receipt the customer's money is in its
// day totals, so the settlement is recorded whatever cuts it afterwards (a voucher refused, a
// commit the database refused, a stop of the till), from the note, in a transaction of its
// own: the documents written off with their value, discount and interest, and the payment
// posted, with the operator who settled and the time of the settlement. What a means of
// payment files besides its amount (cheques, agreements, cards) takes more than a note holds:
// those means are named to the operator. A card that paid it and was undone instead of
// confirmed (as the start undoes a pending one) paid nothing: such a settlement is recorded
// by nobody, its documents stay open, and the undo tells the operator so.
#include "core/interfaces/CartaoDesfeito.h"

#include <QtCore/QString>

class TEncerramento;
class TOperador;

// One line of text, fit for a field of the receipt's note; the time is now's.
QString AnotaLiquidacao(const TEncerramento& enc, const TOperador* operador);

// "A liquidação dos documentos 12/1, 13/1 do cliente 00000123 - MARIA SOUZA" ("do documento"
// for one): the settlement as a message names it, from its note (empty when unreadable, or
// when its card was undone: nothing of it is left to record).
QString DescricaoLiquidacaoAnotada(const QString& dados);

// Whether the noted settlement was paid by the card of that TEF identification.
bool LiquidacaoDoCartao(const QString& dados, const QString& identificacao);
// Whether its card was undone.
bool CartaoDaLiquidacaoDesfeito(const QString& dados);
// The note once its card was undone: nobody records the settlement any more.
QString LiquidacaoComCartaoDesfeito(const QString& dados);
// The settlement as the undo of its card tells it; `recibo` is the receipt's COO.
TDocumentoDoCartao DocumentoDaLiquidacao(const QString& dados, const QString& recibo);

// The noted settlement on the database settlements are written to. Only the documents still
// open are written off: none open means it was recorded before its note could go (or the
// back end keeps no receivables), and nothing is written; nor is anything for a settlement
// whose card was undone. What the operator is told of it; empty when nothing was written.
// Raises when the note cannot be read or the database refuses, and nothing is then written.
// Its rows name the receipt by `cooRecibo`, the COO the printer gave it (0 where the printer
// does not tell).
QString RegistraLiquidacaoAnotada(const QString& dados, int cooRecibo);
