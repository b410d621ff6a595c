// The coupon a previous run left open on the printer: cancelled at start-up, and its items
// offered for a new coupon.
#include "core/tela/InicioPdv.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomPendente.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

bool TInicioPdv::VerificaCupomPendente(ITelaInicio& tela)
{
    if (ImpressoraFiscal()->VerificaCupomAberto())
        return true;
    switch (CancelaCupomPendente()) {
    case TCancelamentoPendente::SemPermissao:
        return EncerraComMensagem(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    case TCancelamentoPendente::Falhou:
        TerminaAplicacao();
        return false;
    case TCancelamentoPendente::Cancelado:
        break;
    }
    TrataCupomCancelado();
    if (TerminoSolicitado())
        return false;
    tela.IniciaTimerFoto();
    MensagemStatus(1);
    return true;
}

void TInicioPdv::TrataCupomCancelado()
{
    const TParamsEcf& p = *ParamsEcf();
    std::unique_ptr<TColProdutos> itens = DmPdvFisc()->RetornaProdutosCupom();
    const bool reinicia = p.UsaImportacao() || p.ParaFat.ControleLote == QLatin1String("S") || !itens
                          || itens->NumeroItens() == 0 || p.ParaCad.ControlaFarmaciaPopular;
    if (reinicia) {
        EncerraComMensagem(QStringLiteral("O ECF será reiniciado."), mtInformacao);
        return;
    }
    if (MostraMensagem(QStringLiteral("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao) != mrSim)
        return;
    // The one queue that the thread sells from takes the items over; it wakes the thread.
    ColProdutos()->SubstituiItens(*itens);
    ControlePDV()->SetIndiceItem(0);
    ControlePDV()->SetCupomAberto(false);
    if (Thread())
        Thread()->RetomaFila();
}
