#pragma once
// The pieces of a network probe: a name looked up within a time limit, and a TCP
// connection tried within it, told apart by how the host answered.
#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QString>

#include <sys/socket.h>
#include <vector>

namespace plataforma {

// How a host met a TCP connection to a port.
enum class RespostaTcp {
    Aceitou,          // something listens there
    Recusou,          // the host is up, nothing listens on the port
    SemResposta,      // nothing came back in time (a hung host, a dropping firewall, a full queue)
    Inalcancavel,     // the network says at once that the host cannot be reached
    NomeDesconhecido, // the name did not resolve in time
};

// Tries the host's addresses in order within tempoMs, the name's look-up included.
RespostaTcp SondaTcp(const QString& host, int porta, int tempoMs);

namespace rede {

struct Endereco {
    sockaddr_storage sa{};
    socklen_t tamanho = 0;
};

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Every address of the name, in the resolver's order; none when it does not resolve in time.
std::vector<Endereco> Resolve(const QByteArray& host, QDeadlineTimer prazo);
// True when the socket got one of the events before the deadline.
bool Espera(int fd, short eventos, QDeadlineTimer prazo);
RespostaTcp Conecta(Endereco alvo, int porta, QDeadlineTimer prazo);

} // namespace rede
} // namespace plataforma
