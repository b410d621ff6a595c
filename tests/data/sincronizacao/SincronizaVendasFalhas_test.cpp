// Every failure of a post is written to the step log, with the texts the back office's
// support reads, and never shown: the strict message script expects nothing.
#include "SincronizaVendasTeste.h"

namespace teste_sincroniza {
namespace {

// A table of failures is run through the two ways of posting, by proxy and by the service's
// description. Each case prepares a local server, configures the route, calls SincronizaVendas and
// compares the whole step log with the lines expected. The proxy route ends in two lines and the
// description route in three, each with its own prefix before the reason.
enum class Variante { Proxy, Descricao };

struct Falha {
    const char* nome;
    Variante variante;
    std::optional<httpsim::Resposta> resposta; // the peer's answer to the post
    QByteArray descricao;                      // "*" for a whole one; empty gives 404
    bool portaFechada;                         // the proxy, or the description, is not there
    bool tempoCurto;                           // the client's time-outs decide
    QString motivo;
};

// These are libcurl's own error texts, so they stay in English after the Portuguese prefix of the
// log.
const QString kParada = QStringLiteral("Timeout was reached");
const QString kRecusada = QStringLiteral("Couldn't connect to server");

TEST_F(SincronizaVendasTeste, FalhasSoNoLog)
{
    using R = httpsim::Resposta;
    // Besides "*", two words in the description column are commands: "recusa" serves a description
    // whose service address is a closed port, and "cortada" serves one cut just before its service
    // element. Other text is served as it stands.
    const Falha casos[] = {
        {"proxyRecusado", Variante::Proxy, {}, {}, true, false, kRecusada},
        {"proxy500", Variante::Proxy, R::FalhaSoap, {}, false, false, "HTTP/1.1 500 Internal Server Error"},
        {"proxy407", Variante::Proxy, R::ExigeProxy, {}, false, false, "HTTP/1.1 407 Proxy Authentication Required"},
        {"proxyMudo", Variante::Proxy, R::Silencio, {}, false, true, kParada},
        {"proxyGotejando", Variante::Proxy, R::Gotejamento, {}, false, true, kParada},
        {"servicoRecusado", Variante::Descricao, {}, "recusa", false, false, kRecusada},
        {"servicoComFalhaSoap", Variante::Descricao, R::FalhaSoap, "*", false, false, httpsim::kTextoFalha},
        {"servicoMudo", Variante::Descricao, R::Silencio, "*", false, true, kParada},
        {"descricaoInalcancavel", Variante::Descricao, {}, {}, true, false, kRecusada},
        {"descricaoAusente", Variante::Descricao, {}, {}, false, false, "HTTP/1.1 404 Not Found"},
        {"descricaoCortada",
         Variante::Descricao,
         {},
         "cortada",
         false,
         false,
         "Descrição do serviço inválida (linha 12)"},
        {"descricaoNaoXml",
         Variante::Descricao,
         {},
         "Serviço em manutenção",
         false,
         false,
         "Descrição do serviço inválida (linha 1)"},
    };
    for (const Falha& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The previous run has to end before its log is deleted; a worker still posting could
        // otherwise write its outcome into the next case's log.
        Contexto().Libera();
        QFile::remove(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
        httpsim::ServidorHttp servico;
        if (caso.resposta)
            servico.Roteiro({*caso.resposta});
        // Only the cases that must time out get the short limits; the others keep the defaults so
        // that a slow machine does not turn their reason into a time-out.
        const TemposHttp tempos = caso.tempoCurto ? TemposHttp{300, 300} : TemposHttp{};
        const int porta = caso.portaFechada ? httpsim::PortaFechada() : servico.Porta();
        const QByteArray inteira = Descricao(servico.Url(QStringLiteral("/soap")), {});
        if (caso.descricao == "*")
            servico.DefineDescricao(inteira);
        else if (caso.descricao == "recusa")
            servico.DefineDescricao(
                Descricao(QStringLiteral("http://127.0.0.1:%1/soap").arg(httpsim::PortaFechada()), {}));
        else if (caso.descricao == "cortada")
            servico.DefineDescricao(inteira.left(inteira.indexOf("<service")));
        else
            servico.DefineDescricao(caso.descricao);

        QStringList esperado{QStringLiteral("Enviando dados de pedidos")};
        if (caso.variante == Variante::Proxy) {
            ConfiguraProxy(QStringLiteral("LOJA"), porta, tempos);
            esperado << QStringLiteral("Erro ao enviar pedidos. Motivo: ") + caso.motivo;
        } else {
            ConfiguraDescricao(QStringLiteral("LOJA"), QStringLiteral("http://127.0.0.1:%1/wsdl").arg(porta), tempos);
            // "Enviando dados" is expected even when the description cannot be fetched, so that
            // line must be logged before the fetch fails.
            esperado << QStringLiteral("Enviando dados")
                     << QStringLiteral("Erro ao executar a Thread. Motivo: ") + caso.motivo;
        }
        Funcoes()->SincronizaVendas();
        // The outcome is written by a worker after the call returns, so the test waits for the
        // expected number of lines before comparing them.
        ASSERT_TRUE(AguardaLog(esperado.size()));
        EXPECT_EQ(Log(), esperado);
        EXPECT_TRUE(mensagens.Shown().isEmpty());
    }
}

} // namespace
} // namespace teste_sincroniza
