// Two attachments of one process on one stock row: the update conflict that Firebird 3
// reports after a wait is re-run, and a lock time-out is not.
#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"
#include "harness/Espera.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using sql::Conexao;
using sql::Consulta;
using sql::ErroBanco;

const QString kBaixa = QStringLiteral("update ESTOQUE set QTD = QTD - :Q where ID = 1");

class ConcorrenciaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.Ddl(QStringLiteral("CREATE TABLE ESTOQUE (ID INTEGER NOT NULL PRIMARY KEY, QTD INTEGER)"));
        banco.Ddl(QStringLiteral("insert into ESTOQUE values (1, 100)"));
    }

    // Runs the decrement on the given connection; with no transaction open there, the write stands
    // by itself, as B's does in the first test.
    static void Baixa(Conexao& c, int q)
    {
        Consulta u(c, kBaixa);
        u.DefineInteiro(QStringLiteral("Q"), q);
        u.Executa();
    }
    static qint64 IdConexao(Conexao& c)
    {
        return sql::teste::Escalar(c, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
    }
    // True once the attachment's statement is running (waiting for the row).
    bool EsperaComandoAtivo(Conexao& observador, qint64 id)
    {
        // MON$STATE 1 is an active statement. The observer must be a third connection, because B
        // is blocked inside its own call.
        return AguardaCondicao([&] {
            Consulta q(observador, QStringLiteral("select count(*) as N from MON$STATEMENTS "
                                                  "where MON$ATTACHMENT_ID = :ID and MON$STATE = 1"));
            q.DefineInteiro(QStringLiteral("ID"), id);
            q.Abre();
            return q.CampoPorNome(QStringLiteral("N")).Inteiro() > 0;
        });
    }
    int Estoque()
    {
        return int(sql::teste::Escalar(banco.con(), QStringLiteral("select QTD from ESTOQUE where ID = 1")));
    }

    sql::teste::BancoTeste banco;
};

TEST_F(ConcorrenciaTest, ConflitoDepoisDaEsperaEReexecutadoUmaVez)
{
    auto a = banco.OutraConexao();
    auto b = banco.OutraConexao();
    // Read before the thread starts, because B's connection is then in use by that thread until
    // the join.
    const qint64 idB = IdConexao(*b);
    a->IniciaTransacao();
    Baixa(*a, 1);
    QString falhaB;
    // The exception is caught inside the thread, since one that escaped would end the process; its
    // text is read only after the join.
    std::thread tb([&] {
        try {
            Baixa(*b, 2);
        } catch (const ErroBanco& e) {
            falhaB = e.mensagem();
        }
    });
    // Kept in a variable and asserted only after the join: a fatal assertion here would leave the
    // test with the thread still joinable and A's row still locked.
    const bool esperou = EsperaComandoAtivo(banco.con(), idB);
    a->ConfirmaTransacao();
    tb.join();
    ASSERT_TRUE(esperou) << "B never waited for the row";
    EXPECT_EQ(falhaB, QString());
    // One re-run is enough: once A commits, B's second try starts from 99 and leaves 97.
    EXPECT_EQ(b->ReexecucoesPorConflito(), 1);
    EXPECT_EQ(Estoque(), 97) << "both decrements stand";
}

TEST_F(ConcorrenciaTest, TempoEsgotadoNaoEReexecutado)
{
    auto a = banco.OutraConexao();
    auto b = banco.OutraConexao();
    b->DefineTempoEsperaBloqueio(1);
    a->IniciaTransacao();
    Baixa(*a, 1);
    try {
        // Both connections are used from this one thread, so A cannot commit while B waits, and
        // the wait can only end by the time-out.
        Baixa(*b, 2);
        FAIL() << "B wrote a row that A holds";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.tempoEsgotado());
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("update conflicts with concurrent update"))) << e.what();
    }
    EXPECT_EQ(b->ReexecucoesPorConflito(), 0);
    a->DesfazTransacao();
    EXPECT_EQ(Estoque(), 100);
}

} // namespace
