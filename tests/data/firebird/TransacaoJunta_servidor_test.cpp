// One unit over an embedded attachment and a server attachment: two-phase commit, and a
// rollback that covers both.
#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"
#include "harness/ChildTest.h"
#include "harness/ServidorTeste.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

#include <unistd.h>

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
        parametrosServidor = sql::teste::ParametrosServidor();
        servidor = Conexao::CriaBanco(parametrosServidor, false);
        servidor->ExecutaDireto(ddl);
    }
    void TearDown() override
    {
        if (servidor)
            servidor->RemoveBanco();
    }

public:
    static void Insere(Conexao& c, int id)
    {
        Consulta q(c, QStringLiteral("insert into CREDITO (ID) values (:ID)"));
        q.DefineInteiro(QStringLiteral("ID"), id);
        q.Executa();
    }

protected:
    // Counted from fresh attachments, which see only committed rows.
    std::pair<qint64, qint64> Contas()
    {
        const QString conta = QStringLiteral("select count(*) from CREDITO");
        return {sql::teste::Escalar(*local.OutraConexao(), conta), sql::teste::Escalar(*servidor, conta)};
    }

    sql::teste::BancoTeste local;
    sql::ParametrosConexao parametrosServidor;
    std::unique_ptr<Conexao> servidor;
};

TEST_F(TransacaoJuntaTest, DesfazCobreAsDuasConexoes)
{
    local.con().IniciaTransacao();
    Insere(local.con(), 1);
    local.con().JuntaTransacao(*servidor);
    EXPECT_TRUE(servidor->EmTransacao());
    Insere(*servidor, 1);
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
    EXPECT_THROW(servidor->ConfirmaTransacao(), sql::ErroBanco) << "only the owner ends the unit";
    local.con().ConfirmaTransacao();
    EXPECT_EQ(Contas(), std::make_pair(qint64(1), qint64(1)));
}

// The parts of a unit commit in the order they joined, the owner's first: a joined part that
// cannot commit is left in limbo behind the owner's committed one. Whoever resolves limbo
// after a crash reads the state by this order.
TEST_F(TransacaoJuntaTest, ConfirmaPrimeiroAParteDaDona)
{
    local.con().IniciaTransacao();
    Insere(local.con(), 1);
    local.con().JuntaTransacao(*servidor);
    Insere(*servidor, 1);
    local.con().PreparaTransacao(QStringLiteral("ORDEM"));
    auto administrador = Conexao::Conecta(parametrosServidor);
    administrador->ExecutaDireto(
        QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    EXPECT_THROW(local.con().ConfirmaTransacao(), sql::ErroBanco);
    try {
        local.con().DesfazTransacao();
    } catch (const sql::ErroBanco&) {
        // the owner's part has ended already
    }
    EXPECT_EQ(sql::teste::Escalar(*local.OutraConexao(), QStringLiteral("select count(*) from CREDITO")), 1);
    EXPECT_EQ(administrador->ResolveTransacoesEmLimbo(QStringLiteral("ORDEM"), true), 1);
    EXPECT_EQ(sql::teste::Escalar(*administrador, QStringLiteral("select count(*) from CREDITO")), 1);
    servidor = std::move(administrador); // the test's own attachment drops the database
}

const char* const kFilho = "VORPANE_TESTE_JUNTA_PREPARA";

// Prepares a unit over both attachments and dies before the commit, as a till killed
// between the printer's close and the commit of a coupon that used a server credit.
TEST(TransacaoJuntaFilho, PreparaEMorre)
{
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "run by TransacaoJuntaTest";
    std::unique_ptr<Conexao> local =
        Conexao::Conecta(sql::teste::Parametros(QDir(qEnvironmentVariable("VORPANE_HOME")).filePath("teste.fdb")));
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    p.caminho = qEnvironmentVariable("VORPANE_TESTE_JUNTA_SERVIDOR");
    std::unique_ptr<Conexao> servidor = Conexao::Conecta(p);
    local->IniciaTransacao();
    TransacaoJuntaTest::Insere(*local, 1);
    local->JuntaTransacao(*servidor);
    TransacaoJuntaTest::Insere(*servidor, 1);
    local->PreparaTransacao(QStringLiteral("CUPOM 000001"));
    ::_exit(0);
}

TEST_F(TransacaoJuntaTest, PreparadaSobreviveEmCadaBancoAteSerResolvida)
{
    // The child opens the embedded file itself: no attachment of this process may hold it.
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("teste.fdb"));
    Conexao::CriaBanco(sql::teste::Parametros(caminho))
        ->ExecutaDireto(QStringLiteral("CREATE TABLE CREDITO (ID INTEGER NOT NULL PRIMARY KEY)"));
    qputenv("VORPANE_TESTE_JUNTA_SERVIDOR", servidor->Caminho().toUtf8());
    const ChildRun filho = RunChildTest(kFilho, QStringLiteral("TransacaoJuntaFilho.PreparaEMorre"), pasta.path());
    ASSERT_TRUE(filho.finished) << filho.output.toStdString();
    std::unique_ptr<Conexao> local = Conexao::Conecta(sql::teste::Parametros(caminho));
    EXPECT_EQ(local->ResolveTransacoesEmLimbo(QStringLiteral("CUPOM 000001"), true), 1) << filho.output.toStdString();
    EXPECT_EQ(servidor->ResolveTransacoesEmLimbo(QStringLiteral("CUPOM 000001"), true), 1);
    const QString conta = QStringLiteral("select count(*) from CREDITO");
    EXPECT_EQ(sql::teste::Escalar(*local, conta), 1);
    EXPECT_EQ(sql::teste::Escalar(*servidor, conta), 1);
}

} // namespace
