// The TEF vouchers of the sale's cards and of its cheque consultations.
#include "closing/encerramento/VinculadosInternos.h"

#include "closing/kit/AcertoTef.h"
#include "closing/kit/RepeticaoImpressao.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"

namespace {

constexpr int kStatusComprovanteTef = 24;
constexpr int kStatusConfirmandoTef = 31;
// The cheque consultation leaves no manager index behind: the client finds its own
// pending transaction.
constexpr int kTransacaoPendente = -1;

// A retry prints every card's voucher again, in list order, up to the first failure.
bool ReimprimeComprovantes(const TColCartoes& cartoes)
{
    for (int i = 0; i < cartoes.Count(); ++i)
        if (!ControlePDV()->ImprimeComprovanteTef(cartoes.GetCartao(i)->GetLinhasComprovante()))
            return false;
    return true;
}

} // namespace

bool ImprimeVouchersTef()
{
    StatusVinculados(kStatusComprovanteTef);
    TColCartoes& cartoes = *EncerramentoVinculados().GetCartoes();
    TZuvImp& impressora = *ImpressoraFiscal();
    bool impresso = ControlePDV()->ImprimeComprovanteCartoes(cartoes);
    if (!impresso) {
        impresso = RepeteImpressao(impressora, QStringLiteral("Impressora Não Responde. Tentar Novamente?"),
                                   [&] { return ReimprimeComprovantes(cartoes); });
        if (!impresso)
            impressora.FechaComprovantesPendentes();
    }
    const TCartao& ultimo = *cartoes.GetCartao(cartoes.Count() - 1);
    AcertaTransacaoTef(impresso, ultimo.GetBandeira(), ultimo.GetIdentificacao());
    return impresso;
}

bool ImprimeChequesTef()
{
    TTef* tef = Tef();
    if (ParamsEcf()->Tef.TIPOTEF == 0 || !tef)
        return false;
    if (!ControlePDV()->ImprimeComprovanteCheques(*EncerramentoVinculados().GetCheques())) {
        tef->NaoConfirmaTransacaoTef(kTransacaoPendente);
        return false;
    }
    StatusVinculados(kStatusConfirmandoTef);
    tef->ConfirmaTransacaoTef(kTransacaoPendente);
    return true;
}
