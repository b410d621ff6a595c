#pragma once
// A call to a database server that stops answering (a hung host, a silent network, a
// stopped server process) would keep the till waiting for as long as the server is gone:
// the client library of this engine has no statement time-out. Each call on a server's
// attachment is therefore watched: a moment before its bound the operation is cancelled, as a
// live server in a long lock wait answers that at once; a server that does not answer even
// that has the attachment's socket closed under the call at the bound, which fails it as a
// lost connection (the next operation attaches again). The operator waits the bound, never
// more.
#include <chrono>
#include <memory>

namespace Firebird {
class IAttachment;
} // namespace Firebird

namespace sql {

class EsperaLimitada {
public:
    // No attachment: the call is not watched; a bound of zero or less fails it at once.
    EsperaLimitada(Firebird::IAttachment* conexao, std::chrono::milliseconds limite);
    // Once this returns, nothing is done to the attachment on its behalf any more.
    ~EsperaLimitada();
    EsperaLimitada(const EsperaLimitada&) = delete;
    EsperaLimitada& operator=(const EsperaLimitada&) = delete;

    // The bound passed before the call returned (the call was cancelled).
    bool Esgotada() const;

    struct Vigiada;

private:
    std::shared_ptr<Vigiada> vigiada_;
};

} // namespace sql
