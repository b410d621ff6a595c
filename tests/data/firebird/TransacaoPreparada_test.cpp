// A prepared unit outlives the process that prepared it: the next process commits or rolls
// back exactly the ones left under its description.
#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"
#include "harness/ChildTest.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using sql::Conexao;

const char* const kFilho = "VORPANE_TESTE_PREPARA";

QString Caminho(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("preparada.fdb"));
}

void Insere(Conexao& c, int id)
{
    sql::Consulta q(c, QStringLiteral("insert into ITENS (ID) values (:ID)"));
    q.DefineInteiro(QStringLiteral("ID"), id);
    q.Executa();
}

// Prepares one unit per description, then dies without a word to the engine, as a till
// killed between the prepare and the commit.
TEST(TransacaoPreparadaFilho, PreparaEMorre)
{
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "run by TransacaoPreparada";
    const QString caminho = Caminho(qEnvironmentVariable("VORPANE_HOME"));
    std::vector<std::unique_ptr<Conexao>> conexoes;
    for (int id : {1, 2}) {
        conexoes.push_back(Conexao::Conecta(sql::teste::Parametros(caminho)));
        Conexao& c = *conexoes.back();
        c.IniciaTransacao();
        Insere(c, id);
        c.PreparaTransacao(QStringLiteral("CUPOM %1").arg(id));
    }
    ::_exit(0);
}

TEST(TransacaoPreparada, SobreviveAoProcessoEResolveSoASuaDescricao)
{
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        QTemporaryDir pasta;
        const QString caminho = Caminho(pasta.path());
        Conexao::CriaBanco(sql::teste::Parametros(caminho))
            ->ExecutaDireto(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY)"));
        const ChildRun filho =
            RunChildTest(kFilho, QStringLiteral("TransacaoPreparadaFilho.PreparaEMorre"), pasta.path());
        ASSERT_TRUE(filho.finished) << filho.output.toStdString();

        std::unique_ptr<Conexao> c = Conexao::Conecta(sql::teste::Parametros(caminho));
        EXPECT_EQ(c->ResolveTransacoesEmLimbo(QStringLiteral("CUPOM 1"), confirma), 1);
        EXPECT_EQ(c->ResolveTransacoesEmLimbo(QStringLiteral("CUPOM 1"), confirma), 0);
        // The other description is still in limbo: its row can be neither read nor replaced.
        EXPECT_THROW(sql::teste::Escalar(*c, QStringLiteral("select count(*) from ITENS")), sql::ErroBanco);
        EXPECT_EQ(c->ResolveTransacoesEmLimbo(QStringLiteral("CUPOM 2"), false), 1);
        EXPECT_EQ(sql::teste::Escalar(*c, QStringLiteral("select count(*) from ITENS")), confirma ? 1 : 0);
    }
}

TEST(TransacaoPreparada, PreparadaSoLeEAindaConfirmaOuDesfazNoMesmoProcesso)
{
    sql::teste::BancoTeste banco;
    banco.Ddl(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY)"));
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    c.PreparaTransacao(QStringLiteral("A"));
    // Prepared, the unit takes no more writes; a read meanwhile runs apart from it.
    EXPECT_THROW(Insere(c, 3), sql::ErroBanco);
    EXPECT_EQ(sql::teste::Escalar(c, QStringLiteral("select count(*) from RDB$DATABASE")), 1);
    c.ConfirmaTransacao();
    c.IniciaTransacao();
    Insere(c, 2);
    c.PreparaTransacao(QStringLiteral("B"));
    c.DesfazTransacao();
    EXPECT_EQ(sql::teste::Escalar(*banco.OutraConexao(), QStringLiteral("select count(*) from ITENS")), 1);
    EXPECT_EQ(c.ResolveTransacoesEmLimbo(QStringLiteral("B"), true), 0);
    // Only the owner's outermost level prepares.
    c.IniciaTransacao();
    c.IniciaTransacao();
    EXPECT_THROW(c.PreparaTransacao(QStringLiteral("C")), sql::ErroBanco);
    c.DesfazTransacao();
    c.DesfazTransacao();
}

} // namespace
