/*
 * Cancels the current coupon in the database and on the printer after a card operation fails. Both
 * entry points go through CancelaCupomEmTransacao, which answers false on failure and leaves the
 * next step to them. CancelaTefPendente first undoes the card and then repeats the cancellation
 * for as long as the operator agrees, while CancelaVendaRecusada tries once. The coupon's state is
 * shared through the controller, the TEF client and the database module.
 */
#include "closing/encerramento/CancelaTef.h"

#include "closing/encerramento/FinalizaVenda.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/CartaoDesfeito.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>
#include <exception>
#include <functional>

namespace {

// The database cancellation, what the caller adds to it, then the printer's; committed only
// when the printer cancelled, and exported only once committed. A driver may clear the coupon flag itself when it
// cancels, so the flag is read first.
bool CancelaCupomEmTransacao(const std::function<void()>& alemDoBanco)
{
    const bool cupomAberto = ControlePDV()->GetCupomAberto();
    try {
        // A return or exception before Confirma leaves the transaction uncommitted.
        TGuardaTransacao transacao(*DmPdvFisc());
        if (!DmPdvFisc()->CancelaCupomAtual())
            return false;
        if (alemDoBanco)
            alemDoBanco();
        // A printer's cancellation cannot be rolled back, so it is asked only after the database
        // has accepted its part.
        if (!CancelaCupomNaImpressora(*DmPdvFisc(), cupomAberto))
            return false;
        transacao.Confirma();
        DesmarcaFimCupom(TFimCupom::Cancelamento);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cancelamento do cupom não concluído: ") + TextoExcecao(e));
        return false;
    }
    // Reached only after the commit. The export takes the flag as read at the start, since the
    // controller's own is cleared here.
    ControlePDV()->SetCupomAberto(false);
    ControlePDV()->ExportaCancelamento(cupomAberto);
    return true;
}

// The last card in the closing's list, so with three cards it is item 2; null when there is no
// closing or no card.
const TCartao* UltimoCartao()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    if (!enc || enc->GetCartoes()->Vazia())
        return nullptr;
    return enc->GetCartoes()->GetItem(enc->GetCartoes()->Count() - 1);
}

bool CancelaCupomDoCartao()
{
    const TCartao* cartao = UltimoCartao();
    const QString identificacao = cartao ? cartao->GetIdentificacao() : QString();
    // Without a card the identification goes empty, and the coupon is still cancelled.
    return CancelaCupomEmTransacao([&] { DmPdvFisc()->CancelaCartaoCupom(Tef()->Cupom, identificacao); });
}

void LimpaTransacoesBeneficio()
{
    ControlePDV()->CartaoNovartis()->LimpaTransacao();
    ControlePDV()->CartaoNovartisPagamento()->LimpaTransacao();
}

} // namespace

void CancelaTefPendente(TelaEncerramento& tela)
{
    if (!Tef() || !Tef()->TransacaoPendente())
        return;
    MostraMensagem(QStringLiteral("Transação não efetuada. Favor reter o cupom!"), mtInformacao);
    MensagemStatus(39);
    QCoreApplication::processEvents();
    const TCartao* cartao = UltimoCartao();
    TDocumentoDoCartao documento;
    documento.tipo = TDocumentoDoCartao::Tipo::CupomAberto;
    documento.cupom = Tef()->Cupom.trimmed();
    // The cancellation below marks the card's row with the coupon's.
    Tef()->NaoConfirmaComAviso(cartao ? cartao->GetNumeroTransacao() : -1, AvisoCartaoDesfeito(documento));
    {
        // This block ends the guard before the screen is cleared and asked to close.
        TGuardaOperacao ocupado;
        // Each attempt looks up the last card again and opens a transaction of its own.
        while (!CancelaCupomDoCartao()) {
            const int resposta = MostraMensagem(QStringLiteral("Não foi possível cancelar o cupom.\rTentar novamente?"),
                                                mtConfirmacao, mbSimNao);
            if (resposta != mrSim) {
                // Giving up leaves only the loop: the screen is still cleared and asked to close
                // below.
                EscreveLog(QStringLiteral("Cupom deixado aberto após falha no cancelamento da transação TEF."));
                break;
            }
        }
    }
    tela.PressionaLimpar();
    tela.SolicitaFechar();
}

void CancelaVendaRecusada(TelaEncerramento& tela)
{
    TCartaoNovartis* cartao = ControlePDV()->CartaoNovartis();
    if (!cartao || !cartao->VendaRecusada() || !ControlePDV()->GetCupomAberto())
        return;
    cartao->LimpaTransacao();
    tela.SolicitaFechar();
    MostraMensagem(QStringLiteral("Transação recusada. O cumpom será cancelado!"), mtAlerta);
    TGuardaOperacao ocupado;
    // When this single attempt fails, no new sale is prepared and the payment card object keeps
    // its transaction.
    if (CancelaCupomEmTransacao({})) {
        ControlePDV()->NovaVenda();
        LimpaTransacoesBeneficio();
    }
}
