#pragma once
// Amounts of the sale records in whole cents, over the shared rounding routines, so money
// is compared and split in cents.
#include "core/config/FuncoesNumeros.h"

inline double DeCentavos(qint64 centavos)
{
    return static_cast<double>(centavos) / 100.0;
}
