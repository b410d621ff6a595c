#include "platform/Ping.h"

#include <QtCore/QDeadlineTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace plataforma {
namespace {

struct Endereco {
    sockaddr_storage sa{};
    socklen_t tamanho = 0;
};

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The name look-up can hang on an unreachable DNS server; it runs on its own thread so the
// caller's time limit holds, and that thread finishes on its own when late.
std::optional<Endereco> Resolve(const QByteArray& host, QDeadlineTimer prazo)
{
    struct Estado {
        std::mutex m;
        std::condition_variable cv;
        bool pronto = false;
        std::optional<Endereco> endereco;
    };
    auto estado = std::make_shared<Estado>();
    std::thread([estado, host] {
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        std::optional<Endereco> achado;
        if (getaddrinfo(host.constData(), nullptr, &dica, &lista) == 0 && lista) {
            Endereco e;
            std::memcpy(&e.sa, lista->ai_addr, lista->ai_addrlen);
            e.tamanho = lista->ai_addrlen;
            achado = e;
        }
        if (lista)
            freeaddrinfo(lista);
        std::lock_guard trava(estado->m);
        estado->endereco = achado;
        estado->pronto = true;
        estado->cv.notify_all();
    }).detach();
    std::unique_lock trava(estado->m);
    estado->cv.wait_for(trava, std::chrono::milliseconds(prazo.remainingTime()), [&] { return estado->pronto; });
    return estado->pronto ? estado->endereco : std::nullopt;
}

bool Espera(int fd, short eventos, QDeadlineTimer prazo)
{
    for (;;) {
        pollfd p{fd, eventos, 0};
        const int r = ::poll(&p, 1, int(prazo.remainingTime()));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

// std::nullopt when the kernel refuses an unprivileged echo socket.
std::optional<bool> Eco(const Endereco& alvo, QDeadlineTimer prazo)
{
    const bool v6 = alvo.sa.ss_family == AF_INET6;
    const int protocolo = v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    Socket s(::socket(alvo.sa.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, protocolo));
    if (s.fd() < 0)
        return std::nullopt;
    // The kernel sets the identifier and the checksum of an echo socket's messages.
    const uint8_t pedido = v6 ? 128 : ICMP_ECHO, resposta = v6 ? 129 : ICMP_ECHOREPLY;
    const uint16_t sequencia = htons(1);
    unsigned char msg[16] = {pedido, 0, 0, 0, 0, 0};
    std::memcpy(msg + 6, &sequencia, 2);
    if (::sendto(s.fd(), msg, sizeof msg, 0, reinterpret_cast<const sockaddr*>(&alvo.sa), alvo.tamanho) < 0)
        return false;
    while (Espera(s.fd(), POLLIN, prazo)) {
        unsigned char r[1500];
        const ssize_t n = ::recv(s.fd(), r, sizeof r, 0);
        if (n >= 8 && r[0] == resposta && std::memcmp(r + 6, &sequencia, 2) == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool Conecta(Endereco alvo, int porta, QDeadlineTimer prazo)
{
    if (alvo.sa.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&alvo.sa)->sin6_port = htons(uint16_t(porta));
    else
        reinterpret_cast<sockaddr_in*>(&alvo.sa)->sin_port = htons(uint16_t(porta));
    Socket s(::socket(alvo.sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0)
        return false;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&alvo.sa), alvo.tamanho) == 0)
        return true;
    if (errno == ECONNREFUSED)
        return true;
    if (errno != EINPROGRESS || !Espera(s.fd(), POLLOUT, prazo))
        return false;
    int erro = 0;
    socklen_t tam = sizeof erro;
    ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &erro, &tam);
    return erro == 0 || erro == ECONNREFUSED;
}

} // namespace

bool Ping(const QString& host, const OpcoesPing& opcoes)
{
    const QDeadlineTimer prazo(opcoes.tempoMs);
    const QByteArray nome = host.trimmed().toUtf8();
    if (nome.isEmpty())
        return false;
    const std::optional<Endereco> alvo = Resolve(nome, prazo);
    if (!alvo)
        return false;
    if (opcoes.tentaIcmp) {
        if (const std::optional<bool> eco = Eco(*alvo, prazo))
            return *eco;
    }
    return Conecta(*alvo, opcoes.portaTcp, prazo);
}

} // namespace plataforma
