#include "closing/encerramento/PassaValores.h"

#include "core/config/classParamEcf.h"
#include "core/registros/ConvenioDoParametro.h"
#include "core/registros/classEncerramento.h"

namespace {

double Reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

// The agreement amount goes to the Farmácia Popular payment when the sale's agreements
// are the pharmacy programme's; otherwise it stays an agreement payment.
void PassaConvenio(qint64 convenio, const TParamsEcf& params, TEncerramento& enc)
{
    enc.SetVlrConvenio(Reais(convenio));
    if (!params.ParaCad.ControlaFarmaciaPopular)
        return;
    const TColConvenios& convenios = *enc.GetConvenios();
    for (int i = 0; i < convenios.Count(); ++i) {
        if (EhConvenioDoParametro(*convenios.GetItem(i), params.ParaCad.ConvenioFarmacia))
            enc.SetVlrFarmaciaPopular(Reais(convenio));
    }
}

} // namespace

void PassaValoresEncerramento(const ClosingModel::Valores& v, const QString& observacao, const TParamsEcf& params,
                              TEncerramento& enc)
{
    enc.SetVlrDinheiro(Reais(v.dinheiro));
    enc.SetVlrCheque(Reais(v.cheque));
    enc.SetVlrChPreDatado(Reais(v.preDatado));
    enc.SetVlrReceber(Reais(v.receber));
    PassaConvenio(v.convenio, params, enc);
    enc.SetVlrTicket(Reais(v.ticket));
    enc.SetVlrCartao(Reais(v.cartao));
    enc.SetVlrCredito(Reais(v.credito));
    enc.SetVlrTroco(Reais(ClosingModel{v}.Calcula().troco));
    enc.SetVlrCartaFrete(enc.GetCartasFrete()->TotalUtilizado());
    enc.SetVlrChTroco(Reais(v.chequeTroco));
    enc.SetVlrCreditoTrocoCheque(Reais(v.creditoTrocoCheque));
    // The finance amount the printer is paid, the coupon's total and the register's figures
    // are what the finance companies pay of the sale: the screen's amount. What the customer
    // owes them, fees and insurance included, is the financings' own total, kept beside it;
    // quick closing records no financing, so both are the screen's amount.
    const bool rapido = params.ParamEcf.EncerramentoRapido == QLatin1String("S");
    const TColFinanciamento* financiamentos = enc.GetFinanciamentos();
    const bool comFinanciamentos = !rapido && financiamentos && financiamentos->Count() > 0;
    enc.SetVlrFinanceira(Reais(v.financeira));
    enc.SetVlrFinLiq(comFinanciamentos ? financiamentos->TotalFinanciado() : Reais(v.financeira));
    enc.SetAjuste(Reais(v.descAcreFinal));
    enc.SetObservacao(observacao);
}
