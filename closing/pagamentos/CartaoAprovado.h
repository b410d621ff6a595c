#pragma once
// What the card dialog does with a network and an approved card, without its widgets:
// the surcharge of the network's instalment rule and the recording of the approved card.
#include <QtCore/QString>
#include <memory>

class TCartao;
class TColCartoes;
class TTef;

// amount × NumeroParcelas × Indice − amount when UsaSistemaWeb is on and the network has
// the rule; 0 otherwise, so a surcharge never outlives the network that set it. Cents.
qint64 AcrescimoCartao(qint64 valor, const TCartao* rede);

// Records the approved card in its own transaction (the card's document key first), then
// its instalments, then lists it. A card without a TEF identification (a benefit card)
// takes one, as the coupon's card rows are keyed by it. Raises on a database failure,
// after which nothing was listed.
TCartao& GravaCartaoAprovado(std::unique_ptr<TCartao> cartao, const QString& cupom, TColCartoes& lista);

// Before a new card request, a transaction still pending from earlier: an earlier card of this
// coupon whose confirmation did not go is confirmed (it is in `cartoes`); any other document's
// is undone, as the start undoes it, and that document named. A new approval must never end
// another's transaction, so while one is still pending the request is refused, the operator
// told why, and false answered.
bool AcertaCartaoAnterior(TTef& tef, const QString& cupom, const TColCartoes& cartoes);
