/*
 * Cancels a benefit or a card payment on the network and settles the outcome with the operator.
 * Executa checks the data and picks the path; each path asks for the cancellation, prints its
 * receipt, and only then confirms it, or undoes it if the receipt could not be printed.
 * Confirmation and undo go through the benefit object on both paths, and are held back while that
 * object has a sale's transaction open. A false result means the dialog should stay open for
 * another try.
 */
#include "services/RegrasCancelamentoNovartis.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/controle/RepeticaoImpressao.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "services/ClassNovartis.h"

namespace {

const QString kFalhaImpressao = QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?");

// The network's cancellation leaves the sale as the till recorded it: the coupon and the
// receivable its agreement or its card left for the back office to settle.
const QString kAvisoFinanceiro = QStringLiteral("\rAvisar ao setor financeiro; a devolução de mercadoria, se houver, é "
                                                "lançada na retaguarda.");

QString AvisoBeneficio(const DadosCancelamentoNovartis& d)
{
    const bool parcial = d.cancelamento == TipoCancelamentoNovartis::Parcial;
    // The three texts are given to one arg call, so a "%" inside the NSU is not taken for a
    // placeholder.
    return QStringLiteral("%1 na rede TrnCentre (NSU %2).\r\rAtenção...\rO cupom da venda e o financeiro gerado "
                          "para o convênio do cartão benefício (a parte que o laboratório paga) não foram %3.")
               .arg(parcial ? QStringLiteral("O benefício dos produtos escolhidos foi cancelado")
                            : QStringLiteral("O benefício da venda foi cancelado"),
                    d.nsu.trimmed(), parcial ? QStringLiteral("alterados") : QStringLiteral("cancelados"))
           + kAvisoFinanceiro;
}

} // namespace

std::optional<QString> VerificaCampoCancelamento(CampoCancelamentoNovartis campo, const DadosCancelamentoNovartis& d)
{
    switch (campo) {
    case CampoCancelamentoNovartis::Transacao:
        if (d.transacao == TransacaoNovartis::Nenhuma)
            return QStringLiteral("Informe o tipo da transação.");
        break;
    case CampoCancelamentoNovartis::Cancelamento:
        if (d.cancelamento == TipoCancelamentoNovartis::Nenhum)
            return QStringLiteral("Informe o tipo de cancelamento.");
        break;
    case CampoCancelamentoNovartis::Operadora:
        if (d.operadora.trimmed().isEmpty())
            return QStringLiteral("Informe a operadora.");
        break;
    case CampoCancelamentoNovartis::Nsu:
        if (d.nsu.trimmed().isEmpty())
            return QStringLiteral("Informe o NSU da transação.");
        break;
    }
    return std::nullopt;
}

std::optional<FalhaCancelamentoNovartis> VerificaCancelamento(const DadosCancelamentoNovartis& d)
{
    // The order of this list decides which message the operator sees first: only the first failing
    // field is returned, together with its name.
    for (CampoCancelamentoNovartis campo :
         {CampoCancelamentoNovartis::Transacao, CampoCancelamentoNovartis::Cancelamento,
          CampoCancelamentoNovartis::Operadora, CampoCancelamentoNovartis::Nsu}) {
        if (std::optional<QString> mensagem = VerificaCampoCancelamento(campo, d))
            return FalhaCancelamentoNovartis{campo, *mensagem};
    }
    return std::nullopt;
}

bool ImprimeDuasViasRegistradas(const QStringList& linhas)
{
    TControlePDV& controle = *ControlePDV();
    // The second copy is not tried when the first fails. A failure of either makes the whole call
    // false, so a caller that tries again prints both copies anew.
    return controle.ImprimeRelatorioGerencial(linhas) && controle.ImprimeRelatorioGerencial(linhas);
}

// Both card objects are held by reference and must outlive this one.
TCancelamentoNovartis::TCancelamentoNovartis(TCartaoNovartisTrnCentre& beneficio, TCartaoNovartisTrnCentre& pagamento,
                                             QString pdv, ImpressaoDuasVias imprime)
    : beneficio_(beneficio), pagamento_(pagamento), pdv_(std::move(pdv)), imprime_(std::move(imprime))
{
}

