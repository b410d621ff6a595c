/*
 * Runs generators and stored procedures against a test database that SetUp fills with one
 * generator and two procedures. Inputs are set by name before Executa or Abre, and outputs are
 * read by name after it. The last tests check what the connection keeps between calls, prepared
 * statements and parameter lists, and that DDL makes it drop or reread them.
 */
#include "data/firebird/Procedimento.h"

#include "harness/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::ErroBanco;
using sql::Procedimento;

class ProcedimentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.Ddl(QStringLiteral("CREATE GENERATOR G_TESTE"));
        banco.Ddl(QStringLiteral(
            "CREATE PROCEDURE PSOMA (PA INTEGER, PTEXTO VARCHAR(20)) RETURNS (SOMA INTEGER, ECO VARCHAR(30)) AS "
            "BEGIN SOMA = :PA + 1; ECO = :PTEXTO || '!'; END"));
        // SUSPEND hands out one row per turn of the loop, so this procedure is opened and read
        // like a query, while PSOMA has no SUSPEND and is executed for a single set of outputs.
        banco.Ddl(QStringLiteral("CREATE PROCEDURE PLISTA (PN INTEGER) RETURNS (I INTEGER) AS "
                                 "BEGIN I = 1; WHILE (I <= :PN) DO BEGIN SUSPEND; I = I + 1; END END"));
    }
    sql::teste::BancoTeste banco;
};

TEST_F(ProcedimentoTest, GeradorAvancaELe)
{
    // A new generator stands at 0, so the first call, with the default step of 1, gives 1. A step
    // of 0 reads the value without moving it, and the name may be in any case.
    EXPECT_EQ(banco.con().Gerador(QStringLiteral("G_TESTE")), 1);
    EXPECT_EQ(banco.con().Gerador(QStringLiteral("G_TESTE")), 2);
    EXPECT_EQ(banco.con().Gerador(QStringLiteral("g_teste"), 0), 2);
    EXPECT_THROW(banco.con().Gerador(QStringLiteral("G_TESTE, 1) FROM RDB$DATABASE --")), ErroBanco);
    EXPECT_THROW(banco.con().Gerador(QStringLiteral("G_NAO_EXISTE")), ErroBanco);
}

TEST_F(ProcedimentoTest, SaidasPorNome)
{
    Procedimento p(banco.con(), QStringLiteral("psoma"));
    p.DefineInteiro(QStringLiteral("PA"), 41);
    p.DefineTexto(QStringLiteral("ptexto"), QStringLiteral("olá"));
    p.Executa();
    EXPECT_EQ(p.CampoPorNome(QStringLiteral("soma")).Inteiro(), 42);
    EXPECT_EQ(p.CampoPorNome(QStringLiteral("ECO")).Texto(), QStringLiteral("olá!"));
}

TEST_F(ProcedimentoTest, EntradaDesconhecidaOuSemValor)
{
    Procedimento p(banco.con(), QStringLiteral("PSOMA"));
    // An unknown input fails as soon as it is set; a missing one, here PTEXTO, can only be noticed
    // at Executa.
    EXPECT_THROW(p.DefineInteiro(QStringLiteral("PB"), 1), ErroBanco);
    p.DefineInteiro(QStringLiteral("PA"), 1);
    EXPECT_THROW(p.Executa(), ErroBanco);
    EXPECT_THROW(Procedimento(banco.con(), QStringLiteral("PSOMA; DROP")), ErroBanco);
}

TEST_F(ProcedimentoTest, Selecionavel)
{
    Procedimento p(banco.con(), QStringLiteral("PLISTA"), Procedimento::Tipo::Selecionavel);
    p.DefineInteiro(QStringLiteral("PN"), 3);
    p.Abre();
    QList<int> lidos;
    for (; !p.Eof(); p.Proximo())
        lidos << p.CampoPorNome(QStringLiteral("I")).Inteiro();
    EXPECT_EQ(lidos, (QList<int>{1, 2, 3}));
}

TEST_F(ProcedimentoTest, PreparadoUmaVezPorTexto)
{
    const int antes = banco.con().PreparadosEmCache();
    for (int i = 0; i < 3; ++i)
        banco.con().Gerador(QStringLiteral("G_TESTE"));
    // Three calls with the same text add a single prepared statement to the cache.
    EXPECT_EQ(banco.con().PreparadosEmCache(), antes + 1);
    // a kept statement must not hold the generator against DDL
    EXPECT_NO_THROW(banco.Ddl(QStringLiteral("DROP GENERATOR G_TESTE")));
    // The DDL emptied the cache, so the next call prepares its statement again and finds the
    // generator gone.
    EXPECT_EQ(banco.con().PreparadosEmCache(), 0);
    EXPECT_THROW(banco.con().Gerador(QStringLiteral("G_TESTE")), ErroBanco);
}

// The call's parameter list is kept per attachment; DDL that changes it is heard.
TEST_F(ProcedimentoTest, ParametrosRelidosAposDdl)
{
    // Each call builds a new Procedimento, so the parameter list is looked up anew. The first run
    // gives 10 + 1 = 11, with the 10 for PTEXTO going in as text; after the change PB takes its
    // place and 10 + 10 gives 20.
    const auto soma = [&](const QStringList& nomes) {
        Procedimento p(banco.con(), QStringLiteral("PSOMA"));
        for (const QString& nome : nomes)
            p.DefineInteiro(nome, 10);
        p.Executa();
        return p.CampoPorNome(QStringLiteral("SOMA")).Inteiro();
    };
    EXPECT_EQ(soma({QStringLiteral("PA"), QStringLiteral("PTEXTO")}), 11);
    banco.Ddl(QStringLiteral("ALTER PROCEDURE PSOMA (PA INTEGER, PB INTEGER) RETURNS (SOMA INTEGER, ECO VARCHAR(30)) "
                             "AS BEGIN SOMA = :PA + :PB; ECO = ''; END"));
    EXPECT_EQ(soma({QStringLiteral("PA"), QStringLiteral("PB")}), 20);
}

} // namespace
