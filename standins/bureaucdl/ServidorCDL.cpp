/*
 * Runs a TCP peer on its own thread and keeps it in step with the client's waits. The constructor
 * starts Executa, which listens and hands the first connection to Atende; that reads the request,
 * records its faults and plays the scenario. Espera raises esperas_ and blocks until Atende brings
 * atendidas_ up to it. The counters, flags and records are shared under mutex_, and mudou_ signals
 * their changes. The server thread has no event loop, so its sockets move only through the
 * blocking waitFor calls.
 */
#include "standins/bureaucdl/ServidorCDL.h"

#include "standins/bureaucdl/BureauDemo.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <chrono>
#include <memory>

namespace cdlsim {
namespace {

// A bound for a blocking step that only a hang reaches.
constexpr auto kLimite = std::chrono::seconds(60);
constexpr int kLimiteMs = 60000;
constexpr int kPassoMs = 10;

} // namespace

ServidorCDL::ServidorCDL(Cenario cenario) : cenario_(std::move(cenario))
{
    // Started in the body, once every member is initialised, because Executa uses them at once.
    thread_ = std::thread([this] { Executa(); });
    std::unique_lock<std::mutex> trava(mutex_);
    // The port is set before pronto_, so once this wait sees the flag Porta can read it without
    // the lock. A failed listen sets the flag too, leaving port 0 and an entry in falhas_.
    mudou_.wait_for(trava, kLimite, [this] { return pronto_; });
}

ServidorCDL::~ServidorCDL()
{
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    // The lock is released before the join, since the thread needs it to see parar_.
    mudou_.notify_all();
    thread_.join();
}

void ServidorCDL::Espera()
{
    std::unique_lock<std::mutex> trava(mutex_);
    const int alvo = ++esperas_;
    mudou_.notify_all();
    // A wait that no step names is still counted as served. terminou_ releases the waits made
    // after the connection has ended, which nobody would serve.
    mudou_.wait_for(trava, kLimite, [&] { return atendidas_ >= alvo || parar_ || terminou_; });
}

int ServidorCDL::Conexoes() const
{
    return Copia(conexoes_);
}

int ServidorCDL::Esperas() const
{
    return Copia(esperas_);
}

QStringList ServidorCDL::Requisicoes() const
{
    return Copia(requisicoes_);
}

QStringList ServidorCDL::Falhas() const
{
    return Copia(falhas_);
}

qint64 ServidorCDL::BytesEnviados() const
{
    return Copia(enviados_);
}

bool ServidorCDL::Fechou() const
{
    return Copia(fechou_);
}

QByteArray ServidorCDL::RecebidoDepois() const
{
    return Copia(depois_);
}

quint16 ServidorCDL::PortaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

void ServidorCDL::Executa()
{
    QTcpServer servidor;
    const bool ouvindo = servidor.listen(QHostAddress::LocalHost, 0);
    {
        std::lock_guard<std::mutex> trava(mutex_);
        porta_ = ouvindo ? servidor.serverPort() : 0;
        pronto_ = true;
        if (!ouvindo)
            falhas_ << QStringLiteral("listen: %1").arg(servidor.errorString());
    }
    mudou_.notify_all();
    bool atendeu = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (parar_ || !ouvindo)
                return;
        }
        // The short timeout lets the loop look at parar_ again between attempts.
        if (!servidor.waitForNewConnection(kPassoMs))
            continue;
        std::unique_ptr<QTcpSocket> socket(servidor.nextPendingConnection());
        {
            std::lock_guard<std::mutex> trava(mutex_);
            ++conexoes_;
        }
        if (!atendeu)
            Atende(*socket);
        atendeu = true;
        socket->abort();
        {
            std::lock_guard<std::mutex> trava(mutex_);
            terminou_ = true;
        }
        mudou_.notify_all();
    }
}

// Plays the scenario, a wait of the client at a time, until the client leaves, the
// scenario closes or the server stops.
void ServidorCDL::Atende(QTcpSocket& socket)
{
    if (!LeRequisicao(socket))
        return;
    int atendida = 0;
    for (;;) {
        int alvo = 0;
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (parar_)
                return;
            alvo = esperas_;
        }
        if (alvo == atendida) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return;
            // Its wait of up to kPassoMs also keeps this loop from spinning while the client is
            // idle.
            LeSobras(socket);
            continue;
        }
        // With atendida 1 and alvo 3, waits 2 and 3 are played in order and the loop leaves
        // atendida at 4, which is why it is set back to alvo afterwards.
        for (++atendida; atendida <= alvo; ++atendida) {
            for (const Passo& p : cenario_) {
                if (p.espera != atendida)
                    continue;
                socket.write(p.dados);
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kLimiteMs)) {
                }
                {
                    std::lock_guard<std::mutex> trava(mutex_);
                    enviados_ += p.dados.size();
                }
                if (p.fecha) {
                    socket.disconnectFromHost();
                    if (socket.state() != QAbstractSocket::UnconnectedState)
                        socket.waitForDisconnected(kLimiteMs);
                    std::lock_guard<std::mutex> trava(mutex_);
                    // This return skips the update of atendidas_; the client blocked in Espera is
                    // released by terminou_, which Executa sets next.
                    fechou_ = true;
                    return;
                }
            }
        }
        atendida = alvo;
        {
            std::lock_guard<std::mutex> trava(mutex_);
            atendidas_ = atendida;
        }
        mudou_.notify_all();
    }
}

bool ServidorCDL::LeRequisicao(QTcpSocket& socket)
{
    QByteArray lido;
    const auto limite = std::chrono::steady_clock::now() + kLimite;
    while (!lido.contains('\r')) {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (parar_)
                return false;
        }
        if (std::chrono::steady_clock::now() >= limite || socket.state() != QAbstractSocket::ConnectedState)
            break;
        if (socket.waitForReadyRead(kPassoMs))
            lido += socket.readAll();
    }
    // Without a CR, whatever arrived is still recorded and checked, but the false result keeps the
    // scenario from being played.
    const qsizetype fim = lido.indexOf('\r');
    const QString linha = QString::fromLatin1(fim < 0 ? lido : lido.left(fim));
    {
        std::lock_guard<std::mutex> trava(mutex_);
        requisicoes_ << linha;
        // Bytes that came in the same read as the CR belong to what followed the request, not to
        // its line.
        if (fim >= 0)
            depois_ += lido.mid(fim + 1);
    }
    ConfereRequisicao(linha);
    return fim >= 0;
}

void ServidorCDL::ConfereRequisicao(const QString& linha)
{
    const QStringList erros = FalhasRequisicao(linha);
    std::lock_guard<std::mutex> trava(mutex_);
    falhas_ << erros;
}

// While it waits for the client's next wait, the server takes what the client sends.
void ServidorCDL::LeSobras(QTcpSocket& socket)
{
    if (!socket.waitForReadyRead(kPassoMs))
        return;
    const QByteArray chegou = socket.readAll();
    std::lock_guard<std::mutex> trava(mutex_);
    depois_ += chegou;
}

} // namespace cdlsim
