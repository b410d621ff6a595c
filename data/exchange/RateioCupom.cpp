/*
 * Splits a coupon-wide adjustment over its items in whole cents, keeping the sign.
 */
#include "data/exchange/RateioCupom.h"

#include <cstdlib>

qint64 ParteDoAjuste(qint64 ajuste, bool desconto, qint64 totalItem, qint64 totalCupom)
{
    if (totalCupom == 0 || ajuste == 0)
        return 0;
    // Half away from zero, on whole numbers.
    const qint64 produto = ajuste * totalItem;
    const qint64 metade = std::llabs(totalCupom) / 2;
    // Example: 100 × 335 over 1000 gives (33500 + 500) / 1000 = 34.
    qint64 parte = (std::llabs(produto) + metade) / std::llabs(totalCupom);
    if ((produto < 0) != (totalCupom < 0))
        parte = -parte;
    return desconto ? -parte : parte;
}
