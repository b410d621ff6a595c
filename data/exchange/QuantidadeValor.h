#pragma once
// The quantity a scale label's price buys: the first quantity, in steps of the last
// quantity decimal, whose amount (price × quantity to the cent, rounded or cut as the till
// does) reaches the label's value. Whole numbers throughout, so the walk never stops one
// step short on a binary fraction.
#include <QtCore/QtGlobal>

// `precoMilesimos`: the unit price in thousandths (above 0); `valorCentavos`: the label's
// value; `decimais`: the quantity decimals; `trunca`: amounts are cut, not rounded. The
// result is in units of the last quantity decimal (12,345 with 3 decimals is 12345).
qint64 QuantidadePorValor(qint64 precoMilesimos, qint64 valorCentavos, int decimais, bool trunca);
