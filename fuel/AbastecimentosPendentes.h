#pragma once
// The fuellings the pumps recorded and nobody sold, sold as coupons before or after a Z
// reduction: each becomes an item of the sale queue, and each coupon goes through the
// closing screen. A fuelling leaves the pending list only once its coupon was closed.
#include <QtCore/QString>

#include <memory>

class TAbastecimento;
class TColAbastecimento;
class TProduto;

// What selling the queue as one coupon needs of the sale screen.
class IVendaFila {
public:
    virtual ~IVendaFila() = default;
    // Starts the item-sale thread on the queue, waits until every item is sold and opens
    // the closing screen; `obrigatorio`: the screen cannot be left without closing.
    virtual void VendeFilaEEncerra(bool obrigatorio) = 0;
};

// The item of a pending fuelling (litres as the pump measured, corrected up when the
// amount charged needs it) or of a remaining volume (no pump litres, no meters). A sale by
// contract gives the customer's contract price for the fuel (empty: no contract). Null
// when the product is not registered (its lookup told the operator).
std::unique_ptr<TProduto> ItemDoAbastecimento(const TAbastecimento& abastecimento, bool remanescente,
                                              const QString& clienteContrato = QString());

// A contract price below the unit price becomes the item's discount; one above it raises
// the unit price; 0 is no contract price.
void AplicaPrecoContrato(TProduto& item, double precoContrato);

void VendeAbastecimentosPendentes(TColAbastecimento* pendentes, TColAbastecimento* remanescentes, IVendaFila& venda);
