// A server whose process stops (a hung host, a silent network) under a call: the call fails
// as a lost connection within the attachment's bound, the unit in hand writes nothing, and
// once the server runs again the next call attaches anew and works. The server is a private
// one: stopping the shared one would stall every other test.
#include "BancoItemServidor.h"

#include "platform/VezOperador.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::Conexao;

constexpr int kLimite = 2;
// The bound and a loaded machine's slack, less than a second bound; the wait of a hang is
// minutes.
constexpr qint64 kPrazoMs = kLimite * 1000 + 1500;

class EsperaLimitadaTest : public BancoItemServidor {
protected:
    EsperaLimitadaTest() : BancoItemServidor("espera", kLimite) {}

    void SetUp() override
    {
        BancoItemServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        con = Conexao::Conecta(p);
        con->DefineReligacao([this] { return p; });
    }

    // The step fails as a lost connection within the bound while the server is stopped;
    // the message it failed with.
    QString FalhaComServidorParado(const std::function<void()>& passo)
    {
        plataforma::NovaVez(); // each step is a key of its own
        servidor.Suspende();
        QElapsedTimer relogio;
        relogio.start();
        QString mensagem;
        try {
            passo();
            ADD_FAILURE() << "the call succeeded on a stopped server";
        } catch (const sql::ErroBanco& e) {
            mensagem = e.mensagem();
            EXPECT_TRUE(e.falhaRede()) << e.detalhe().toStdString();
            EXPECT_TRUE(mensagem.startsWith(Conexao::kConexaoPerdida)) << mensagem.toStdString();
        }
        EXPECT_LT(relogio.elapsed(), kPrazoMs);
        EXPECT_FALSE(con->Conectada());
        servidor.Continua();
        return mensagem;
    }

    std::unique_ptr<Conexao> con;
};

TEST_F(EsperaLimitadaTest, LeituraEGravacaoFalhamNoLimiteENadaFicaGravado)
{
    struct Caso {
        const char* nome;
        std::function<void(Conexao&)> passo;
    };
    const Caso casos[] = {
        {"a read outside a unit",
         [](Conexao& c) { sql::teste::Escalar(c, QStringLiteral("select count(*) from ITEM")); }},
        {"a write in a unit",
         [](Conexao& c) {
             c.IniciaTransacao();
             GravaItem(c, 1);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FalhaComServidorParado([&] { caso.passo(*con); });
        con->DesfazTransacao();
        EXPECT_EQ(Itens(), 0) << "nothing of the unit in hand";
    }
    // The next call attaches again and works.
    plataforma::NovaVez();
    ASSERT_NO_THROW(GravaItem(*con, 2));
    EXPECT_TRUE(con->Conectada());
    EXPECT_EQ(Itens(), 1);
}

// The commit of a prepared unit that gets no answer: the server may still have read it, so
// the unit is committed or left in limbo, never lost; resolved under its description, it is
// committed whole and the server lists nothing in limbo.
TEST_F(EsperaLimitadaTest, ConfirmacaoPreparadaSemRespostaFicaInteiraParaResolver)
{
    const QString descricao = QStringLiteral("TESTE ESPERA");
    con->IniciaTransacao();
    GravaItem(*con, 1);
    GravaItem(*con, 2);
    con->PreparaTransacao(descricao);
    FalhaComServidorParado([&] { con->ConfirmaTransacao(); });
    con->DesfazTransacao();
    plataforma::NovaVez();
    auto outra = Conexao::Conecta(p);
    const int resolvidas = outra->ResolveTransacoesEmLimbo(descricao, true);
    EXPECT_LE(resolvidas, 1);
    EXPECT_EQ(Itens(), 2);
    EXPECT_EQ(servidor.Limbo(p), QStringList());
}

// A unit of the embedded database with the server's attachment joined (a sale that uses a
// customer's credit kept by the back office): its prepare, commit and rollback reach the
// server too, and each is bounded by the server's bound although the owner has none. Once the
// step failed the unit is undone; nothing of it is left committed on the server, and what a
// cut prepare left in limbo there is rolled back whole.
TEST_F(EsperaLimitadaTest, UnidadeJuntadaAoServidorFalhaNoLimite)
{
    struct Caso {
        const char* nome;
        std::function<void(Conexao&)> passo;
    };
    const Caso casos[] = {
        {"prepare", [](Conexao& dona) { dona.PreparaTransacao(QStringLiteral("TESTE JUNTA")); }},
        {"commit", [](Conexao& dona) { dona.ConfirmaTransacao(); }},
        {"rollback", [](Conexao& dona) { dona.DesfazTransacao(); }},
    };
    sql::teste::BancoTeste local;
    local.Ddl(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY)"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        plataforma::NovaVez(); // each case is a key of its own
        con->Reabre(p);        // as the till attaches the server again before it joins it
        local.con().IniciaTransacao();
        GravaItem(local.con(), 1);
        local.con().JuntaTransacao(*con);
        GravaItem(*con, 1);
        servidor.Suspende();
        QElapsedTimer relogio;
        relogio.start();
        try {
            caso.passo(local.con());
        } catch (const sql::ErroBanco&) {
            // a rollback may be told to the server and fail, or not
        }
        EXPECT_LT(relogio.elapsed(), kPrazoMs);
        servidor.Continua();
        plataforma::NovaVez();
        relogio.restart();
        try {
            local.con().DesfazTransacao();
        } catch (const sql::ErroBanco&) {
        }
        EXPECT_LT(relogio.elapsed(), kPrazoMs) << "the rollback after the failure";
        EXPECT_FALSE(local.con().EmTransacao());
        EXPECT_FALSE(con->EmTransacao());
        auto administrador = Conexao::Conecta(p);
        administrador->ResolveTransacoesEmLimbo(QStringLiteral("TESTE JUNTA"), false);
        EXPECT_EQ(Itens(), 0);
        EXPECT_EQ(sql::teste::Escalar(*local.OutraConexao(), QStringLiteral("select count(*) from ITEM")), 0);
        EXPECT_EQ(servidor.Limbo(p), QStringList());
    }
}

// An attach to a stopped server is bounded by the connection time-out.
TEST_F(EsperaLimitadaTest, ConexaoComServidorParadoFalhaNoLimite)
{
    con.reset();
    p.tempoConexao = kLimite;
    servidor.Suspende();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_THROW(Conexao::Conecta(p), sql::ErroBanco);
    EXPECT_LT(relogio.elapsed(), kPrazoMs);
    servidor.Continua();
    EXPECT_NO_THROW(Conexao::Conecta(p));
}

// The server stops answering in the middle of the day: the call in hand fails as lost, and
// so does the next one, which tries to attach again while the server is still silent; that
// one names the server that does not answer, in Portuguese, before the engine's text. Once
// the server runs again the next call works.
TEST_F(EsperaLimitadaTest, ReligacaoComServidorParadoDizQueNaoResponde)
{
    p.tempoConexao = kLimite;
    con->DefineReligacao([this] { return p; });
    auto le = [this] { sql::teste::Escalar(*con, QStringLiteral("select count(*) from ITEM")); };
    FalhaComServidorParado(le);
    const QString mensagem = FalhaComServidorParado(le);
    const QStringList linhas = mensagem.split(u'\r');
    ASSERT_GE(linhas.size(), 2) << mensagem.toStdString();
    EXPECT_EQ(linhas[0], Conexao::kConexaoPerdida);
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("O servidor do banco de dados ("))) << mensagem.toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral(") não respondeu em %1 segundos").arg(kLimite)))
        << mensagem.toStdString();
    plataforma::NovaVez();
    EXPECT_NO_THROW(le());
    EXPECT_TRUE(con->Conectada());
}

