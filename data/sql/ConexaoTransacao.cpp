// The transaction unit of an attachment: levels, doom, joined attachments, and the
// re-run of a statement that met an update conflict.
#include "data/sql/Conexao.h"

#include "data/sql/Transacao.h"

#include <QtCore/QDebug>

#include <chrono>

namespace sql {

namespace {

const QString kCondenada = QStringLiteral(
    "A transação foi desfeita por uma etapa interna; nada dela foi gravado.");

} // namespace

Conexao::Unidade* Conexao::UnidadeAtiva() const
{
    return dona_ ? dona_->unidade_.get() : unidade_.get();
}

bool Conexao::EmTransacao() const
{
    return UnidadeAtiva() != nullptr;
}

int Conexao::NivelTransacao() const
{
    const Unidade* u = UnidadeAtiva();
    return u ? u->nivel : 0;
}

bool Conexao::TransacaoCondenada() const
{
    const Unidade* u = UnidadeAtiva();
    return u && u->condenada;
}

void Conexao::DefineTempoEsperaBloqueio(int segundos)
{
    tempoEspera_ = std::max(1, segundos);
}

void Conexao::IniciaTransacao()
{
    VerificaAberta();
    if (dona_)
        throw ErroBanco(QStringLiteral("Esta conexão está na transação de outra; só a dona a controla."));
    if (unidade_) {
        ++unidade_->nivel;
        return;
    }
    auto u = std::make_unique<Unidade>();
    u->transacao = std::make_unique<Transacao>(att_, tempoEspera_);
    unidade_ = std::move(u);
}

void Conexao::ConfirmaTransacao()
{
    if (!unidade_)
        throw ErroBanco(QStringLiteral("Não há transação ativa para confirmar."));
    if (unidade_->nivel > 1) {
        --unidade_->nivel;
        return;
    }
    if (unidade_->condenada) {
        EncerraUnidade();
        throw ErroBanco(kCondenada);
    }
    // A failed commit leaves the unit running: the owner still rolls it back.
    unidade_->transacao->Confirma();
    EncerraUnidade();
}

void Conexao::DesfazTransacao()
{
    if (!unidade_)
        return;
    if (unidade_->nivel == 1) {
        EncerraUnidade();
        return;
    }
    --unidade_->nivel;
    if (unidade_->condenada)
        return;
    unidade_->condenada = true;
    unidade_->transacao->Desfaz();
}

void Conexao::EncerraUnidade()
{
    if (!unidade_)
        return;
    std::unique_ptr<Unidade> u = std::move(unidade_);
    for (Conexao* c : u->juntas)
        c->dona_ = nullptr;
    try {
        u->transacao->Desfaz();
    } catch (const ErroBanco& e) {
        qWarning().noquote() << "Falha ao desfazer a transação:" << e.detalhe();
    }
}

void Conexao::JuntaTransacao(Conexao& outra)
{
    VerificaAberta();
    outra.VerificaAberta();
    if (!unidade_ || unidade_->condenada)
        throw ErroBanco(QStringLiteral("Não há transação ativa para juntar outra conexão."));
    if (outra.unidade_ || outra.dona_ || &outra == this)
        throw ErroBanco(QStringLiteral("A outra conexão já está numa transação."));
    Transacao dela(outra.att_, outra.tempoEspera_);
    unidade_->transacao->Junta(dela);
    unidade_->juntas.push_back(&outra);
    outra.dona_ = this;
}

void Conexao::Executa(const std::function<void(Firebird::ITransaction*)>& passo)
{
    VerificaAberta();
    if (Unidade* u = UnidadeAtiva()) {
        if (u->condenada)
            throw ErroBanco(kCondenada);
        ComReexecucao(u->transacao->tra(), passo);
        return;
    }
    Transacao curta(att_, tempoEspera_);
    ComReexecucao(curta.tra(), passo);
    curta.Confirma();
}

// Firebird 3 reports an update conflict when a waiting statement's row was committed by
// another transaction; run again in the same transaction, it sees the committed row.
// A statement that fails leaves nothing behind, so the re-run is safe. Firebird 3 gives
// a lock time-out the same status vector, so a wait that lasted the whole time-out is
// taken as one and never re-run.
void Conexao::ComReexecucao(Firebird::ITransaction* tra, const std::function<void(Firebird::ITransaction*)>& passo)
{
    using Relogio = std::chrono::steady_clock;
    const auto limite = std::chrono::milliseconds(tempoEspera_ * 1000 - 500);
    for (int tentativa = 0;; ++tentativa) {
        const auto inicio = Relogio::now();
        try {
            passo(tra);
            return;
        } catch (ErroBanco& e) {
            if (e.conflito() && Relogio::now() - inicio >= limite)
                e.defineCategoria(CategoriaErro::TempoEsgotado);
            if (!e.conflito() || tentativa == kMaxReexecucoes)
                throw;
            ++reexecucoes_;
        }
    }
}

} // namespace sql
