#pragma once
// Agreement payments: a receivable of an agreement (or of the benefit-card or pharmacy
// programme) with its own due day.
#include "core/config/ListaPropria.h"
#include "core/registros/classReceber.h"

// What the agreement's payment-form name and code depend on: the settings
// UsarNomeAdmNaFormaPagto, ConvenioFarmPopImp and ConvenioFarmacia, and the printer
// driver's FARMACIAPOPULAR and CONVENIO payment forms.
struct TFormasPagtoConvenio {
    bool UsarNomeAdmNaFormaPagto = false;
    QString ConvenioFarmPopImp;
    QString ConvenioFarmacia;
    QString DescFarmaciaPopular;
    QString CodFarmaciaPopular;
    QString DescConvenio;
    QString CodConvenio;
};

class TConvenio : public TReceber {
public:
    PROPRIEDADE(QString, Nome)
    PROPRIEDADE(int, DiaVencimento)
    PROPRIEDADE(double, PercDesconto)
    PROPRIEDADE(QString, CodConvenio)
    PROPRIEDADE(QString, Matricula)
    PROPRIEDADE(QString, NomeAssociado)
    PROPRIEDADE(double, VlrConvenio)
    PROPRIEDADE(QString, Documento)
    PROPRIEDADE(QString, ContaCaixa)

public:
    // With a due day: one instalment on that day (replacing any earlier one); without,
    // the receivable's rule. The amount is left as it was.
    void GeraParcelas(const QDate& dataMovimento) override;
    QString GetDescFormaPagtoEcf(const TFormasPagtoConvenio& formas) const;
    QString GetCodFormaPagtoEcf(const TFormasPagtoConvenio& formas) const;

private:
    bool EhFarmaciaPopular(const TFormasPagtoConvenio& formas) const;
};

class TColConvenios : public TListaPropria<TConvenio> {
public:
    double Total() const
    {
        return Soma([](const TConvenio& c) { return c.GetVlrConvenio(); });
    }
};
