#pragma once
// The status bytes (ST1, ST2) of the Bematech-form libraries decoded into the family's texts:
// each set bit, from the highest value down as the family lists them, adds its text and CR LF.
#include <QtCore/QString>

#include <cstddef>

struct BitStatus {
    int valor;
    const char* texto;
};

template <std::size_t N>
void AcrescentaBits(QString& mensagem, int byte, const BitStatus (&bits)[N])
{
    for (const BitStatus& b : bits)
        if (byte & b.valor)
            mensagem += QString::fromUtf8(b.texto) + QStringLiteral("\r\n");
}
