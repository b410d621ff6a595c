// The transaction unit of an attachment: levels, doom, joined attachments, and the
// re-run of a statement that met an update conflict.
#include "data/firebird/Conexao.h"

#include "data/firebird/Consulta.h"
#include "data/firebird/Fb.h"
#include "data/firebird/LimiteVez.h"
#include "data/firebird/MensagemEntrada.h"
#include "data/firebird/PastaBloqueio.h"
#include "data/firebird/Preparado.h"
#include "data/firebird/SemResposta.h"
#include "data/firebird/Transacao.h"
#include "platform/VezOperador.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace sql {

namespace {

const QString kCondenada = QStringLiteral("A transação foi desfeita por uma etapa interna; nada dela foi gravado.");
const QString kJuntaSaiu =
    QStringLiteral("A transação foi desfeita: uma conexão juntada a ela foi fechada; nada dela foi gravado.");

ErroBanco Condenada(const QString& motivo)
{
    return ErroBanco(motivo, CategoriaErro::TransacaoEncerrada);
}

} // namespace

} // namespace sql

using namespace sql;

TConexaoSql::Unidade* TConexaoSql::UnidadeAtiva() const
{
    return dona_ ? dona_->unidade_.get() : unidade_.get();
}

bool TConexaoSql::EmTransacao() const
{
    return UnidadeAtiva() != nullptr;
}

int TConexaoSql::NivelTransacao() const
{
    const Unidade* u = UnidadeAtiva();
    return u ? u->nivel : 0;
}

bool TConexaoSql::TransacaoCondenada() const
{
    const Unidade* u = UnidadeAtiva();
    return u && !u->condenada.isEmpty();
}

// A network failure anywhere leaves the attachment unusable: later calls say so at once.
// A server that does not answer within the bound fails the call the same way, naming the
// server and the time it was given, or, when it still answered the cancel, with that time.
// A step of the unit itself (its prepare, commit or rollback) reaches every attachment joined
// into it as well: each is watched by its own bound, a server's even under an embedded owner,
// and the one that did not answer is the one the failure is laid to.
void TConexaoSql::Vigia(const std::function<void()>& passo, const std::vector<TConexaoSql*>& juntas)
{
    const auto inicio = std::chrono::steady_clock::now();
    std::vector<std::pair<TConexaoSql*, std::unique_ptr<EsperaLimitada>>> limites;
    limites.emplace_back(this, Limita(*this));
    for (TConexaoSql* c : juntas)
        limites.emplace_back(c, Limita(*c));
    try {
        passo();
    } catch (ErroBanco& e) {
        // A network failure under an embedded owner can only be a joined server's.
        auto culpada = std::ranges::find_if(limites, [](const auto& l) { return l.second && l.second->Esgotada(); });
        const bool esgotada = culpada != limites.end();
        if (!esgotada && e.falhaRede() && Embutida())
            culpada = std::ranges::find_if(limites, [](const auto& l) { return !l.first->Embutida(); });
        TConexaoSql& dela = culpada == limites.end() ? *this : *culpada->first;
        if (esgotada && !e.falhaRede())
            e.antepoe(QStringLiteral("O servidor do banco de dados não respondeu em %1 segundos; a operação em "
                                     "andamento não foi concluída.\r")
                          .arg(dela.LimiteResposta()));
        else if (esgotada)
            ExplicaLimiteEsgotado(e, dela.Caminho(), dela.LimiteResposta());
        dela.Explica(e);
        if (e.falhaRede())
            FalhouNaVez(dela, inicio, esgotada || e.semResposta());
        throw;
    }
}

void TConexaoSql::DefineTempoEsperaBloqueio(int segundos)
{
    tempoEspera_ = std::max(1, segundos);
}

void TConexaoSql::IniciaTransacao()
{
    ReligaSePerdida();
    VerificaAberta();
    if (dona_)
        throw ErroBanco(QStringLiteral("Esta conexão está na transação de outra; só a dona a controla."));
    if (unidade_) {
        ++unidade_->nivel;
        return;
    }
    auto u = std::make_unique<Unidade>();
    ComReligacao([&] { Vigia([&] { u->transacao = std::make_unique<Transacao>(att_.get(), tempoEspera_); }); });
    unidade_ = std::move(u);
}

