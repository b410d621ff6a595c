#pragma once
// How the Epson library takes an amount: a text of whole cents, with the number of
// decimals passed beside it.
#include "devices/kit/ValoresDriver.h"

#include <QtCore/QString>

inline constexpr int kCasasValor = 2;

inline QString Centavos(double valor)
{
    return TextoEscaladoDriver(valor, kCasasValor);
}
