// F1: the fuel station's waiting room.
#include "core/tela/TeclasFuncao.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/Dialogos.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

void TTeclasFuncao::PanelSalaEsperaClick()
{
    if (vendaContrato_) {
        MostraMensagem(QStringLiteral("Não e possivel voltar a sala de espera com uma venda por contrato em aberto!"),
                       mtInformacao);
        return;
    }
    // Fuellings sold into a coupon the printer closed while its database commit was cut
    // would find no coupon open: that closing is recorded first, or the room stays shut.
    if (!ConcluiCupomNaoGravado(TEsperaGravacao::Item) || !ConcluiItemIncerto(TEsperaGravacao::Item))
        return;
    if (ImpressoraFiscal()->VerificaReducaoZPendente()) {
        MostraMensagem(QStringLiteral("Redução Z pendente!"), mtInformacao);
        return;
    }
    if (!ConfereTurno())
        return;
    bool vende = false;
    bool finalizaDireto = false;
    std::vector<std::unique_ptr<TProduto>> itens =
        Dialogos::SalaEspera.Abre(*this, vende, finalizaDireto, vendaContrato_);
    MensagemStatus(0);
    if (!vende) {
        if (ParamsEcf()->Posto.SALAESPERA_TELAPRINCIPAL && !ControlePDV()->GetCupomAberto())
            tela_.FechaTela();
        return;
    }
    // Each fuel item carries its fuelling, which the item step deletes inside the item's
    // own transaction: a refused or cut item leaves its fuelling pending.
    for (auto& item : itens)
        ColProdutos()->AdicionaItem(std::move(item));
    IniciaVendaFila();
    if (!finalizaDireto)
        return;
    AguardaFilaVendida();
    IniciaEncerramento();
}

void TTeclasFuncao::IniciaVendaFila()
{
    if (ColProdutos()->NumeroItens() > 0 && !ControlePDV()->GetCupomAberto()) {
        tela_.IniciaTimerFoto();
        MensagemStatus(1); // the queue's wake-up hook has already resumed the item-sale thread
    }
}

void TTeclasFuncao::VendeFilaEEncerra(bool obrigatorio)
{
    IniciaVendaFila();
    AguardaFilaVendida();
    if (obrigatorio)
        ControlePDV()->SetTravaEncerramento(true);
    IniciaEncerramento();
}