bool TCancelamentoNovartis::Executa(const DadosCancelamentoNovartis& d, const SelecaoProdutos& seleciona)
{
    if (const auto falha = VerificaCancelamento(d)) {
        MostraMensagem(falha->mensagem, mtAlerta);
        return false;
    }
    // Nenhuma cannot reach this line, since the check above refuses it.
    return d.transacao == TransacaoNovartis::Pagamento ? Pagamento(d) : Beneficio(d, seleciona);
}

// A receipt refused by the printer is asked again while the operator says Sim; Não undoes
// and keeps the dialog open for another try.
bool TCancelamentoNovartis::Pagamento(const DadosCancelamentoNovartis& d)
{
    // The card object may already hold receipt lines, so the count before the call marks where
    // this cancellation's begin: with 40 before and 85 after, the 45 from index 40 on are printed.
    const int antes = int(pagamento_.LinhasComprovante().size());
    if (!CancelaPagamentoNovartis(pagamento_, d.nsu, pdv_, d.operadora.trimmed())) {
        // A refused cancellation is undone as well. If the undo fails, the dialog stays open
        // without the refusal message.
        if (!Desfaz())
            return false;
        MostraMensagem(QStringLiteral("Cancelamento desta transação não foi autorizado."), mtAlerta);
        return true;
    }
    const QStringList linhas = pagamento_.LinhasComprovante().mid(antes);
    while (!imprime_(linhas)) {
        if (!PerguntaInforma(kFalhaImpressao)) {
            Desfaz();
            return false;
        }
    }
    Confirma();
    MostraMensagem(QStringLiteral("Transação cancelada com sucesso.\r\rAtenção...\rO cupom pago com o cartão e o "
                                  "financeiro gerado para a administradora não foram cancelados.")
                       + kAvisoFinanceiro,
                   mtInformacao);
    return true;
}

bool TCancelamentoNovartis::Beneficio(const DadosCancelamentoNovartis& d, const SelecaoProdutos& seleciona)
{
    std::unique_ptr<TColProdutos> produtos;
    if (d.cancelamento == TipoCancelamentoNovartis::Parcial) {
        // A partial cancellation needs its products before the network is called; with no selector
        // or no selection it ends here with nothing sent. For any other kind, produtos stays null.
        produtos = seleciona ? seleciona() : nullptr;
        if (!produtos)
            return false;
    }
    const int antes = int(beneficio_.LinhasComprovante().size());
    if (!CancelaBeneficioNovartis(beneficio_, d.nsu, pdv_, produtos.get(), d.operadora.trimmed()))
        return true;
    const QStringList linhas = beneficio_.LinhasComprovante().mid(antes);
    const auto imprime = [&] { return imprime_(linhas); };
    // The first print is tried directly, and RepeteImpressao takes over with the same lines only
    // if it fails. When that gives up too, the cancellation is undone, yet the result is true,
    // unlike in Pagamento.
    if (!imprime() && !RepeteImpressao(*ImpressoraFiscal(), kFalhaImpressao, imprime))
        Desfaz();
    else if (Confirma())
        MostraMensagem(AvisoBeneficio(d), mtInformacao);
    return true;
}

bool TCancelamentoNovartis::Confirma()
{
    // Counts as confirmed, so the caller goes on as after a normal confirmation.
    if (SemTransacaoPropria("confirmação"))
        return true;
    while (!beneficio_.ConfirmaVenda()) {
        if (!PerguntaInforma(
                QStringLiteral("Falha durante envio da confirmação da transação. Tentar Novamente SIM/NÃO?")))
            return false;
    }
    return true;
}

bool TCancelamentoNovartis::Desfaz()
{
    // DesfazVenda is reached only when no sale transaction is open, and is tried once, without
    // asking the operator.
    return SemTransacaoPropria("desfazimento") || beneficio_.DesfazVenda();
}

bool TCancelamentoNovartis::SemTransacaoPropria(const char* passo) const
{
    // An active transaction here belongs to the sale in progress; confirming or undoing now would
    // settle that sale instead of the cancellation. True therefore means that the step must be
    // skipped, and the log keeps the trace of it.
    if (!beneficio_.TransacaoAtiva())
        return false;
    // The step names are accented literals, hence the UTF-8 decoding.
    EscreveLog(QStringLiteral("TrnCentre: %1 do cancelamento não enviada: a transação %2 é a da venda em andamento")
                   .arg(QString::fromUtf8(passo), beneficio_.Nsu()));
    return true;
}
