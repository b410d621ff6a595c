#pragma once
// The status bytes (ST1, ST2) of the Bematech-form libraries decoded into the family's texts:
// each set bit, from the highest value down as the family lists them, adds its text and CR LF.
#include <QtCore/QString>

#include <cstddef>
#include <functional>

struct BitStatus {
    int valor;
    const char* texto;
};

template <std::size_t N> void AcrescentaBits(QString& mensagem, int byte, const BitStatus (&bits)[N])
{
    for (const BitStatus& b : bits)
        if (byte & b.valor)
            mensagem += QString::fromUtf8(b.texto) + QStringLiteral("\r\n");
}

class TZuvImp;

// The paper check on ST1 read by the status query: no answer (ACK not 6) lets the sale go
// on; paper out (128) stops it with the message and status 5; little paper (64) shows
// status 4 and waits a second so the operator sees it.
bool ConferePapelSt1(TZuvImp& driver, int ack, int st1, const std::function<void(int ms)>& dorme);
