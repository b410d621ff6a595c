/*
 * Writes amounts as text for the drivers, with two decimals or as a scaled integer.
 */
#include "devices/ValoresDriver.h"

#include "core/config/FuncoesNumeros.h"

QString TextoValorDriver(double valor)
{
    return FormataNumeroBr(valor, 2);
}

QString TextoEscaladoDriver(double valor, int casas)
{
    return QString::number(EmInteiroEscalado(valor, casas));
}
