/*
 * Cancels a card payment of a coupon in two calls: CarregaCupom fetches the payments into
 * cartoes_, and Cancela then works on the first one. The cancellation accepted at the network
 * stays open until the receipt has been tried, and the outcome of the printing decides whether it
 * is confirmed or undone. The database is written only after the confirmation. Both steps share
 * cupom_ and cartoes_, so they must come from the same CarregaCupom call.
 */
#include "services/CancelamentoTef.h"

#include "closing/kit/ComprovanteTef.h"
#include "closing/kit/EsperaFila.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/StatusLivre.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>

namespace {

constexpr int kPausaAntesDoComprovanteCancelamento = 3000;

} // namespace

TCancelamentoTef::TCancelamentoTef(ITemporizadorEspera& espera) : espera_(espera) {}

TCancelamentoTef::~TCancelamentoTef() = default;

QString TCancelamentoTef::CupomPreenchido(const QString& texto)
{
    // "123" becomes "000123" and an empty text "000000"; more than six characters are kept whole,
    // since rightJustified does not cut by default.
    return texto.trimmed().rightJustified(6, u'0');
}

bool TCancelamentoTef::CarregaCupom(const QString& texto)
{
    cupom_ = CupomPreenchido(texto);
    cartoes_ = DmPdvFisc()->BuscaCartoesCupom(cupom_);
    // Only a null list is refused here. An empty one passes and is stopped by the count check in
    // Cancela.
    if (!cartoes_) {
        MostraMensagem(QStringLiteral("Não foi encontrado dados para cancelamento"), mtInformacao);
        return false;
    }
    return true;
}

void TCancelamentoTef::Cancela()
{
    MensagemStatusLivre(QStringLiteral("Cancelamento de TEF"));
    QCoreApplication::processEvents();
    if (!cartoes_ || cartoes_->Count() == 0) {
        MostraMensagem(QStringLiteral("Cupom não localizado ou não finalizado com TEF."), mtAlerta);
        return;
    }
    // The reference points into the list cartoes_ owns, so the list must not be replaced before
    // the last use of cartao below.
    const TCartao& cartao = *cartoes_->GetCartao(0);
    const int bandeira = cartao.GetBandeira();
    TTef& tef = *Tef();
    if (!tef.CancelaTransacaoTef(bandeira, cartao.GetIdentificacao(), cartao.GetVlrConvenio(), cartao.GetRede(),
                                 cartao.GetNsuDocumento(),
                                 QDate::fromString(cartao.GetData(), QStringLiteral("dd/MM/yyyy")), cartao.GetHora()))
        return;
    // Without a receipt the network cancellation is undone and the coupon's card stays unmarked,
    // so this has to come before the confirmation.
    if (!ImprimeComprovanteTef(&espera_, kPausaAntesDoComprovanteCancelamento, false)) {
        if (tef.ClienteDedicado())
            MostraMensagem(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao);
        tef.NaoConfirmaTransacaoTef(bandeira);
        ImpressoraFiscal()->FechaComprovantesPendentes();
        return;
    }
    tef.ConfirmaTransacaoTef(bandeira);
    QCoreApplication::processEvents();
    // The network has already undone the payment: a failed mark must be seen and logged,
    // or the coupon would keep listing a card that no longer exists. What the back end takes
    // back with the card goes in one transaction with it.
    try {
        TGuardaTransacao transacao(*DmPdvFisc());
        DmPdvFisc()->CancelaCartaoCupom(cupom_, cartao.GetIdentificacao());
        transacao.Confirma();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cancelamento TEF do cupom %1 não gravado: %2").arg(cupom_, TextoExcecao(e)));
        MostraMensagem(QStringLiteral("O cancelamento foi confirmado no TEF, mas não foi gravado no banco de dados.\r"
                                      "Motivo: ")
                           + TextoExcecao(e),
                       mtAlerta);
    }
}
