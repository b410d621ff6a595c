/*
 * Keeps the customer credits a sale draws on and finds one by company, document type and document
 * number together.
 */
#pragma once
// Customer credits used in a sale.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TCredito {
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, TipoDocto)
    PROPRIEDADE(QString, Documento)
    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, TipoRegistro) // "C" credit, "M" one use of it
    PROPRIEDADE(QString, TipoDoctoBaixa)
    PROPRIEDADE(QString, DocumentoBaixa)
    PROPRIEDADE(QDate, DataMov)
    PROPRIEDADE(double, ValorMov)
    PROPRIEDADE(double, ValorUtilizado)
    PROPRIEDADE(double, ValorUtilizar)
};

class TColCreditos : public TListaPropria<TCredito> {
public:
    TCredito* Localiza(const QString& empresa, const QString& tipoDocto, const QString& documento) const
    {
        // All three texts must match exactly, blanks and letter case included, so pass them just
        // as the credit holds them.
        return Primeiro([&](const TCredito& c) {
            return c.GetCodEmpresa() == empresa && c.GetTipoDocto() == tipoDocto && c.GetDocumento() == documento;
        });
    }
};
