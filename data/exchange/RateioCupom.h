#pragma once
// The share of a coupon's discount or surcharge that one item carries into the fiscal
// output book: the adjustment × the item's total ÷ the coupon's total, to the cent. The
// closing and the cancellation both take it from here, so a cancelled coupon takes off of
// each line exactly what its closing put there.
#include <QtCore/QtGlobal>

// Amounts in cents; `desconto`: the adjustment is a discount (the share is negative). A
// coupon whose total is zero spreads nothing.
qint64 ParteDoAjuste(qint64 ajuste, bool desconto, qint64 totalItem, qint64 totalCupom);
