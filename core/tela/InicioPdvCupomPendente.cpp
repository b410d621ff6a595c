// The coupon a previous run left open on the printer: cancelled at start-up, and its items
// offered for a new coupon.
#include "core/tela/InicioPdv.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <exception>
#include <functional>

namespace {

constexpr int kTransacao = 1;

bool PodeCancelarCupom()
{
    const TOperador* operador = ControlePDV()->GetOperador();
    if (operador && operador->GetCancelaCupomAtual())
        return true;
    return ControlePDV()->SolicitaLiberacao();
}

// Steps after the commit: a failed write must not undo a cancellation that the printer
// already made.
void AposCancelamento(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
}

} // namespace

bool TInicioPdv::VerificaCupomPendente(ITelaInicio& tela)
{
    if (ImpressoraFiscal()->VerificaCupomAberto())
        return true;
    if (!PodeCancelarCupom())
        return EncerraComMensagem(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    TDmPdvFisc& dm = *DmPdvFisc();
    dm.IniciaTransacao(kTransacao);
    if (!dm.CancelaCupomAtual() || !CancelaCupomNaImpressora(dm, true)) {
        dm.DesfazTransacao(kTransacao);
        TerminaAplicacao();
        return false;
    }
    dm.ConfirmaTransacao(kTransacao);
    DesmarcaFimCupom(TFimCupom::Cancelamento);
    AposCancelamento([] { ControlePDV()->GravaExportacaoCancelamento(); });
    // The coupon's printed items are in the printer's grand total, never in the stored one.
    AposCancelamento([] {
        if (Funcoes())
            Funcoes()->GravaGT();
    });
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
