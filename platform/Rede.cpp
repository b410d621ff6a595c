/*
 * Resolves names and tries TCP connections without letting either outlast the caller's deadline.
 * SondaTcp makes one deadline and passes it to Resolve and then to Conecta for one address after
 * another, so time spent early shortens what follows. Conecta starts a non-blocking connection,
 * waits in Espera and turns the socket's error into a RespostaTcp through PeloErro.
 */
#include "platform/Rede.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace plataforma {
namespace rede {

Socket::~Socket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The name look-up can hang on an unreachable DNS server; it runs on its own thread so the
// caller's time limit holds, and that thread finishes on its own when late.
std::vector<Endereco> Resolve(const QByteArray& host, QDeadlineTimer prazo)
{
    struct Estado {
        std::mutex m;
        std::condition_variable cv;
        bool pronto = false;
        std::vector<Endereco> enderecos;
    };
    // Shared by the caller and the detached thread: a look-up that ends after the caller has given
    // up still finds a live mutex and result to write to.
    auto estado = std::make_shared<Estado>();
    std::thread([estado, host] {
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        // Without a socket type the resolver may list the same address once per type.
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        std::vector<Endereco> achados;
        if (getaddrinfo(host.constData(), nullptr, &dica, &lista) == 0) {
            for (const addrinfo* a = lista; a; a = a->ai_next) {
                Endereco e;
                std::memcpy(&e.sa, a->ai_addr, a->ai_addrlen);
                e.tamanho = a->ai_addrlen;
                achados.push_back(e);
            }
        }
        if (lista)
            freeaddrinfo(lista);
        std::lock_guard trava(estado->m);
        estado->enderecos = std::move(achados);
        estado->pronto = true;
        estado->cv.notify_all();
    }).detach();
    std::unique_lock trava(estado->m);
    // The predicate covers a result that came before the wait began as well as spurious wake-ups.
    estado->cv.wait_for(trava, std::chrono::milliseconds(prazo.remainingTime()), [&] { return estado->pronto; });
    return estado->pronto ? estado->enderecos : std::vector<Endereco>();
}

bool Espera(int fd, short eventos, QDeadlineTimer prazo)
{
    for (;;) {
        pollfd p{fd, eventos, 0};
        // The time left is worked out anew after an interrupted call, so signals do not stretch
        // the limit.
        const int r = ::poll(&p, 1, int(prazo.remainingTime()));
        if (r < 0 && errno == EINTR)
            continue;
        // poll also reports errors and hang-ups that were not asked for, so true does not mean
        // success; Conecta checks the socket's error afterwards.
        return r > 0;
    }
}

namespace {

RespostaTcp PeloErro(int erro)
{
    switch (erro) {
    case 0:
        return RespostaTcp::Aceitou;
    case ECONNREFUSED:
        return RespostaTcp::Recusou;
    case ETIMEDOUT:
        return RespostaTcp::SemResposta;
    default:
        return RespostaTcp::Inalcancavel;
    }
}

} // namespace

// alvo is a copy, so setting the port leaves the caller's address as it was.
RespostaTcp Conecta(Endereco alvo, int porta, QDeadlineTimer prazo)
{
    if (alvo.sa.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&alvo.sa)->sin6_port = htons(uint16_t(porta));
    else
        reinterpret_cast<sockaddr_in*>(&alvo.sa)->sin_port = htons(uint16_t(porta));
    // A blocking connect would wait for the kernel's own time limit instead of prazo.
    Socket s(::socket(alvo.sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0)
        return RespostaTcp::Inalcancavel;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&alvo.sa), alvo.tamanho) == 0)
        return RespostaTcp::Aceitou;
    if (errno != EINPROGRESS)
        return PeloErro(errno);
    if (!Espera(s.fd(), POLLOUT, prazo))
        return RespostaTcp::SemResposta;
    // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for a connection
    // made.
    int erro = 0;
    socklen_t tam = sizeof erro;
    ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &erro, &tam);
    return PeloErro(erro);
}

} // namespace rede

RespostaTcp SondaTcp(const QString& host, int porta, int tempoMs)
{
    const QDeadlineTimer prazo(tempoMs);
    const QByteArray nome = host.trimmed().toUtf8();
    const std::vector<rede::Endereco> enderecos =
        nome.isEmpty() ? std::vector<rede::Endereco>() : rede::Resolve(nome, prazo);
    if (enderecos.empty())
        return RespostaTcp::NomeDesconhecido;
    // An address the host does not route (an IPv6 one on an IPv4 network) fails at once and
    // the next is tried; one that stays silent spends the time left.
    RespostaTcp resposta = RespostaTcp::Inalcancavel;
    for (const rede::Endereco& e : enderecos) {
        resposta = rede::Conecta(e, porta, prazo);
        // With an unreachable IPv6 address followed by an IPv4 one that refuses, the answer is
        // Recusou. Silence ends the loop too, as it has used up the deadline.
        if (resposta != RespostaTcp::Inalcancavel)
            return resposta;
    }
    return resposta;
}

} // namespace plataforma
