#include "data/exchange/QuantidadeValor.h"

#include <stdexcept>

namespace {

qint64 Potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a ÷ b for a, b ≥ 0, cut or rounded half up.
qint64 Divide(qint64 a, qint64 b, bool trunca)
{
    return trunca ? a / b : (2 * a + b) / (2 * b);
}

} // namespace

qint64 QuantidadePorValor(qint64 precoMilesimos, qint64 valorCentavos, int decimais, bool trunca)
{
    if (precoMilesimos <= 0)
        throw std::invalid_argument("QuantidadePorValor: preço não positivo");
    const qint64 escala = Potencia10(decimais);
    // value ÷ price in quantity steps: cents × 10 are thousandths.
    qint64 quantidade = Divide(valorCentavos * 10 * escala, precoMilesimos, trunca);
    // The amount of a quantity in cents: thousandths × steps ÷ (10 × scale).
    const auto valor = [&](qint64 q) { return Divide(precoMilesimos * q, 10 * escala, trunca); };
    while (valor(quantidade) < valorCentavos)
        ++quantidade;
    return quantidade;
}
