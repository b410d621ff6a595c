/*
 * Loads the expense accounts and standard descriptions, then checks, saves and offers a receipt
 * for an expense. Carrega fills the lists that the account lookups read; before it they behave as
 * if there were no accounts.
 */
#include "fuel/LancaDespesa.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classContaCx.h"
#include "fuel/Afericao.h"

TLancaDespesa::TLancaDespesa() = default;
TLancaDespesa::~TLancaDespesa() = default;

void TLancaDespesa::Carrega()
{
    contas_ = DmPdvFisc()->BuscaContasDespesa();
    const std::unique_ptr<QStringList> historicos = DmPdvFisc()->BuscaHistoricosPadrao();
    // A missing or empty list becomes one placeholder entry, so the descriptions are never empty
    // after loading.
    historicos_ = historicos && !historicos->isEmpty() ? *historicos : QStringList{QStringLiteral("NÃO TEM HISTÓRICO")};
}

int TLancaDespesa::QuantidadeContas() const
{
    return contas_ ? contas_->Count() : 0;
}

const TContaCx& TLancaDespesa::Conta(int indice) const
{
    return *contas_->GetItem(indice);
}

// Blanks around either code are ignored. An empty code gives -1 at once, so it cannot match an
// account whose code is blank.
int TLancaDespesa::IndiceDaConta(const QString& codigo) const
{
    const QString procurado = codigo.trimmed();
    for (int i = 0; !procurado.isEmpty() && i < QuantidadeContas(); ++i)
        if (Conta(i).GetCodConta().trimmed() == procurado)
            return i;
    return -1;
}

bool TLancaDespesa::ConfereData(const QDate& data)
{
    if (!Despesa::DataAnterior(data, Relogio().Hoje()))
        return true;
    MostraMensagem(QStringLiteral("A data do lançamento não pode ser inferior a data do movimento!"), mtInformacao);
    return false;
}

// Returns a refusal only when the checks fail. An empty result does not prove the expense was
// saved: a failed save returns it too, without receipt or success message.
std::optional<Despesa::Recusa> TLancaDespesa::Lanca(const Despesa::Lancamento& l)
{
    if (auto recusa = Despesa::Confere(l, Relogio().Hoje())) {
        MostraMensagem(recusa->texto, mtInformacao);
        return recusa;
    }
    if (!DmPdvFisc()->GravaDespesa(l.data.toString(QStringLiteral("dd/MM/yyyy")), l.conta, l.historico.trimmed(),
                                   l.valor, l.chequeTroco, l.dinheiro))
        return std::nullopt;
    // The same question and guarded management report as a calibration's receipt.
    Afericao::OfereceComprovante(Despesa::Comprovante(l));
    MostraMensagem(QStringLiteral("Lançamento de despesas efetuado com sucesso !"), mtInformacao);
    return std::nullopt;
}
