// One unit over an embedded attachment and a server attachment: two-phase commit, and a
// rollback that covers both.
#include "data/sql/Consulta.h"

#include "BancoTeste.h"
#include "ServidorTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::Conexao;
using sql::Consulta;

class TransacaoJuntaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        const QString ddl = QStringLiteral("CREATE TABLE CREDITO (ID INTEGER NOT NULL PRIMARY KEY)");
        local.Ddl(ddl);
        servidor = Conexao::CriaBanco(sql::teste::ParametrosServidor(), false);
        servidor->ExecutaDireto(ddl);
    }
    // servidor is still null when SetUp ended before creating the database. Otherwise each test
    // has made a database of its own on the server, which has to go.
    void TearDown() override
    {
        if (servidor)
            servidor->RemoveBanco();
    }

    // Nothing is committed here: the tests open the transaction first, and the row is kept or
    // undone with it.
    static void Insere(Conexao& c, int id)
    {
        Consulta q(c, QStringLiteral("insert into CREDITO (ID) values (:ID)"));
        q.DefineInteiro(QStringLiteral("ID"), id);
        q.Executa();
    }
    // Counted from fresh attachments, which see only committed rows.
    std::pair<qint64, qint64> Contas()
    {
        const QString conta = QStringLiteral("select count(*) from CREDITO");
        return {sql::teste::Escalar(*local.OutraConexao(), conta), sql::teste::Escalar(*servidor, conta)};
    }

    sql::teste::BancoTeste local;
    std::unique_ptr<Conexao> servidor;
};

TEST_F(TransacaoJuntaTest, DesfazCobreAsDuasConexoes)
{
    local.con().IniciaTransacao();
    Insere(local.con(), 1);
    // This call puts servidor in a transaction without a start of its own, so the insert below
    // belongs to the unit.
    local.con().JuntaTransacao(*servidor);
    EXPECT_TRUE(servidor->EmTransacao());
    Insere(*servidor, 1);
    // Called on the local connection alone, yet it must end the server's transaction too.
    local.con().DesfazTransacao();
    EXPECT_FALSE(servidor->EmTransacao());
    EXPECT_EQ(Contas(), std::make_pair(qint64(0), qint64(0)));
}

TEST_F(TransacaoJuntaTest, ConfirmaGravaAsDuas)
{
    local.con().IniciaTransacao();
    Insere(local.con(), 1);
    local.con().JuntaTransacao(*servidor);
    Insere(*servidor, 1);
    // The refused commit must leave the unit open, since the owner commits right after it and both
    // rows are expected.
    EXPECT_THROW(servidor->ConfirmaTransacao(), sql::ErroBanco) << "only the owner ends the unit";
    local.con().ConfirmaTransacao();
    EXPECT_EQ(Contas(), std::make_pair(qint64(1), qint64(1)));
}

} // namespace
