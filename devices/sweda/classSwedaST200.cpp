/*
 * Forwards both mirror requests unchanged to inherited routines and returns their bool, keeping no
 * state of its own.
 */
#include "devices/sweda/classSwedaST200.h"

bool TSwedaST200::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    return EspelhoMfdData(arquivo, dataInicial, dataFinal);
}

bool TSwedaST200::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    return EspelhoMfdCoo(arquivo, cooInicial, cooFinal);
}
