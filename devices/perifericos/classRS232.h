#pragma once
// The scale that sends its weight over a serial port ([BALANCA] of VorpaneECF.Ini, read
// at every reading). A reply is what arrives until the character time-out passes with no
// new byte; its weight is TAMANHO characters from position INICIO, an integer scaled by
// DECIMAIS. The reading polls a bounded number of times, handling the screen's events.
#include "core/interfaces/ClassBalanca.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>

class QSerialPort;

class TBalancaRS232 : public TBalanca {
public:
    // The waits of a reading, in milliseconds: a scale that never answers gives 0 after
    // intervaloMs + polls × intervaloMs. Tests shorten them.
    struct Tempos {
        int intervaloMs = 250;
        int polls = 20;
        int caractereMs = 250; // silence that ends a reply
    };

    TBalancaRS232() = default;
    explicit TBalancaRS232(Tempos tempos) : tempos_(tempos) {}

    // The weight in kilograms; 0 when no reply came, the port could not be opened (a
    // message names it) or every reply was not an integer.
    double LePeso() override;
    // The last raw reply, every control character (below 32, and 127) shown as ".".
    void RetornaLeitura(QString& leitura) override;

private:
    // Waits up to ms for a whole reply, handling the screen's events; true once one is taken.
    bool Aguarda(QSerialPort& porta, int ms);
    void RecebeDados(QSerialPort& porta);
    void TomaResposta();

    Tempos tempos_;
    int inicio_ = 5, tamanho_ = 2, decimais_ = 2;
    QByteArray recebendo_; // the bytes of the reply still arriving
    QElapsedTimer desdeUltimoByte_;
    QByteArray ultimaResposta_;
    QString leitura_;
    bool recebido_ = false;
};
