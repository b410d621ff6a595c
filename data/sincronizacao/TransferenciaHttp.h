#pragma once
// One HTTP exchange over libcurl, made on the synchronisation worker: bounded time-outs,
// no signals, only http and https, and an abort the worker's end can raise mid-transfer.
// The environment's proxy settings never apply: a request goes through the proxy it names
// or straight to its address.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <atomic>
#include <optional>
#include <stdexcept>

struct TemposHttp {
    int conexaoMs = 5000;
    int chamadaMs = 15000; // the whole exchange, connection included
};

// A proxy with basic authentication; the credentials go to the proxy only.
struct ProxyHttp {
    QString host;
    int porta = 0;
    QString usuario;
    QString senha;
};

struct PedidoHttp {
    QString url;
    std::optional<ProxyHttp> proxy;
    bool post = false;
    QByteArray corpo;             // posted as it stands
    QList<QByteArray> cabecalhos; // "Name: value", added to the client's defaults
    TemposHttp tempos;
};

struct RespostaHttp {
    long status = 0;
    QByteArray linhaStatus; // "HTTP/1.1 500 Internal Server Error"
    QByteArray corpo;
    bool Sucesso() const { return status >= 200 && status < 300; }
};

// A failure of the exchange itself; the text is libcurl's description of it.
class ErroHttp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any answer from the peer comes back, whatever its status; raises ErroHttp when none came
// (refused, time-out, interrompe turned true).
RespostaHttp TransfereHttp(const PedidoHttp& pedido, const std::atomic<bool>& interrompe);
