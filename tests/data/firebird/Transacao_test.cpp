#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::Conexao;
using sql::Consulta;
using sql::ErroBanco;

class TransacaoTest : public ::testing::Test {
protected:
    void SetUp() override { banco.Ddl(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY)")); }

    static void Insere(Conexao& c, int id)
    {
        Consulta q(c, QStringLiteral("insert into ITENS (ID) values (:ID)"));
        q.DefineInteiro(QStringLiteral("ID"), id);
        q.Executa();
    }
    static int Conta(Conexao& c) { return int(sql::teste::Escalar(c, QStringLiteral("select count(*) from ITENS"))); }

    sql::teste::BancoTeste banco;
    std::unique_ptr<Conexao> outra = banco.OutraConexao();
};

TEST_F(TransacaoTest, ForaDeTransacaoCadaComandoConfirmaSozinho)
{
    Insere(banco.con(), 1);
    EXPECT_FALSE(banco.con().EmTransacao());
    EXPECT_EQ(Conta(*outra), 1);
}

TEST_F(TransacaoTest, InicioAninhadoEUmNivelESoADonaConfirma)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    c.IniciaTransacao(); // an inner step starts nothing new
    EXPECT_EQ(c.NivelTransacao(), 2);
    Insere(c, 2);
    EXPECT_EQ(Conta(c), 2) << "the inner step runs in the owner's transaction";
    c.ConfirmaTransacao();
    EXPECT_TRUE(c.EmTransacao());
    EXPECT_EQ(Conta(*outra), 0) << "the inner commit only closed its level";
    c.ConfirmaTransacao();
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Conta(*outra), 2);
}

TEST_F(TransacaoTest, DesfazInternoCondenaAUnidade)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    c.IniciaTransacao();
    c.DesfazTransacao();
    EXPECT_TRUE(c.TransacaoCondenada());
    EXPECT_THROW(Insere(c, 2), ErroBanco) << "nothing runs outside the doomed unit";
    EXPECT_THROW(c.ConfirmaTransacao(), ErroBanco);
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Conta(c), 0) << "the inner rollback undid the owner's row";
    Insere(c, 3); // the owner ended it: statements run again
    EXPECT_EQ(Conta(*outra), 1);
}

TEST_F(TransacaoTest, DesfazDaDonaDepoisDoInternoEncerraSemErro)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    c.IniciaTransacao();
    c.DesfazTransacao();
    EXPECT_NO_THROW(c.DesfazTransacao());
    EXPECT_FALSE(c.EmTransacao());
}

TEST_F(TransacaoTest, DesfazSemTransacaoNaoFazNada)
{
    EXPECT_NO_THROW(banco.con().DesfazTransacao());
    EXPECT_NO_THROW(banco.con().DesfazTransacao());
    EXPECT_THROW(banco.con().ConfirmaTransacao(), ErroBanco);
}

TEST_F(TransacaoTest, UnidadeNaoConfirmadaDesfeitaAoFecharAConexao)
{
    {
        auto c = banco.OutraConexao();
        c->IniciaTransacao();
        Insere(*c, 1);
    }
    EXPECT_EQ(Conta(*outra), 0);
}

} // namespace
