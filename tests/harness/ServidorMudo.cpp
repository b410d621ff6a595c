#include "harness/ServidorMudo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sql::teste {
namespace {

sockaddr_in Loopback(int porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(porta));
    return a;
}

} // namespace

ServidorMudo::ServidorMudo(Modo modo)
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    socklen_t tamanho = sizeof a;
    // A queue of one: the kernel drops the handshakes that come once it holds a connection
    // nobody takes. A queue of 16 takes every connection of a test and answers none.
    const int fila = modo == Modo::FilaCheia ? 0 : 16;
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, fila) != 0
        || ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tamanho) != 0)
        return;
    if (modo == Modo::FilaCheia) {
        const sockaddr_in alvo = Loopback(ntohs(a.sin_port));
        for (int i = 0; i < 2; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(s, reinterpret_cast<const sockaddr*>(&alvo), sizeof alvo) != 0 && errno != EINPROGRESS)
                return;
            enchimento_.push_back(s);
        }
    }
    porta_ = ntohs(a.sin_port);
}

ServidorMudo::~ServidorMudo()
{
    for (const int s : enchimento_)
        ::close(s);
    if (escuta_ >= 0)
        ::close(escuta_);
}

QString ServidorMudo::Caminho() const
{
    return QStringLiteral("127.0.0.1/%1:/tmp/nao-ha.fdb").arg(porta_);
}

} // namespace sql::teste
