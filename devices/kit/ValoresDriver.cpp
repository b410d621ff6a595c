/*
 * Hands each amount to a shared number routine, so rounding and separators are settled there and
 * not by the drivers.
 */
#include "devices/kit/ValoresDriver.h"

#include "core/config/FuncoesNumeros.h"

QString TextoValorDriver(double valor)
{
    return FormataNumeroBr(valor, 2);
}

QString TextoEscaladoDriver(double valor, int casas)
{
    return QString::number(EmInteiroEscalado(valor, casas));
}

QString TextoValorMilharDriver(double valor)
{
    return FormataMascaraBr(QStringLiteral("#,##0.00"), valor);
}
