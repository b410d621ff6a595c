/*
 * Tells whether a host is up by trying its first resolved address. One deadline, started before
 * the name look-up, runs through the look-up, the echo and the TCP attempt. Eco has three
 * outcomes: true and false are final, and an empty result sends Ping on to the TCP connection.
 */
#include "platform/Ping.h"

#include "platform/Rede.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <optional>
#include <poll.h>

namespace plataforma {
namespace {

// std::nullopt when the kernel refuses an unprivileged echo socket.
std::optional<bool> Eco(const rede::Endereco& alvo, QDeadlineTimer prazo)
{
    const bool v6 = alvo.sa.ss_family == AF_INET6;
    const int protocolo = v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    rede::Socket s(::socket(alvo.sa.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, protocolo));
    if (s.fd() < 0)
        return std::nullopt;
    // The kernel sets the identifier and the checksum of an echo socket's messages.
    const uint8_t pedido = v6 ? 128 : ICMP_ECHO, resposta = v6 ? 129 : ICMP_ECHOREPLY;
    const uint16_t sequencia = htons(1);
    // Type, code, checksum (2 bytes), identifier (2 bytes), then the sequence at offset 6; the
    // last 8 bytes are a zero payload.
    unsigned char msg[16] = {pedido, 0, 0, 0, 0, 0};
    std::memcpy(msg + 6, &sequencia, 2);
    if (::sendto(s.fd(), msg, sizeof msg, 0, reinterpret_cast<const sockaddr*>(&alvo.sa), alvo.tamanho) < 0)
        return false;
    // Messages that are not the expected reply are passed over, and the wait goes on with whatever
    // time is left.
    while (rede::Espera(s.fd(), POLLIN, prazo)) {
        unsigned char r[1500];
        const ssize_t n = ::recv(s.fd(), r, sizeof r, 0);
        if (n >= 8 && r[0] == resposta && std::memcmp(r + 6, &sequencia, 2) == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

} // namespace

bool Ping(const QString& host, const OpcoesPing& opcoes)
{
    const QDeadlineTimer prazo(opcoes.tempoMs);
    const QByteArray nome = host.trimmed().toUtf8();
    if (nome.isEmpty())
        return false;
    const std::vector<rede::Endereco> alvos = rede::Resolve(nome, prazo);
    if (alvos.empty())
        return false;
    if (opcoes.tentaIcmp) {
        // Tests that a value is present, not that it is true: an unanswered echo returns false
        // here without trying TCP.
        if (const std::optional<bool> eco = Eco(alvos.front(), prazo))
            return *eco;
    }
    // A refused connection also tells that the host is up.
    const RespostaTcp tcp = rede::Conecta(alvos.front(), opcoes.portaTcp, prazo);
    return tcp == RespostaTcp::Aceitou || tcp == RespostaTcp::Recusou;
}

} // namespace plataforma
