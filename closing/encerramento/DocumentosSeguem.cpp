/*
 * Decides whether linked documents come after the coupon, from the payments in the closing record
 * and the parameters. The answer may put a question to the operator, so a caller that needs it
 * twice keeps the first result instead of calling again.
 */
#include "closing/encerramento/DocumentosSeguem.h"

#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/registros/classEncerramento.h"

bool PerguntaVinculadoReceber(const TEncerramento& enc, qint64 receberCentavos, const TParamsEcf& params)
{
    const TColParcelas* parcelas = enc.GetReceber()->GetParcelas();
    if (!parcelas || parcelas->Vazia() || receberCentavos <= 0)
        return false;
    switch (params.ParamEcf.CondImpCupomVinculado) {
    case 1:
        return true;
    case 2:
        return MostraMensagem(QStringLiteral("Deseja imprimir um Cupom Não Fiscal Vinculado com as\r"
                                             "Parcelas a Receber Geradas para este Cliente?"),
                              mtAlerta, mbSimNao)
               == mrSim;
    default:
        return false;
    }
}

bool DocumentosVinculadosSeguem(const TEncerramento& enc, const TCartaoNovartis* beneficio, qint64 receberCentavos,
                                qint64 creditoTrocoCheque, const TParamsEcf& params)
{
    // The chain stops at the first true term: a sale with card payments never raises the
    // operator's question, and a "no" to it still lets the later terms answer true.
    return !enc.GetCartoes()->Vazia() || PerguntaVinculadoReceber(enc, receberCentavos, params)
           || enc.GetCheques()->TotalLinhasTef() > 0 || !enc.GetCuponsVinculados()->Vazia()
           || (beneficio && !beneficio->LinhasComprovante().isEmpty()) || creditoTrocoCheque > 0;
}
