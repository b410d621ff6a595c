/*
 * Carries the closing amounts, held as whole cents, into the sale's closing record, which takes
 * reais. Change is calculated from the model, while the freight-letter total and, outside quick
 * closing, the net financed amount come from collections already in the record. Those collections
 * and the agreements must therefore be filled before the call.
 */
#include "closing/PassaValores.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"

namespace {

double Reais(qint64 centavos)
{
    // Converting before dividing keeps the cents: 1999 gives 19.99, where integer division would
    // give 19.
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
    // Each match assigns the whole agreement amount rather than adding to it, so two matching
    // agreements still leave it there once.
    for (int i = 0; i < convenios.Count(); ++i) {
        if (convenios.GetItem(i)->GetCodConvenio() == params.ParaCad.ConvenioFarmacia)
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
    enc.SetVlrFinanceira(Reais(v.financeira));
    enc.SetVlrCartaFrete(enc.GetCartasFrete()->TotalUtilizado());
    enc.SetVlrChTroco(Reais(v.chequeTroco));
    enc.SetVlrCreditoTrocoCheque(Reais(v.creditoTrocoCheque));
    const bool rapido = params.ParamEcf.EncerramentoRapido == QLatin1String("S");
    enc.SetVlrFinLiq(rapido ? Reais(v.financeira) : enc.GetFinanciamentos()->TotalFinanciado());
    enc.SetAjuste(Reais(v.descAcreFinal));
    enc.SetObservacao(observacao);
}
