#pragma once
// Open receivable documents being settled in a sale.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TDocuRec {
    PROPRIEDADE(QDate, DtEmissao)
    PROPRIEDADE(double, ValorDocto)
    PROPRIEDADE(QDate, DtVencimento)
    PROPRIEDADE(QString, TipoDocto)
    PROPRIEDADE(QString, CodDocto)
    // Filled by the settlement dialog from the percentage typed there.
    PROPRIEDADE(double, ValorDesc)
    PROPRIEDADE(double, JurosMulta)
};

class TColDocuRec : public TListaPropria<TDocuRec> {
public:
    // " - " and the code of each document, in order.
    QString Codigos() const
    {
        QString texto;
        for (const auto& doc : *this)
            texto += QStringLiteral(" - ") + doc->GetCodDocto();
        return texto;
    }
};
