/*
 * Runs an administrative or payment function on the card terminal, outside any sale item. Executa
 * looks the card up by code, starts the transaction with a fresh identifier and then settles it:
 * confirmed when the receipt printed or there was none to print, undone when printing failed. The
 * card found by Valida is kept in cartao_ and supplies the brand number used in the later calls.
 */
#include "services/FuncaoTef.h"

#include "closing/kit/ComprovanteTef.h"
#include "closing/kit/EsperaFila.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"

#include <QtCore/QCoreApplication>

namespace {

constexpr int kStatusAdministrativas = 14;
constexpr int kStatusPagamentos = 36;
constexpr int kPausaAntesDoComprovanteFuncao = 2000;

} // namespace

TFuncaoTef::TFuncaoTef(Tipo tipo, ITemporizadorEspera& espera) : tipo_(tipo), espera_(espera) {}

TFuncaoTef::~TFuncaoTef() = default;

// A blank code is reported to the caller without a message, while an unknown one is announced to
// the operator here.
TFuncaoTef::Validacao TFuncaoTef::Valida(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return Validacao::Vazio;
    cartao_ = DmPdvFisc()->BuscaCartao(codigo.trimmed());
    if (!cartao_) {
        MostraMensagem(QStringLiteral("Codigo não encontrado!"), mtAlerta);
        return Validacao::NaoEncontrado;
    }
    return Validacao::Encontrado;
}

bool TFuncaoTef::Executa(const QString& codigo)
{
    // False means that no transaction was started because the code gave no card; once one has been
    // tried the answer is true, even if it was refused.
    if (Valida(codigo) != Validacao::Encontrado)
        return false;
    const int bandeira = cartao_->GetBandeira();
    MensagemStatus(tipo_ == Tipo::Administrativa ? kStatusAdministrativas : kStatusPagamentos);
    // Lets the status text be painted before the transaction takes over.
    QCoreApplication::processEvents();
    QString identificacao;
    DmPdvFisc()->GeraIdentificadorTef(identificacao);
    // Without an approval there is nothing to confirm or undo.
    if (!Transacao(bandeira, identificacao))
        return true;
    // An approval with nothing to print is confirmed at once, so it never stays pending.
    if (Tef()->Comprovante.isEmpty())
        Tef()->ConfirmaTransacaoTef(bandeira);
    else
        ImprimeEConfirma(bandeira);
    return true;
}

bool TFuncaoTef::Transacao(int bandeira, const QString& identificacao)
{
    TTef& tef = *Tef();
    return tipo_ == Tipo::Administrativa ? tef.ModuloAdministrativoTef(bandeira, identificacao)
                                         : tef.PagamentosDiversosTef(bandeira, identificacao);
}

void TFuncaoTef::ImprimeEConfirma(int bandeira)
{
    TTef& tef = *Tef();
    if (ImprimeComprovanteTef(&espera_, kPausaAntesDoComprovanteFuncao, true)) {
        tef.ConfirmaTransacaoTef(bandeira);
        return;
    }
    // A payment whose receipt failed is undone at once. An administrative function also closes the
    // printer's pending receipts, and with the dedicated client first tells the operator to keep
    // the slip.
    if (tipo_ == Tipo::Pagamentos) {
        tef.NaoConfirmaTransacaoTef(bandeira);
        return;
    }
    if (tef.ClienteDedicado())
        MostraMensagem(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao);
    tef.NaoConfirmaTransacaoTef(bandeira);
    ImpressoraFiscal()->FechaComprovantesPendentes();
}
