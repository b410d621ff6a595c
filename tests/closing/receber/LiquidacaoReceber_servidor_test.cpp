// The settlement of a till that keeps no stock of its own, with the back office's database on
// the test server: the documents are written off and the payment posted there, the till's
// database is left as it was but for the printed documents' register, and the till works on
// its own database again afterwards, also when that database's path names a host.
#include "LiquidacaoCaixa.h"
#include "data/firebird/Consulta.h"
#include "harness/ServidorTeste.h"

#include <QtCore/QScopeGuard>
#include <gtest/gtest.h>

namespace {

using namespace teste_liquidacao;

class LiquidacaoServidor : public LiquidacaoCaixa {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        LiquidacaoCaixa::SetUp();
    }
    // A module made as the program makes it, over the given till database, with the server
    // database configured and answering.
    TDmFireBird& ModuloComServidor(const TestDatabase& local, const TestDatabase& servidor)
    {
        TParamsEcf& p = ctx.params();
        const sql::ParametrosConexao l = local.Parametros();
        const sql::ParametrosConexao s = servidor.Parametros();
        p.Conexao.CAMINHO = l.caminho;
        p.Conexao.USER = l.usuario;
        p.Conexao.PASSWORD = l.senha;
        p.ConexaoServ.CAMINHO = s.caminho;
        p.ConexaoServ.USER = s.usuario;
        p.ConexaoServ.PASSWORD = s.senha;
        auto modulo = std::make_unique<TDmFireBird>();
        modulo->DefineSondaServidor([](const QString&, const plataforma::OpcoesPing&) { return true; });
        TDmFireBird& dm = *modulo;
        Contexto().InstalaDmPdvFisc(std::move(modulo));
        dm.Create();
        // The database-held settings were loaded over the test's.
        Parametriza();
        p.ParamEcf.AtualizaEst = QStringLiteral("N");
        p.ConexaoServ.PRINCIPAL = QStringLiteral("N");
        return dm;
    }
    static QString Contagem(TDmFireBird& dm, const QString& tabela)
    {
        auto q = dm.CriaQuery(QStringLiteral("select count(*) as N from ") + tabela);
        q->Abre();
        return q->CampoPorNome(QStringLiteral("N")).Texto();
    }
};

TEST_F(LiquidacaoServidor, DocumentosQuitadosNoServidorEOCaixaVoltaAoBancoLocal)
{
    const struct {
        const char* nome;
        bool localComHost; // the till's own database reached through a server, "host/port:path"
    } casos[] = {
        {"arquivo local", false},
        {"caminho local com host", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase servidor(sql::teste::ParametrosServidor());
        std::unique_ptr<TestDatabase> localComHost;
        if (c.localComHost) {
            localComHost = std::make_unique<TestDatabase>(sql::teste::ParametrosServidor());
            Semeia(*localComHost);
        }
        TestDatabase& local = localComHost ? *localComHost : banco;
        Semeia(servidor);
        // The settlement's module leaves both databases before they are dropped.
        const auto volta = qScopeGuard([this] { InstalaModulo(std::make_unique<TDmFireBird>()); });
        TDmFireBird& dm = ModuloComServidor(local, servidor);
        ASSERT_TRUE(dm.ServidorDisponivel());
        TConexaoSql* conexaoLocal = dm.RetornaConexaoLocal();
        ASSERT_TRUE(conexaoLocal->Caminho().contains(QLatin1Char(':')) == c.localComHost) << "the case's own path";

        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        Enc().SetCliente(std::make_unique<TCliente>());
        Enc().GetCliente()->SetCodCliente(kCliente);
        Enc().GetCliente()->SetNome(QStringLiteral("MARIA SOUZA"));
        SelecionaTodos();
        PreparaDinheiro();
        ASSERT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Gravada);

        EXPECT_EQ(DocuRec(servidor), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
        EXPECT_EQ(Movirec(servidor), (Linhas{{"12/1", "60,6", "6", "04"}, {"13/1", "40,4", "4", "04"}}));
        EXPECT_EQ(Caixa(servidor), (Linhas{{"1010", "111", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
        EXPECT_EQ(DocuRec(local), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "1"}}));
        EXPECT_TRUE(Movirec(local).empty());
        EXPECT_TRUE(Caixa(local).empty());
        // The receipt and its voucher are the printer's documents: they go to the till's register.
        const QStringList denominacao{QStringLiteral("Denominacao")};
        EXPECT_EQ(local.Le(QStringLiteral("demaisdocumentosecf"), denominacao), (Linhas{{"CN"}, {"CN"}}));
        EXPECT_TRUE(servidor.Le(QStringLiteral("demaisdocumentosecf"), denominacao).empty());

        EXPECT_EQ(dm.RetornaConexaoLocal(), conexaoLocal);
        EXPECT_EQ(ParamsEcf()->Conexao.CAMINHO, local.Caminho());
        EXPECT_EQ(Contagem(dm, QStringLiteral("Movirec")), QStringLiteral("0")) << "the work database is the till's";
        EXPECT_TRUE(dm.ServidorDisponivel()) << "the server is a server again";
    }
}

} // namespace
