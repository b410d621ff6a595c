// The synchronisation through a proxy: what reaches the proxy byte for byte, the reply in
// the step log, the order of quick sales and the end of the run during a hung post.
#include "SincronizaVendasTeste.h"

#include "data/sincronizacao/EnvioPedidosThread.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <algorithm>

namespace teste_sincroniza {
namespace {

struct Empresa {
    const char* nome;
    QString ini;        // EMPRESAURL as written
    QByteArray enviada; // VFEmpresa as posted
};

TEST_F(SincronizaVendasTeste, ProxyRecebeOEnvelopeComAsCredenciaisSoDele)
{
    const Empresa casos[] = {
        {"escapada", QStringLiteral("A<B&C"), "A&lt;B&amp;C"},
        {"vaziaEhDefault", QString(), "DEFAULT"},
    };
    for (const Empresa& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Contexto().Libera();
        QFile::remove(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
        const std::size_t antes = peer.Requisicoes().size();
        peer.DefineCorpoOk("<ok>recebido</ok>");
        ConfiguraProxy(caso.ini, peer.Porta());
        Funcoes()->SincronizaVendas();
        ASSERT_TRUE(AguardaLog(2));
        EXPECT_EQ(Log(), (QStringList{"Enviando dados de pedidos", "<ok>recebido</ok>"}));

        ASSERT_EQ(peer.Requisicoes().size(), antes + 1);
        const httpsim::RequisicaoHttp r = peer.Requisicoes().back();
        EXPECT_EQ(r.linha, "POST " + EnderecoSoap().toUtf8() + " HTTP/1.1");
        EXPECT_EQ(r.Cabecalho("Proxy-Authorization"), "Basic " + QByteArray("caixa:s3nh@:x").toBase64());
        EXPECT_FALSE(r.Cabecalho("Authorization")) << "the proxy's password never goes to the service";
        EXPECT_EQ(r.Cabecalho("Content-Encoding"), "UTF-8");
        EXPECT_EQ(r.Cabecalho("Proxy-Connection"), "KEEP-ALIVE");
        EXPECT_EQ(
            std::count_if(r.cabecalhos.begin(), r.cabecalhos.end(),
                          [](const auto& c) { return c.first.compare("Proxy-Connection", Qt::CaseInsensitive) == 0; }),
            1)
            << "ours replaces the client's own";
        EXPECT_EQ(r.Cabecalho("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(r.Cabecalho("SOAPAction"), kAcaoPadrao);
        EXPECT_EQ(r.corpo, Envelope(caso.enviada));
    }
}

// The post waits on the worker while the sale screen goes on: the caller is back, the
// user-interface timer ticks, and the log has no outcome until the peer lets go.
TEST_F(SincronizaVendasTeste, ChamadorVoltaEnquantoOServicoSeCala)
{
    for (const bool proxy : {true, false}) {
        SCOPED_TRACE(proxy ? "proxy" : "descricao");
        Contexto().Libera();
        QFile::remove(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
        httpsim::ServidorHttp servico;
        servico.Roteiro({httpsim::Resposta::Silencio});
        servico.DefineDescricao(Descricao(servico.Url(QStringLiteral("/soap")), {}));
        if (proxy)
            ConfiguraProxy(QStringLiteral("LOJA"), servico.Porta());
        else
            ConfiguraDescricao(QStringLiteral("LOJA"), servico.Url(QStringLiteral("/wsdl")));
        Funcoes()->SincronizaVendas();
        ASSERT_TRUE(servico.AguardaRequisicoes(proxy ? 1 : 2)) << "the post is held by the peer";

        int tiques = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&tiques] { ++tiques; });
        relogio.start(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tiques >= 3; }, kLimiteEsperaMs));
        const QStringList emCurso = proxy ? QStringList{"Enviando dados de pedidos"}
                                          : QStringList{"Enviando dados de pedidos", "Enviando dados"};
        EXPECT_EQ(Log(), emCurso);
        EXPECT_EQ(servico.Desistencias(), 0u) << "the client still waits for its answer";

        servico.Libera();
        ASSERT_TRUE(AguardaLog(emCurso.size() + 1));
        const QString prefixo = proxy ? QStringLiteral("Erro ao enviar pedidos. Motivo: ")
                                      : QStringLiteral("Erro ao executar a Thread. Motivo: ");
        EXPECT_EQ(Log().last().toStdString(),
                  (prefixo + QStringLiteral("Server returned nothing (no headers, no data)")).toStdString());
    }
}

TEST_F(SincronizaVendasTeste, DuasVendasRapidasDuasPostagensEmOrdem)
{
    peer.DefineDescricao(Descricao(peer.Url(QStringLiteral("/soap")), {}));
    peer.DefineCorpoOk("ok");
    ConfiguraDescricao(QStringLiteral("LOJA1"), peer.Url(QStringLiteral("/wsdl")));
    Funcoes()->SincronizaVendas();
    ParamsEcf()->ProjetoTim.EMPRESAURL = QStringLiteral("LOJA2");
    Funcoes()->SincronizaVendas();
    ASSERT_TRUE(AguardaLog(6));
    // The caller's lines and the worker's may interleave; each thread's own are in order.
    QStringList log = Log();
    EXPECT_EQ(log.removeAll(QStringLiteral("Enviando dados de pedidos")), 2);
    EXPECT_EQ(log, (QStringList{"Enviando dados", "ok", "Enviando dados", "ok"}));
    const std::vector<httpsim::RequisicaoHttp> r = peer.Requisicoes();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].corpo, Envelope("LOJA1"));
    EXPECT_EQ(r[3].corpo, Envelope("LOJA2"));
}

// While a post hangs, notices queue up to the worker's bound; the next one is dropped and
// logged, since those queued already tell the service the same.
TEST_F(SincronizaVendasTeste, FilaCheiaDescartaOAviso)
{
    peer.Roteiro({httpsim::Resposta::Silencio});
    ConfiguraProxy(QStringLiteral("LOJA"), peer.Porta(), TemposHttp{600000, 600000});
    Funcoes()->SincronizaVendas();
    ASSERT_TRUE(peer.AguardaRequisicoes(1));
    for (std::size_t i = 0; i <= TEnvioPedidosThread::kCapacidade; ++i)
        Funcoes()->SincronizaVendas();
    const QString cheia =
        QStringLiteral("Erro ao enviar pedidos. Motivo: fila de envio cheia; os envios pendentes avisam o servidor");
    EXPECT_EQ(Log().count(cheia), 1);
    EXPECT_EQ(Log().last(), cheia);
    EXPECT_TRUE(mensagens.Shown().isEmpty());
    Contexto().Libera();
    EXPECT_EQ(peer.Requisicoes().size(), 1u) << "the queued notices end with the run";
}

// Time-outs far beyond the test's own limit: only the worker's abort lets the end return.
TEST_F(SincronizaVendasTeste, FimDuranteUmaPostagemPresaJuntaOWorker)
{
    peer.Roteiro({httpsim::Resposta::Silencio});
    ConfiguraProxy(QStringLiteral("LOJA"), peer.Porta(), TemposHttp{600000, 600000});
    Funcoes()->SincronizaVendas();
    ASSERT_TRUE(peer.AguardaRequisicoes(1));
    Contexto().Libera();
    EXPECT_TRUE(peer.AguardaDesistencias(1)) << "the post was given up, not left behind";
    EXPECT_EQ(Log(), (QStringList{"Enviando dados de pedidos",
                                  "Erro ao enviar pedidos. Motivo: Operation was aborted by an application callback"}));
}

} // namespace
} // namespace teste_sincroniza
