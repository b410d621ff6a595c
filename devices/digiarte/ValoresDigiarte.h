#pragma once
// How the Digiarte printer takes an amount: cents in 15 digits, zero-filled.
#include "core/config/classFuncoesVorpane.h"
#include "devices/kit/ValoresDriver.h"

#include <QtCore/QString>

inline QString Valor15(double valor)
{
    return Funcoes()->PreencheZeros(TextoEscaladoDriver(valor, 2), 15);
}

// A zero amount.
inline constexpr char kZero15[] = "000000000000000";
