#pragma once
// What a coupon took, as the register file, the period file and the payment report all
// read it: every means of payment stored on the closing row, less the change. Kept in one
// place so the three never disagree on a coupon's total.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sql {

// The closing row's columns of the means of payment, in the order the printer lists them.
// VlrCTF only exists in some databases; comCtf says whether this one has it.
QStringList ColunasMeiosPagamento(bool comCtf);

// (sum of the means - change) over the closing row aliased as alias; null columns count 0.
QString ExpressaoTotalLiquidoCupom(const QString& alias, bool comCtf);

} // namespace sql
