#pragma once
// Amounts of the sale records: cents conversions and the TRUNCARRED choice, over the
// shared rounding routines, so money is compared and split in whole cents.
#include "core/FuncoesNumeros.h"

inline double DeCentavos(qint64 centavos)
{
    return static_cast<double>(centavos) / 100.0;
}

// To n decimals: cut when truncar ([LOCALCONFIG] TRUNCARRED "T"), else rounded.
inline double AjustaDecimaisRegra(int n, double valor, bool truncar)
{
    return truncar ? TruncaDecimais(n, valor) : ArredondaDecimais(n, valor);
}

inline double AjustaDuasCasas(double valor, bool truncar)
{
    return AjustaDecimaisRegra(2, valor, truncar);
}
