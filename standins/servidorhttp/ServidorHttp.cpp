/*
 * Runs a small HTTP server on one thread, which takes a connection, reads and records its request,
 * answers it and closes it before taking the next. Test threads set the script and bodies and read
 * the records under one mutex; a condition variable tells them of new requests and of clients that
 * gave up. A pipe wakes the server thread out of its polls when the server ends or its silences
 * are released. The flag is set before the byte is written, so whoever is woken finds the reason
 * already there.
 */
#include "standins/servidorhttp/ServidorHttp.h"

#include "tests/harness/Espera.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace httpsim {

namespace {

// Binds a TCP socket to 127.0.0.1 on a port the kernel picks; the port goes to porta.
int SocketLocal(int& porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("servidor de teste: socket falhou");
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    // Port 0 asks the kernel to choose, so the number is known only by asking the bound socket for
    // its name.
    if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        ::close(s);
        throw std::runtime_error("servidor de teste: bind em 127.0.0.1 falhou");
    }
    porta = ntohs(endereco.sin_port);
    return s;
}

bool EnviaTudo(int conexao, const QByteArray& bytes)
{
    qsizetype enviados = 0;
    while (enviados < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and by default end the whole test process. A send may also take only part of the bytes,
        // hence the loop.
        const ssize_t n = ::send(conexao, bytes.constData() + enviados, bytes.size() - enviados, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        enviados += n;
    }
    return true;
}

// The text in extra is placed between two headers as it stands, so it must consist of whole lines,
// each with its own CR LF.
QByteArray MontaResposta(const QByteArray& status, const QByteArray& corpo, const QByteArray& extra = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml; charset=utf-8\r\n" + extra
           + "Content-Length: " + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

QByteArray FalhaSoap()
{
    return QByteArray("<?xml version=\"1.0\"?>\r\n"
                      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                      "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>")
           + kTextoFalha + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace

ServidorHttp::ServidorHttp()
{
    escuta_ = SocketLocal(porta_);
    // The pipe is non-blocking so that the loops that drain it stop when it is empty instead of
    // hanging.
    if (::listen(escuta_, 8) != 0 || ::pipe2(despertar_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(escuta_);
        throw std::runtime_error("servidor de teste: listen falhou");
    }
    // Started last, because Atende uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { Atende(); });
}

// The thread must be joined before the descriptors are closed, since it may still be polling or
// reading them.
ServidorHttp::~ServidorHttp()
{
    {
        const std::lock_guard trava(mutex_);
        parar_ = true;
    }
    [[maybe_unused]] const ssize_t n = ::write(despertar_[1], "x", 1);
    thread_.join();
    ::close(escuta_);
    ::close(despertar_[0]);
    ::close(despertar_[1]);
}

QString ServidorHttp::Url(const QString& caminho) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta_) + caminho;
}

void ServidorHttp::Roteiro(std::initializer_list<Resposta> respostas)
{
    const std::lock_guard trava(mutex_);
    roteiro_.assign(respostas.begin(), respostas.end());
}

void ServidorHttp::DefineCorpoOk(const QByteArray& corpo)
{
    const std::lock_guard trava(mutex_);
    corpoOk_ = corpo;
}

void ServidorHttp::DefineDescricao(const QByteArray& descricao)
{
    const std::lock_guard trava(mutex_);
    descricao_ = descricao;
}

// The flag is not set back, which is why later silences end at once as well. The byte is needed
// for a silence already held, whose poll has no time limit.
void ServidorHttp::Libera()
{
    {
        const std::lock_guard trava(mutex_);
        liberado_ = true;
    }
    [[maybe_unused]] const ssize_t n = ::write(despertar_[1], "x", 1);
}

std::vector<RequisicaoHttp> ServidorHttp::Requisicoes() const
{
    const std::lock_guard trava(mutex_);
    return requisicoes_;
}

bool ServidorHttp::AguardaRequisicoes(std::size_t n) const
{
    std::unique_lock trava(mutex_);
    // The condition is tested under the mutex before the first wait, so requests that came earlier
    // count too.
    return mudou_.wait_for(trava, std::chrono::milliseconds(kLimiteEsperaMs), [&] { return requisicoes_.size() >= n; });
}

bool ServidorHttp::AguardaDesistencias(std::size_t n) const
{
    std::unique_lock trava(mutex_);
    return mudou_.wait_for(trava, std::chrono::milliseconds(kLimiteEsperaMs), [&] { return desistencias_ >= n; });
}

std::size_t ServidorHttp::Desistencias() const
{
    const std::lock_guard trava(mutex_);
    return desistencias_;
}

void ServidorHttp::Atende()
{
    for (;;) {
        {
            // A silence may have taken the wake-up byte of the end.
            const std::lock_guard trava(mutex_);
            if (parar_)
                return;
        }
        pollfd fds[2] = {{escuta_, POLLIN, 0}, {despertar_[0], POLLIN, 0}};
        // An interrupted poll goes on with the zeroed revents, so nothing is accepted and the loop
        // comes round again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        char lixo[16];
        // Left in the pipe, a byte would make every later poll return at once. Draining comes
        // before the flag is read, so an end whose byte is taken here is still noticed just below.
        while (::read(despertar_[0], lixo, sizeof lixo) > 0) {
        }
        {
            const std::lock_guard trava(mutex_);
            if (parar_)
                return;
        }
        if (fds[0].revents & POLLIN) {
            const int conexao = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao >= 0) {
                AtendeConexao(conexao);
                ::close(conexao);
            }
        }
    }
}

void ServidorHttp::AtendeConexao(int conexao)
{
    RequisicaoHttp r;
    if (!LeRequisicao(conexao, r))
        return;
    {
        const std::lock_guard trava(mutex_);
        // Recorded before the answer goes out, so a test whose client has its reply already finds
        // the request. A request that breaks off or cannot be read is not recorded.
        requisicoes_.push_back(r);
    }
    mudou_.notify_all();
    Responde(conexao, r);
}

// Collects bytes until the head and the announced body are there. With the blank line found at
// byte 56 the body starts at 60, and a Content-Length of 10 makes the request complete at 70
// bytes. Since the test stands at the top of the loop, a request without a body ends as soon as
// its head is read.
bool ServidorHttp::LeRequisicao(int conexao, RequisicaoHttp& r)
{
    qint64 fimCabeca = -1;
    qint64 tamanho = 0;
    for (;;) {
        if (fimCabeca >= 0 && r.bruto.size() >= fimCabeca + tamanho) {
            r.corpo = r.bruto.mid(fimCabeca, tamanho);
            return true;
        }
        pollfd fds[2] = {{conexao, POLLIN, 0}, {despertar_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        {
            const std::lock_guard trava(mutex_);
            if (parar_)
                return false;
        }
        // A hang-up or an error must also lead to recv, which reports it and ends the reading; a
        // wake-up alone brings nothing to read.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char bloco[4096];
        const ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        r.bruto.append(bloco, n);
        if (fimCabeca < 0) {
            const qsizetype vazio = r.bruto.indexOf("\r\n\r\n");
            if (vazio < 0)
                continue;
            fimCabeca = vazio + 4;
            // Without a usable length the end of the body cannot be known, so the connection is
            // closed unanswered.
            if (!LeCabeca(r.bruto.left(vazio), r) || (tamanho = TamanhoCorpo(r)) < 0)
                return false;
        }
    }
}

void ServidorHttp::Responde(int conexao, const RequisicaoHttp& r)
{
    Resposta resposta = Resposta::Ok;
    QByteArray corpoOk, descricao;
    {
        // The answer and the bodies are copied under the mutex and sent after it is released, so a
        // slow or silent client does not block the test's calls. Only a POST uses up a step of the
        // script.
        const std::lock_guard trava(mutex_);
        if (r.metodo == "POST" && !roteiro_.empty()) {
            resposta = roteiro_.front();
            roteiro_.pop_front();
        }
        corpoOk = corpoOk_;
        descricao = descricao_;
    }
    if (r.metodo != "POST") {
        EnviaTudo(conexao,
                  descricao.isEmpty() ? MontaResposta("404 Not Found", {}) : MontaResposta("200 OK", descricao));
        return;
    }
    // A case that returns has nothing to count; one that breaks out of the switch reaches the
    // counter below, which stands for a client that gave up.
    switch (resposta) {
    case Resposta::Ok:
        EnviaTudo(conexao, MontaResposta("200 OK", corpoOk));
        return;
    case Resposta::FalhaSoap:
        EnviaTudo(conexao, MontaResposta("500 Internal Server Error", FalhaSoap()));
        return;
    case Resposta::ExigeProxy:
        EnviaTudo(conexao, MontaResposta("407 Proxy Authentication Required", {},
                                         "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"));
        return;
    case Resposta::Silencio:
        for (;;) {
            {
                const std::lock_guard trava(mutex_);
                if (parar_ || liberado_)
                    return;
            }
            // Waits without limit; a false result means a wake-up, an interruption or mere data,
            // so the flags are looked at again.
            if (ClienteDesistiu(conexao, -1))
                break;
        }
        break;
    case Resposta::Gotejamento: {
        const QByteArray corpo(400, 'x');
        if (!EnviaTudo(conexao, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n"))
            return;
        qsizetype i = 0;
        for (; i < corpo.size(); ++i) {
            {
                const std::lock_guard trava(mutex_);
                if (parar_)
                    return;
            }
            // The wait for the client to close is also the pause between bytes: 400 bytes at 50 ms
            // take about 20 seconds.
            if (!EnviaTudo(conexao, corpo.mid(i, 1)) || ClienteDesistiu(conexao, 50))
                break;
        }
        // The client stayed for the whole body, so it did not give up.
        if (i == corpo.size())
            return;
        break;
    }
    }
    {
        const std::lock_guard trava(mutex_);
        ++desistencias_;
    }
    mudou_.notify_all();
}

bool ServidorHttp::ClienteDesistiu(int conexao, int ms)
{
    pollfd fds[2] = {{conexao, POLLIN | POLLRDHUP, 0}, {despertar_[0], POLLIN, 0}};
    if (::poll(fds, 2, ms) <= 0)
        return false;
    // The byte taken here may be the one that announces the end, so callers have to test parar_
    // themselves afterwards.
    if (fds[1].revents & POLLIN) {
        char lixo[16];
        while (::read(despertar_[0], lixo, sizeof lixo) > 0) {
        }
    }
    if (!(fds[0].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)))
        return false;
    char byte;
    const ssize_t n = ::recv(conexao, &byte, 1, MSG_DONTWAIT);
    // Zero bytes mean the client closed, and a real error counts the same; a byte of further data
    // is dropped and the client counts as still there.
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}

// The socket is bound but never listens, and closing it frees the port.
int PortaFechada()
{
    int porta = 0;
    ::close(SocketLocal(porta));
    return porta;
}

} // namespace httpsim
