/*
 * Turns a PedidoHttp into one blocking libcurl transfer and its outcome into a RespostaHttp.
 * TransfereHttp sets up a fresh handle for each call, so no option carries over from the last one.
 * While curl_easy_perform runs, libcurl calls back into RecebeCorpo and RecebeCabecalho, which
 * fill a Recebido local to TransfereHttp, and into Progresso, which polls the abort flag.
 * Redirects are not followed, so a 3xx comes back as the answer.
 */
#include "data/sincronizacao/TransferenciaHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// libcurl's global set-up is not safe to race with the first handle of another thread.
void IniciaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Recebido {
    QByteArray corpo;
    QByteArray linhaStatus;
};

// libcurl hands over the body in pieces, so each is appended. Returning a count other than the
// bytes given would make it fail the transfer.
size_t RecebeCorpo(char* dados, size_t tamanho, size_t n, void* destino)
{
    static_cast<Recebido*>(destino)->corpo.append(dados, static_cast<qsizetype>(tamanho * n));
    return tamanho * n;
}

// Keeps the last status line: an interim answer may come before the final one.
size_t RecebeCabecalho(char* dados, size_t tamanho, size_t n, void* destino)
{
    const QByteArray linha = QByteArray(dados, static_cast<qsizetype>(tamanho * n)).trimmed();
    if (linha.startsWith("HTTP/"))
        static_cast<Recebido*>(destino)->linhaStatus = linha;
    return tamanho * n;
}

// A non-zero return makes curl_easy_perform end with an error, which TransfereHttp raises as
// ErroHttp.
int Progresso(void* interrompe, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(interrompe)->load() ? 1 : 0;
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The caller owns the three buffers, so the UTF-8 text stays alive through the transfer. A proxy
// with no user is used without credentials.
void ConfiguraProxy(CURL* c, const std::optional<ProxyHttp>& proxy, QByteArray& host, QByteArray& usuario,
                    QByteArray& senha)
{
    if (!proxy) {
        // An empty proxy also switches off http_proxy and its kin from the environment.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        return;
    }
    host = proxy->host.toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, host.constData());
    curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(proxy->porta));
    curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // An empty list keeps the proxy for every host, whatever no_proxy says.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (proxy->usuario.isEmpty())
        return;
    usuario = proxy->usuario.toUtf8();
    senha = proxy->senha.toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, senha.constData());
}

} // namespace

RespostaHttp TransfereHttp(const PedidoHttp& pedido, const std::atomic<bool>& interrompe)
{
    IniciaCurl();
    const std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw ErroHttp("Falha ao iniciar o cliente HTTP");
    CURL* c = curl.get();
    const QByteArray url = pedido.url.toUtf8();
    QByteArray host, usuario, senha;
    Recebido recebido;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this, libcurl may use signals to time out name lookups, which does not suit a
    // program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(pedido.tempos.conexaoMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(pedido.tempos.chamadaMs));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, RecebeCorpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recebido);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, RecebeCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &recebido);
    // Progress calls are off by default; without this line Progresso would not run and the abort
    // flag would be ignored.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&interrompe));
    ConfiguraProxy(c, pedido.proxy, host, usuario, senha);

    std::unique_ptr<curl_slist, LiberaLista> cabecalhos;
    // curl_slist_append returns the head of the list, so ownership leaves the pointer for the call
    // and comes back with the result.
    for (const QByteArray& cabecalho : pedido.cabecalhos)
        cabecalhos.reset(curl_slist_append(cabecalhos.release(), cabecalho.constData()));
    if (pedido.post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so pedido.corpo must stay unchanged until the transfer
        // ends. The size is given so that a zero byte does not cut the body short.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.corpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(pedido.corpo.size()));
        // The envelope goes with the head: a service that does not know 100-continue would
        // otherwise keep the post waiting a second.
        cabecalhos.reset(curl_slist_append(cabecalhos.release(), "Expect:"));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    const CURLcode resultado = curl_easy_perform(c);
    // A 404 or 500 still gives CURLE_OK, so only a failed exchange throws here.
    if (resultado != CURLE_OK)
        throw ErroHttp(curl_easy_strerror(resultado));
    RespostaHttp resposta;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta.status);
    resposta.linhaStatus = recebido.linhaStatus;
    resposta.corpo = recebido.corpo;
    return resposta;
}
