// The coupon a previous run left open on the printer: cancelled at start-up, and its items
// offered for a new coupon, or the program restarted (once for a coupon).
#include "core/tela/InicioPdv.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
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
    QString cupom;
    ImpressoraFiscal()->RetornaCOO(cupom);
    switch (CancelaCupomPendente()) {
    case TCancelamentoPendente::SemPermissao:
        return EncerraComMensagem(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    case TCancelamentoPendente::Falhou:
        AnotaReinicioPeloCupom(cupom);
        TerminaAplicacao();
        return false;
    case TCancelamentoPendente::Cancelado:
        break;
    }
    if (!TrataCupomCancelado(cupom)) {
        if (TerminoSolicitado())
            return false;
        MensagemStatus(0);
        return true;
    }
    tela.IniciaTimerFoto();
    MensagemStatus(1);
    return true;
}

bool TInicioPdv::TrataCupomCancelado(const QString& cupom)
{
    const TParamsEcf& p = *ParamsEcf();
    std::unique_ptr<TColProdutos> itens = DmPdvFisc()->RetornaProdutosCupom();
    const bool reinicia = p.UsaImportacao() || p.ParaFat.ControleLote == QLatin1String("S") || !itens
                          || itens->NumeroItens() == 0 || p.ParaCad.ControlaFarmaciaPopular;
    const bool jaReiniciado = ReinicioFeitoPeloCupom(cupom);
    if (reinicia) {
        // The run before already ended for this coupon: this start, which cancelled it, goes on.
        if (jaReiniciado) {
            EscreveLog(QStringLiteral("Cupom %1 cancelado no início, após o encerramento pedido por ele.").arg(cupom));
            return false;
        }
        // The coupon is settled: the restart it asks for is an orderly end, and the next start
        // finds nothing of it left to end for.
        MostraMensagem(QStringLiteral("O ECF será reiniciado."), mtInformacao);
        EncerraAplicacao();
        return false;
    }
    if (MostraMensagem(QStringLiteral("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao) != mrSim)
        return true;
    // The one queue that the thread sells from takes the items over; it wakes the thread.
    ColProdutos()->SubstituiItens(*itens);
    ControlePDV()->SetIndiceItem(0);
    ControlePDV()->SetCupomAberto(false);
    if (Thread())
        Thread()->RetomaFila();
    return true;
}
