#pragma once
// Lots of a product: the ones a sale item takes, and the ones of the whole sale.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TLote {
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, TipoMov)
    PROPRIEDADE(QString, CodFornec)
    PROPRIEDADE(QString, Documento)
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(QString, CodLote)
    PROPRIEDADE(QDate, DtFabricacao)
    PROPRIEDADE(QDate, DtValidade)
    PROPRIEDADE(double, Quantidade)
    PROPRIEDADE(double, Preco)
    // The quantity taken from this lot by the sale in progress.
    PROPRIEDADE(double, QtdeBaixada)
};

class TColLotes : public TListaPropria<TLote> {
public:
    int Adiciona(std::unique_ptr<TLote> lote) { return Add(std::move(lote)); }
    TLote* GetLote(int indice) const { return GetItem(indice); }
    double TotalBaixado() const;
    // The item's second printed line: "Lote(s): " and the codes of the lots taken.
    QString TextoLotes() const;
};
