/*
 * Runs one telnet session over a Qt socket. Arriving bytes reach LeDados through the socket's
 * signals and go one at a time to TrataByte, a three-state parser that gathers plain text in
 * texto_ and answers option requests on the same socket. texto_ stays raw bytes and is converted
 * when Recebido is called. Reading depends on signals, so a caller waiting for a reply must let
 * events run.
 */
#include "services/ConexaoTelnet.h"

#include "platform/CodePage.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;

} // namespace

TConexaoTelnet::TConexaoTelnet(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QTcpSocket::readyRead, this, &TConexaoTelnet::LeDados);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        // What is still in the socket is read before the flag is set, so whoever sees Encerrada()
        // true already has the whole text.
        LeDados();
        encerrada_ = true;
    });
}

TConexaoTelnet::~TConexaoTelnet()
{
    // Closing here lets the disconnected handler run while texto_ still exists; socket_ is
    // declared first and would be destroyed after it.
    Desconecta();
}

bool TConexaoTelnet::Conecta(const QString& host, int porta, int limiteMs)
{
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::connected, &laco, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::errorOccurred, &laco, &QEventLoop::quit);
    socket_.connectToHost(host, static_cast<quint16>(porta));
    // An attempt already settled has emitted its signal before the loop runs, and waiting for it
    // would last the whole time-out.
    if (socket_.state() != QAbstractSocket::ConnectedState && socket_.state() != QAbstractSocket::UnconnectedState) {
        limite.start(limiteMs);
        laco.exec();
    }
    disconnect(&socket_, nullptr, &laco, nullptr);
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        socket_.abort();
        return false;
    }
    return true;
}

bool TConexaoTelnet::Conectado() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TConexaoTelnet::Envia(const QString& texto)
{
    socket_.write(plataforma::ParaCp1252Substituindo(texto));
    socket_.flush();
}

void TConexaoTelnet::Desconecta()
{
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        return;
    socket_.disconnectFromHost();
    // With data still to be written the socket stays in its closing state; aborting ends it
    // without waiting.
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
}

QString TConexaoTelnet::Recebido() const
{
    return plataforma::DeCp1252(texto_);
}

void TConexaoTelnet::LeDados()
{
    const QByteArray chegou = socket_.readAll();
    bytesLidos_ += chegou.size();
    for (const char c : chegou)
        TrataByte(static_cast<unsigned char>(c));
}

// A command may be split between two arrivals, so the parser keeps its state.
void TConexaoTelnet::TrataByte(unsigned char byte)
{
    switch (estado_) {
    case Estado::Texto:
        if (byte == kIac)
            estado_ = Estado::Comando;
        else
            texto_.append(static_cast<char>(byte));
        return;
    case Estado::Comando:
        // Back to text by default, so a two-byte command is dropped whole; a doubled 255 stands
        // for one 255 in the text.
        estado_ = Estado::Texto;
        if (byte == kIac) {
            texto_.append(static_cast<char>(kIac));
        } else if (byte >= kWill && byte <= kDont) {
            comando_ = byte;
            estado_ = Estado::Opcao;
        }
        return;
    case Estado::Opcao:
        estado_ = Estado::Texto;
        // The bytes 255 253 1 are answered 255 252 1. WONT and DONT get no answer.
        if (comando_ == kDo || comando_ == kWill) {
            const char resposta[] = {static_cast<char>(kIac), static_cast<char>(comando_ == kDo ? kWont : kDont),
                                     static_cast<char>(byte)};
            socket_.write(resposta, sizeof resposta);
        }
        return;
    }
}
