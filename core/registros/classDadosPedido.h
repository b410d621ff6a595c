/*
 * Nests two owning lists: the collection holds orders, and each order holds its own items. Freeing
 * an order therefore frees its items.
 */
#pragma once
// Orders and their items for the DAV movement report.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TDadoItem {
    PROPRIEDADE(QString, Referencia)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(QString, Unidade)
    PROPRIEDADE(double, Quantidade)
    PROPRIEDADE(double, PrecoUnitario)
    PROPRIEDADE(double, Desconto)
};

class TItensPedido : public TListaPropria<TDadoItem> {};

class TDadosPedido {
public:
    // The item list exists from construction, so items can be added to a new order at once.
    TDadosPedido() { SetItens(std::make_unique<TItensPedido>()); }

    PROPRIEDADE(QDate, Data)
    PROPRIEDADE(QString, Tipo) // "DAV" or "ECF"
    PROPRIEDADE(QString, Numero)
    PROPRIEDADE(double, Total)
    PROPRIEDADE(bool, Cancelado)
    PROPRIEDADE_PROPRIA(TItensPedido, Itens)
};

class TColecaoPedidos : public TListaPropria<TDadosPedido> {};