// One key's calls on a connection wait one bound: once a call found the server silent, the
// next of the same turn (the attach made again) fails at once; both say the server did not
// answer in the bound; the operator's next key waits its own bound, no more.
TEST_F(EsperaLimitadaTest, ChamadasDaMesmaVezEsperamUmLimite)
{
    auto le = [this] { sql::teste::Escalar(*con, QStringLiteral("select count(*) from ITEM")); };
    plataforma::NovaVez();
    servidor.Suspende();
    QList<qint64> tempos;
    QStringList mensagens;
    for (bool novaTecla : {false, false, true}) {
        if (novaTecla)
            plataforma::NovaVez();
        QElapsedTimer relogio;
        relogio.start();
        try {
            le();
            ADD_FAILURE() << "the call succeeded on a stopped server";
        } catch (const sql::ErroBanco& e) {
            EXPECT_TRUE(e.falhaRede()) << e.detalhe().toStdString();
            mensagens << e.mensagem();
        }
        tempos << relogio.elapsed();
    }
    servidor.Continua();
    ASSERT_EQ(tempos.size(), 3);
    EXPECT_GE(tempos[0], kLimite * 1000 - 100) << "the first call waits the bound";
    EXPECT_LT(tempos[0], kPrazoMs);
    EXPECT_LT(tempos[1], 1000) << "the same key's next call waits no second bound";
    for (const QString& mensagem : std::as_const(mensagens))
        EXPECT_TRUE(mensagem.contains(QStringLiteral(") não respondeu em %1 segundos").arg(kLimite)))
            << mensagem.toStdString();
    EXPECT_GE(tempos[2], (kLimite - 1) * 1000) << "a new key tries the server again";
    EXPECT_LT(tempos[2], kPrazoMs);
    plataforma::NovaVez();
    EXPECT_NO_THROW(le());
}

} // namespace