void TConexaoSql::ConfirmaTransacao()
{
    if (!unidade_)
        throw ErroBanco(QStringLiteral("Não há transação ativa para confirmar."));
    if (unidade_->nivel > 1) {
        --unidade_->nivel;
        return;
    }
    if (!unidade_->condenada.isEmpty()) {
        const QString motivo = unidade_->condenada;
        EncerraUnidade();
        throw Condenada(motivo);
    }
    // A failed commit leaves the unit running: the owner still rolls it back.
    if (antesDaConfirmacao_)
        antesDaConfirmacao_();
    Vigia([&] { unidade_->transacao->Confirma(); }, unidade_->juntas);
    EncerraUnidade();
}

void TConexaoSql::DesfazTransacao()
{
    if (!unidade_)
        return;
    if (unidade_->nivel == 1) {
        EncerraUnidade();
        return;
    }
    --unidade_->nivel;
    Vigia([&] { Condena(kCondenada); }, unidade_->juntas);
}

// The unit's transaction is rolled back at once; the unit stays, with its levels and joined
// attachments, so that every later statement and the owner's commit raise.
void TConexaoSql::Condena(const QString& motivo)
{
    if (!unidade_->condenada.isEmpty())
        return;
    unidade_->condenada = motivo;
    unidade_->transacao->Desfaz();
}

// An attachment joined into this unit is going: the unit cannot be committed without its
// part, and its owner must not go on as if outside any transaction (each later statement
// would commit alone), so it is doomed.
void TConexaoSql::SaiDaUnidade(TConexaoSql& junta)
{
    try {
        Vigia([&] { Condena(kJuntaSaiu); }, unidade_->juntas);
    } catch (const ErroBanco& e) {
        RegistraFalha(QStringLiteral("Falha ao desfazer a transação"), e);
    }
    std::erase(unidade_->juntas, &junta);
    junta.dona_ = nullptr;
}

// An active transaction left in the unit (not committed, not undone when it was doomed)
// rolls back as its owner ends, a failure logged.
void TConexaoSql::EncerraUnidade()
{
    if (!unidade_)
        return;
    std::unique_ptr<Unidade> u = std::move(unidade_);
    for (Conexao* c : u->juntas)
        c->dona_ = nullptr;
    // The rollback, bounded on every attachment of the unit as every call to a server is; a
    // failure is logged. One that failed (no answer, a server gone) leaves the transaction
    // with the server (a prepared one in limbo), so each server attachment is given up: the
    // next operation attaches again, and whoever hears of the return settles what was left.
    try {
        if (u->transacao && u->transacao->Ativa())
            Vigia([&] { u->transacao->Desfaz(); }, u->juntas);
    } catch (ErroBanco& e) {
        RegistraFalha(QStringLiteral("Falha ao desfazer a transação"), e);
        for (Conexao* c : u->juntas)
            if (!c->Embutida())
                c->MarcaPerdida(e);
        if (!Embutida())
            MarcaPerdida(e);
    }
    u.reset();
}

std::unique_ptr<Transacao> TConexaoSql::IniciaLeitura()
{
    ReligaSePerdida();
    VerificaAberta();
    std::unique_ptr<Transacao> leitura;
    ComReligacao([&] { Vigia([&] { leitura = std::make_unique<Transacao>(att_.get(), tempoEspera_, true); }); });
    return leitura;
}

void TConexaoSql::JuntaTransacao(Conexao& outra)
{
    VerificaAberta();
    outra.VerificaAberta();
    if (!unidade_)
        throw ErroBanco(QStringLiteral("Não há transação ativa para juntar outra conexão."));
    if (!unidade_->condenada.isEmpty())
        throw Condenada(unidade_->condenada);
    if (outra.unidade_ || outra.dona_ || &outra == this)
        throw ErroBanco(QStringLiteral("A outra conexão já está numa transação."));
    outra.Vigia([&] {
        Transacao dela(outra.att_.get(), outra.tempoEspera_);
        Vigia([&] { unidade_->transacao->Junta(dela); });
    });
    unidade_->juntas.push_back(&outra);
    outra.dona_ = this;
}

