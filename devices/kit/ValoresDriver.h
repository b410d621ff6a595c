#pragma once
// Amounts as the makers' libraries take them, through the shared number routines so that
// the process locale never decides a separator and no double is ever printed for a count.
#include <QtCore/QString>

// The "0.00" amount of payments, receipts, withdrawals, supplies, the day opening and
// linked vouchers: two decimals, rounded half away from zero, decimal comma ("150,00").
QString TextoValorDriver(double valor);
// A scaled whole number as plain digits: quantity × 1000, price × 10^decimals, discount
// × 100 (0,29 with 2 places is "29"; 2,99 with 3 is "2990"). Raises ErroConversao when the
// value is not a number.
QString TextoEscaladoDriver(double valor, int casas);
// Voucher and non-fiscal item amounts of the families that take thousands separators:
// "#,##0.00" ("1.234,50").
QString TextoValorMilharDriver(double valor);
