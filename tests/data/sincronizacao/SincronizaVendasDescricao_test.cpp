// The client that reads the service's description: with PROXY empty it is the one chosen
// even when the proxy's other settings are there, and it posts to the address of the port
// PDVInternet.Ini names, with the description's SOAP action when it gives one.
#include "SincronizaVendasTeste.h"

namespace teste_sincroniza {
namespace {

struct Acao {
    const char* nome;
    QString naDescricao;
    QByteArray enviada;
};

TEST_F(SincronizaVendasTeste, DescricaoDaOEnderecoEAAcao)
{
    const Acao casos[] = {
        {"daDescricao", QStringLiteral("urn:acao-da-descricao"), "\"urn:acao-da-descricao\""},
        {"semAcaoNaDescricao", QString(), kAcaoPadrao},
    };
    for (const Acao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Contexto().Libera();
        QFile::remove(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
        httpsim::ServidorHttp servico;
        servico.DefineDescricao(Descricao(servico.Url(QStringLiteral("/soap/INotificacaoTIM")), caso.naDescricao));
        servico.DefineCorpoOk("<ok/>");
        ConfiguraDescricao(QStringLiteral("A<B&C"), servico.Url(QStringLiteral("/wsdl/INotificacaoTIM")));
        Funcoes()->SincronizaVendas();
        ASSERT_TRUE(AguardaLog(3));
        EXPECT_EQ(Log(), (QStringList{"Enviando dados de pedidos", "Enviando dados", "<ok/>"}));

        const std::vector<httpsim::RequisicaoHttp> r = servico.Requisicoes();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].linha, "GET /wsdl/INotificacaoTIM HTTP/1.1");
        EXPECT_EQ(r[1].linha, "POST /soap/INotificacaoTIM HTTP/1.1");
        EXPECT_FALSE(r[1].Cabecalho("Proxy-Authorization")) << "no proxy was set";
        EXPECT_FALSE(r[1].Cabecalho("Authorization"));
        EXPECT_EQ(r[1].Cabecalho("Content-Encoding"), "UTF-8");
        EXPECT_EQ(r[1].Cabecalho("Proxy-Connection"), "KEEP-ALIVE");
        EXPECT_EQ(r[1].Cabecalho("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(r[1].Cabecalho("SOAPAction"), caso.enviada);
        EXPECT_EQ(r[1].corpo, Envelope("A&lt;B&amp;C"));
    }
}

} // namespace
} // namespace teste_sincroniza
