#pragma once
// The credit bureau as the tests see it: listens on 127.0.0.1 only, on a port the system
// picks, reads one request line up to its CR, checks its fixed columns and records it, then
// plays its scenario. Each step waits for the client's poll it names, so a reply "in pieces
// with pauses" depends on the client's count of waits and never on real time. One server
// serves one consultation; a later connection is counted and closed at once.
#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <QtNetwork/QTcpSocket>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace cdlsim {

struct Passo {
    int espera = 1;     // the client's wait (1 = the first) during which it happens
    QByteArray dados;   // sent as they are
    bool fecha = false; // then the server closes the connection
};
using Cenario = std::vector<Passo>;

class ServidorCDL {
public:
    explicit ServidorCDL(Cenario cenario);
    ~ServidorCDL();
    ServidorCDL(const ServidorCDL&) = delete;
    ServidorCDL& operator=(const ServidorCDL&) = delete;

    quint16 Porta() const { return porta_; }

    // Called by the client's timer at each wait: plays that wait's steps and returns once
    // their bytes are on the wire.
    void Espera();

    int Conexoes() const;
    int Esperas() const;
    QStringList Requisicoes() const;
    // What the request checks found wrong, one line each; empty when every request held.
    QStringList Falhas() const;
    // What the scenario has put on the wire so far, for a client that waits to have it all.
    qint64 BytesEnviados() const;
    bool Fechou() const;
    // Bytes the client sent after its request (its answers to the option negotiation).
    QByteArray RecebidoDepois() const;

    // A port nobody listens on.
    static quint16 PortaLivre();

private:
    // A field the server's thread writes, read under the lock.
    template <class T> T Copia(const T& campo) const
    {
        std::lock_guard<std::mutex> trava(mutex_);
        return campo;
    }
    void Executa();
    void Atende(QTcpSocket& socket);
    bool LeRequisicao(QTcpSocket& socket);
    void ConfereRequisicao(const QString& linha);
    void LeSobras(QTcpSocket& socket);

    const Cenario cenario_;
    quint16 porta_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable mudou_;
    bool pronto_ = false;
    bool parar_ = false;
    bool terminou_ = false; // the consultation's connection is over
    int esperas_ = 0;
    int atendidas_ = 0;
    int conexoes_ = 0;
    qint64 enviados_ = 0;
    bool fechou_ = false;
    QStringList requisicoes_;
    QStringList falhas_;
    QByteArray depois_;
    std::thread thread_;
};

} // namespace cdlsim
