/*
 * Holds the data of an outgoing invoice: a header with customer, terms, taxes and totals, and the
 * list of items it owns. These types only store values and compute nothing, so whoever fills an
 * invoice must set the item amounts and the header totals and keep them in agreement. The item
 * list exists from construction and can be filled straight away.
 */
#pragma once
// Outgoing invoices and their items.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TItemNota {
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(QString, Unidade)
    PROPRIEDADE(double, Quantidade)
    PROPRIEDADE(double, PrecoUnitario)
    PROPRIEDADE(QString, CodClasFis)
    PROPRIEDADE(QString, SitTributaria)
    PROPRIEDADE(double, AliqIcms)
    PROPRIEDADE(double, AliqIpi)
    PROPRIEDADE(double, BaseIcms)
    PROPRIEDADE(double, ValorIcms)
    PROPRIEDADE(double, ValorIpi)
    PROPRIEDADE(double, DescontoVlr)
    PROPRIEDADE(double, AliqIss)
    PROPRIEDADE(QString, Cfop)
};

class TColecaoItemNota : public TListaPropria<TItemNota> {};

class TNotaFiscal {
public:
    // Creates the empty list up front, so items can be added without first testing for a missing
    // list.
    TNotaFiscal() { SetItens(std::make_unique<TColecaoItemNota>()); }

    // Changing an item does not update the totals below; they keep the last value set.
    PROPRIEDADE(QString, CodOperacao)
    PROPRIEDADE(QString, NatOper1) // nature of operation, two parts of 4 characters
    PROPRIEDADE(QString, NatOper2)
    PROPRIEDADE(QString, NatOperSec1)
    PROPRIEDADE(QString, NatOperSec2)
    PROPRIEDADE(QDate, DataEmissao)
    PROPRIEDADE(QString, Numero)
    PROPRIEDADE(QString, Serie)
    PROPRIEDADE(QString, SubSerie)
    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, CodPrazo)
    PROPRIEDADE(QString, CodTransportadora)
    PROPRIEDADE(QString, CodVendedor)
    PROPRIEDADE(double, VlrDesconto)
    PROPRIEDADE(double, PercDesconto)
    PROPRIEDADE(double, Frete)
    PROPRIEDADE(double, Seguro)
    PROPRIEDADE(QString, ObsLivrosFiscais)
    PROPRIEDADE(double, TotalIcms)
    PROPRIEDADE(double, TotalIss)
    PROPRIEDADE(double, TotalIpi)
    PROPRIEDADE(double, BaseIcms)
    PROPRIEDADE(double, BaseIss)
    PROPRIEDADE(double, BaseSubstituicao)
    PROPRIEDADE(double, IcmsSubstituicao)
    PROPRIEDADE(double, OutrasDespesas)
    PROPRIEDADE(bool, Cancelada)
    PROPRIEDADE(double, TotalNota)
    PROPRIEDADE_PROPRIA(TColecaoItemNota, Itens)
};
