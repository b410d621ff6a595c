#pragma once
// Stock and the quantities the till writes are declared with three decimals. In dialect 1
// such a column is still a double, so a value is rounded to that scale before it is
// written: sums done by the database then stay on it instead of gathering binary dust.
#include "core/config/FuncoesNumeros.h"

namespace sql {

constexpr int kCasasQuantidade = 3;

inline double QuantidadeGravada(double quantidade)
{
    return ArredondaDecimais(kCasasQuantidade, quantidade);
}

} // namespace sql
