#pragma once
// A telnet connection as much as the credit bureau needs: connect within a time-out while
// the window keeps running, send one line, gather what arrives. The bureau's option
// negotiation is refused (DO answered WONT, WILL answered DONT) and its commands never
// reach the text; the text on the wire is code page 1252.
#include <QtCore/QObject>
#include <QtNetwork/QTcpSocket>

class TConexaoTelnet : public QObject {
    Q_OBJECT
public:
    explicit TConexaoTelnet(QObject* parent = nullptr);
    ~TConexaoTelnet() override;

    // Handles events while it waits; false when no connection was made within `limiteMs`.
    bool Conecta(const QString& host, int porta, int limiteMs);
    bool Conectado() const;
    void Envia(const QString& texto);
    void Desconecta();

    // The text received so far, telnet commands removed.
    QString Recebido() const;
    // Every byte read from the wire, commands included: tells whether anything came since.
    qint64 BytesLidos() const { return bytesLidos_; }
    // The server closed its side.
    bool Encerrada() const { return encerrada_; }

private:
    void LeDados();
    void TrataByte(unsigned char byte);

    enum class Estado { Texto, Comando, Opcao };
    QTcpSocket socket_;
    QByteArray texto_;
    qint64 bytesLidos_ = 0;
    bool encerrada_ = false;
    Estado estado_ = Estado::Texto;
    unsigned char comando_ = 0;
};
