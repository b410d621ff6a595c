// The two cancellations the functions menu's TrnCentre dialog sends: a benefit sale (whole
// or some of its products) and a payment with the card.
#include "services/ClassNovartis.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/registros/classProduto.h"
#include "services/ItensNovartis.h"
#include "services/RetornoNovartis.h"

#include <QtCore/QScopeGuard>
#include <utility>

namespace {

// The mode lasts as long as the cancellation: the next sale's refusals and additional data
// are the sale's own again.
auto ModoCancelamento(bool& modo)
{
    const bool anterior = std::exchange(modo, true);
    return qScopeGuard([&modo, anterior] { modo = anterior; });
}

TDadosMensagem MensagemCancelamento(const char* processamento, const QString& operadora, const QString& nsu)
{
    TDadosMensagem r = InicioMensagem("0200", processamento, QStringLiteral("333333"), operadora);
    r.Adiciona(QStringLiteral("012-000"), nsu);
    return r;
}

} // namespace

bool CancelaBeneficioNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                              const TColProdutos* produtos, const QString& operadora)
{
    const auto modo = ModoCancelamento(cliente.modoCancelamento_);
    TDadosMensagem base = MensagemCancelamento("800400", operadora, nsu);
    TCartaoNovartisTrnCentre::AdicionaCamposRede(base, pdv);
    const auto aceita = [&cliente](const TDadosMensagem& retorno, bool) {
        return cliente.AdicionaComprovante(retorno);
    };
    if (!produtos) {
        TDadosMensagem r = base;
        r.Adiciona(QStringLiteral("900-000"), QStringLiteral("0"));
        r.Adiciona(QStringLiteral("901-000"), QStringLiteral("00"));
        const std::optional<TDadosMensagem> retorno = cliente.EnviaMensagem(r, operadora);
        bool reenvia = false;
        return cliente.VerificaRetorno(reenvia, r, retorno) && aceita(*retorno, false);
    }
    QList<TProduto*> itens;
    for (int i = 0; i < produtos->NumeroItens(); ++i)
        itens << produtos->GetItem(i);
    if (itens.isEmpty()) {
        // a partial cancellation of nothing must not reach the network as a total one
        EscreveLog(QStringLiteral("TrnCentre: cancelamento parcial sem produtos"));
        MostraMensagem(QStringLiteral("Nenhum produto foi informado para o cancelamento parcial."), mtAlerta);
        return false;
    }
    for (int primeiro = 0; primeiro < itens.size(); primeiro += kItensPorMensagemNovartis) {
        TDadosMensagem r = base;
        const QList<TProduto*> grupo = itens.mid(primeiro, kItensPorMensagemNovartis);
        AdicionaGrupoNovartis(r, grupo, primeiro + grupo.size() < itens.size(), ItemNovartis::SemPrecos);
        if (!cliente.EnviaEmTentativas(r, TCartaoNovartisTrnCentre::Regra900::Nao, aceita))
            return false;
    }
    return true;
}

bool CancelaPagamentoNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                              const QString& operadora)
{
    const auto modo = ModoCancelamento(cliente.modoCancelamento_);
    TDadosMensagem r = MensagemCancelamento("900400", operadora, nsu);
    TCartaoNovartisTrnCentre::AdicionaCamposRede(r, pdv);
    const std::optional<TDadosMensagem> retorno = cliente.EnviaMensagem(r, operadora);
    // checked once: a resend asked for is not followed
    bool reenvia = false;
    return cliente.VerificaRetorno(reenvia, r, retorno) && cliente.AdicionaComprovante(*retorno);
}