void TConexaoSql::Executa(const std::function<void(Firebird::ITransaction*)>& passo, Acesso acesso)
{
    ReligaSePerdida();
    VerificaAberta();
    // A product lookup on a full disk under the lock files ends the till as surely as a sale
    // step: every statement is refused first, with the cause.
    if (Embutida())
        if (const QString falta = FaltaEspacoBloqueioAntesDoComando(); !falta.isEmpty())
            throw ErroBanco::PorCausa(falta);
    Unidade* u = UnidadeAtiva();
    if (u && !u->condenada.isEmpty())
        throw Condenada(u->condenada);
    // A prepared unit takes no more work; a read meanwhile (the screen's own) runs apart.
    if (u && u->preparada && acesso == Acesso::Escrita)
        throw ErroBanco(QStringLiteral("A transação já foi preparada para confirmar; nada mais se grava nela."));
    if (u && !u->preparada) {
        Vigia([&] { ComReexecucao(u->transacao->tra(), passo); });
        return;
    }
    // A read never changes anything, so it runs again whole; a write only when what failed
    // was the start of its transaction: nothing of it reached the server.
    bool iniciada = false;
    ComReligacao(
        [&] {
            iniciada = false;
            ExecutaAparte(passo, acesso, iniciada);
        },
        [&] { return acesso != Acesso::Escrita || !iniciada; });
}

void TConexaoSql::ExecutaAparte(const std::function<void(Firebird::ITransaction*)>& passo, Acesso acesso,
                                bool& iniciada)
{
    Vigia([&] {
        if (acesso != Acesso::Escrita) {
            try {
                Transacao leitura(att_.get(), tempoEspera_, true, acesso == Acesso::LeituraAposPendentes);
                iniciada = true;
                ComReexecucao(leitura.tra(), passo);
                leitura.Confirma();
                return;
            } catch (const ErroBanco& e) {
                if (e.codigo() != isc_read_only_trans)
                    throw;
            }
        }
        Transacao curta(att_.get(), tempoEspera_);
        iniciada = true;
        ComReexecucao(curta.tra(), passo);
        curta.Confirma();
    });
}

// A server restarted, or an attachment it shut, while the till stood idle is only found out
// by the next call, which fails at once: the call is made once more on a new attachment, so
// the first code typed after the return sells. Only outside a unit (a unit begun on the lost
// attachment is its owner's to end), only while the bound of the failed call has time left
// (the attach and the call again wait only what is left of it, so the operator never waits it
// twice) and only where `seguro` says nothing of the call took effect.
void TConexaoSql::ComReligacao(const std::function<void()>& chamada, const std::function<bool()>& seguro)
{
    QElapsedTimer relogio;
    relogio.start();
    try {
        chamada();
    } catch (const ErroBanco& e) {
        const int limite = LimiteResposta();
        const bool esgotado = limite > 0
                              && (relogio.elapsed() >= limite * 1000
                                  || plataforma::LimiteNaVez(this, std::chrono::seconds(limite)).count() <= 0);
        if (!e.falhaRede() || !religacao_ || EmTransacao() || esgotado || (seguro && !seguro()))
            throw;
        ReligaSePerdida();
        chamada();
    }
}

// Firebird 3 reports an update conflict when a waiting statement's row was committed by
// another transaction; run again in the same transaction, it sees the committed row.
// A statement that fails leaves nothing behind, so the re-run is safe. Firebird 3 gives
// a lock time-out the same status vector: when the holder is still running (or, where
// the monitoring tables do not show it, the wait lasted the whole time-out), the error
// is a time-out and is not re-run. Many tills on one hot row may each lose the row to
// another's commit several times running; every such loss is another till's progress, so
// the re-runs go on for as long as the statement's lock wait would have lasted, and only
// a row that keeps changing for all that time is given up as a time-out.
void TConexaoSql::ComReexecucao(Firebird::ITransaction* tra, const std::function<void(Firebird::ITransaction*)>& passo)
{
    using Relogio = std::chrono::steady_clock;
    // the lock manager counts whole seconds, so a time-out may come up to one early
    const auto limite = std::chrono::seconds(tempoEspera_ - 1);
    const auto primeira = Relogio::now();
    for (;;) {
        const auto inicio = Relogio::now();
        try {
            passo(tra);
            return;
        } catch (ErroBanco& e) {
            if (e.conflito()
                && (Relogio::now() - inicio >= limite || Relogio::now() - primeira >= limite
                    || TransacaoAtiva(e.transacaoConcorrente())))
                e.defineCategoria(CategoriaErro::TempoEsgotado);
            if (!e.conflito())
                throw;
            ++reexecucoes_;
        }
    }
}

