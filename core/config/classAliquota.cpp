/*
 * Searches and sums the rate entries through the list's Primeiro and Soma helpers.
 */
#include "core/config/classAliquota.h"

TAliquota* TColAliquota::Localiza(const QString& codigo) const
{
    return Primeiro([&codigo](const TAliquota& a) { return a.Codigo() == codigo; });
}

double TColAliquota::Total() const
{
    return Soma([](const TAliquota& a) { return a.Valor(); });
}
