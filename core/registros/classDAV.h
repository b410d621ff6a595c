#pragma once
// The quote (orçamento) and the order (pedido) imported into a sale, with the order's billing.
#include "core/config/Propriedade.h"
#include "core/registros/classProduto.h"

class TDAV {
public:
    virtual ~TDAV() = default;
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, TipoDav) // the second key
    PROPRIEDADE(QString, Codigo)
};

class TOrcamento : public TDAV {
public:
    // The quote is dated today by the till's clock.
    TOrcamento();
    explicit TOrcamento(const QDate& hoje);

    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, NomeCliente)
    PROPRIEDADE(QString, CodVendedor)
    PROPRIEDADE(QString, Data) // "dd/mm/yyyy"
    PROPRIEDADE(double, Desconto)
    PROPRIEDADE(double, PercDesconto)
    PROPRIEDADE(double, TaxaServico)
    PROPRIEDADE(double, Frete)
    PROPRIEDADE(QString, Observacao)
    PROPRIEDADE(QString, CodPrazo)
    PROPRIEDADE(QString, CodPrazo2)
    PROPRIEDADE(double, Total)
    PROPRIEDADE(QString, CodForma)
    PROPRIEDADE(QString, Cancelado)
    PROPRIEDADE(QString, CodTVenda)
    PROPRIEDADE(bool, PagamentosCarregados)
    PROPRIEDADE(bool, ArquivoDav) // read from a DAV file
    PROPRIEDADE(QString, Tipo)
    PROPRIEDADE_PROPRIA(TColProdutos, Itens)
};

// The amounts of an order by means of payment.
class TEnceFat {
    PROPRIEDADE(double, VlrCartao)
    PROPRIEDADE(double, VlrReceber)
    PROPRIEDADE(double, VlrCheque)
    PROPRIEDADE(double, VlrConvenio)
    PROPRIEDADE(double, VlrDinheiro)
    PROPRIEDADE(double, VlrFinanceira)
};

class TPedido : public TDAV {
public:
    TPedido() { SetEnceFat(std::make_unique<TEnceFat>()); }

    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, NomeCliente)
    PROPRIEDADE(QString, CodVendedor)
    PROPRIEDADE(QString, CodVendedor2)
    PROPRIEDADE(QString, Data)
    PROPRIEDADE(double, Desconto)
    PROPRIEDADE(double, PercDesconto)
    PROPRIEDADE(double, Frete)
    PROPRIEDADE(QString, CodPrazo)
    PROPRIEDADE(double, Total)
    PROPRIEDADE(double, DescontoCredito)
    PROPRIEDADE(QString, CodMidia)
    PROPRIEDADE(double, CreditoTroca)
    PROPRIEDADE(QString, Faturado)
    PROPRIEDADE(QString, Observacao)
    PROPRIEDADE_PROPRIA(TEnceFat, EnceFat)
};
