/*
 * Makes the single instalment of an agreement with a due day, leaving the others to the base
 * class, and picks its payment form's name and code, which differ for the two pharmacy agreements
 * of the settings.
 */
#include "core/registros/classConvenio.h"

#include "core/registros/ConvenioDoParametro.h"
#include "core/registros/ValorMonetario.h"

void TConvenio::GeraParcelas(const QDate& dataMovimento)
{
    if (GetDiaVencimento() < 1) {
        TReceber::GeraParcelas(dataMovimento);
        return;
    }
    // A second call replaces the instalment: a duplicate would become a second receivable.
    ParcelasVazias();
    int dia = GetDiaVencimento();
    QDate vencimento = DiaNoMes(dataMovimento, dia);
    SetDiaVencimento(dia);
    // A sale on the due day itself already goes to the next month: due day 10, sale on the 10th.
    if (dataMovimento.day() >= dia)
        vencimento = vencimento.addMonths(1);
    AdicionaParcela(vencimento, EmCentavos(GetValor()));
}

bool TConvenio::EhFarmaciaPopular(const TFormasPagtoConvenio& formas) const
{
    return EhConvenioDoParametro(*this, formas.ConvenioFarmPopImp)
           || EhConvenioDoParametro(*this, formas.ConvenioFarmacia);
}

QString TConvenio::GetDescFormaPagtoEcf(const TFormasPagtoConvenio& formas) const
{
    if (formas.UsarNomeAdmNaFormaPagto)
        return GetNome();
    return EhFarmaciaPopular(formas) ? formas.DescFarmaciaPopular : formas.DescConvenio;
}

QString TConvenio::GetCodFormaPagtoEcf(const TFormasPagtoConvenio& formas) const
{
    // UsarNomeAdmNaFormaPagto changes only the description, not this code.
    return EhFarmaciaPopular(formas) ? formas.CodFarmaciaPopular : formas.CodConvenio;
}
