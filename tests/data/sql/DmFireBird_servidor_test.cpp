// The data module against a live server database: availability after the probe, and the
// switch of the work connection to the server and back.
#include "data/sql/uDmFireBird.h"

#include "ModuloTeste.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Marca;

// Fixture with a marked database on the server and a module over a local one whose settings point
// to it. SetUp creates the server database first, since NovoModulo copies the path, user and
// password kept in p. Tests then set the probe's answer and call Cria themselves.
class DmFireBirdServidorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        p = sql::teste::ParametrosServidor();
        servidor = TConexaoSql::CriaBanco(p, false);
        // The mark lets a query on ORIGEM tell which database it ran on.
        sql::teste::CriaMarca(*servidor, QStringLiteral("SERVIDOR"));
        NovoModulo();
    }
    // A module over a fresh local database whose settings name the server database.
    void NovoModulo()
    {
        // The old module must be gone before the next one is built; the assignment alone would
        // construct the new one while the old one still lives.
        m.reset();
        m = std::make_unique<sql::teste::ModuloTeste>();
        m->params().ConexaoServ.CAMINHO = p.caminho;
        m->params().ConexaoServ.USER = p.usuario;
        m->params().ConexaoServ.PASSWORD = p.senha;
    }
    void TearDown() override
    {
        m.reset(); // the module's attachments go before the database does
        // TearDown also runs when SetUp ended early, and then servidor is still null.
        if (servidor)
            servidor->RemoveBanco();
    }
    QString HostPorta() const
    {
        return qEnvironmentVariable("VORPANE_TEST_FB_HOST") + u':' + qEnvironmentVariable("VORPANE_TEST_FB_PORT");
    }

    sql::ParametrosConexao p;
    std::unique_ptr<TConexaoSql> servidor;
    std::unique_ptr<sql::teste::ModuloTeste> m;
};

TEST_F(DmFireBirdServidorTest, SondaDecideSeOServidorEAnexado)
{
    for (const bool responde : {false, true}) {
        SCOPED_TRACE(responde ? "probe answers" : "probe silent");
        // A module starts with an empty list of probes, so each pass can expect exactly one entry.
        NovoModulo();
        m->sondaResponde = responde;
        m->Cria();
        EXPECT_EQ(m->dm.ServidorDisponivel(), responde);
        EXPECT_EQ(m->sondados, QStringList{HostPorta()});
        EXPECT_EQ(m->dm.RetornaConexaoServidor()->Conectada(), responde) << "attached only after an answer";
    }
}

TEST_F(DmFireBirdServidorTest, TrocaParaServidorEVoltaAoLocal)
{
    // Must be set before Cria, which probes the server and decides the availability.
    m->sondaResponde = true;
    m->Cria();
    ASSERT_TRUE(m->dm.ServidorDisponivel());
    // The pointer and the path are kept because the switch replaces both, and the way back needs
    // them.
    TConexaoSql* local = m->dm.RetornaConexaoLocal();
    const QString caminhoLocal = m->params().Conexao.CAMINHO;

    m->dm.TrocaParaServidor();
    EXPECT_EQ(m->dm.RetornaConexaoLocal(), m->dm.RetornaConexaoServidor());
    EXPECT_EQ(Marca(*m->dm.CriaQuery(QStringLiteral("select ORIGEM from MARCA"))), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(m->params().Conexao.CAMINHO, m->params().ConexaoServ.CAMINHO);
    // The server is now the work connection, so it no longer counts as a separate server.
    EXPECT_FALSE(m->dm.ServidorDisponivel());
    EXPECT_FALSE(local->Conectada());

    m->dm.DesconectaBancoServidor();
    // Both accessors return the same connection after the switch, so disconnecting the server
    // closes the work connection too.
    EXPECT_FALSE(m->dm.RetornaConexaoLocal()->Conectada()) << "the server was the work connection";

    // The way back restores the connection and its path together; the query below shows that the
    // local connection, closed by the switch, works again.
    m->dm.TrocaConexao(local, caminhoLocal);
    EXPECT_EQ(m->dm.RetornaConexaoLocal(), local);
    EXPECT_EQ(Marca(*m->dm.CriaQuery(QStringLiteral("select ORIGEM from MARCA"))), QStringLiteral("LOCAL"));
    EXPECT_EQ(m->params().Conexao.CAMINHO, caminhoLocal);
    EXPECT_TRUE(m->dm.ServidorDisponivel()) << "the server is a server again";
}

} // namespace