// Asked in a transaction of its own: a monitoring snapshot lasts as long as its transaction.
bool TConexaoSql::TransacaoAtiva(qint64 id)
{
    if (id <= 0)
        return false;
    try {
        Transacao curta(att_.get(), 1);
        const Preparado consulta(att_.get(), curta.tra(),
                                 QStringLiteral("SELECT 1 FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :ID"),
                                 false);
        const Valor numero{.tipo = Valor::Tipo::Inteiro, .inteiro = id};
        MensagemEntrada entrada(att_.get(), curta.tra(), consulta.entrada, {&numero});
        fb::Status st;
        fb::Dono<Firebird::IResultSet> rs(
            consulta.stmt->openCursor(&st, curta.tra(), entrada.metadados(), entrada.dados(), consulta.saida.get(), 0));
        QByteArray linha(int(consulta.tamanhoSaida), '\0');
        const bool ativa = rs->fetchNext(&st, linha.data()) == Firebird::IStatus::RESULT_OK;
        rs.Encerra([&](Firebird::IResultSet* r) { r->close(&st); });
        return ativa;
    } catch (const Firebird::FbException&) {
        return false;
    } catch (const ErroBanco&) {
        return false;
    }
}

// The engine prepares, and then commits, the parts of a joined unit in the order they joined:
// the owner's first. So after a crash a joined part in limbo whose owner's part is not means
// the owner's part committed, and an owner's part in limbo alone means the joined part never
// got prepared (it died with its attachment). The upload of the local database resolves its
// units by this rule (data/integracao/LimboIntegracao.h).
void TConexaoSql::PreparaTransacao(const QString& descricao)
{
    if (!unidade_ || unidade_->nivel != 1)
        throw ErroBanco(QStringLiteral("Só a dona da transação, no seu primeiro nível, a prepara para confirmar."));
    if (!unidade_->condenada.isEmpty())
        throw Condenada(unidade_->condenada);
    Vigia([&] { unidade_->transacao->Prepara(descricao.toUtf8()); }, unidade_->juntas);
    unidade_->preparada = true;
}

// A lost attachment attaches again first, as for any statement: what a loss left in limbo is
// settled the moment the server is back.
std::vector<std::pair<qint64, QString>> TConexaoSql::EmLimbo()
{
    ReligaSePerdida();
    VerificaAberta();
    // State 1 is limbo; the engine keeps the description given at the prepare.
    sql::Consulta q(*this, QStringLiteral("select RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION "
                                          "from RDB$TRANSACTIONS where RDB$TRANSACTION_STATE = 1"));
    q.Abre();
    std::vector<std::pair<qint64, QString>> transacoes;
    for (; !q.Eof(); q.Proximo())
        transacoes.emplace_back(q.CampoPorNome("RDB$TRANSACTION_ID").Int64(),
                                QString::fromUtf8(q.CampoPorNome("RDB$TRANSACTION_DESCRIPTION").Bytes()));
    return transacoes;
}

QStringList TConexaoSql::DescricoesEmLimbo()
{
    QStringList descricoes;
    for (const auto& [numero, descricao] : EmLimbo())
        descricoes << descricao;
    return descricoes;
}

int TConexaoSql::ResolveTransacoesEmLimbo(const QString& descricao, bool confirma)
{
    std::vector<qint64> numeros;
    for (const auto& [numero, dela] : EmLimbo())
        if (dela == descricao)
            numeros.push_back(numero);
    for (qint64 numero : numeros)
        Vigia([&] {
            sql::Transacao t = sql::Transacao::Reconecta(att_.get(), numero);
            confirma ? t.Confirma() : t.Desfaz();
        });
    return int(numeros.size());
}
