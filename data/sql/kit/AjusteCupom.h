#pragma once
// A coupon's discount or surcharge on its subtotal, spread over its items as the printer
// spreads it over its totalisers: each item takes its proportional share truncated to the
// cent, and the cents left go to the coupon's largest item. So an item's value in the
// files (its total plus its share) adds up, coupon by coupon, to what the coupon took.
#include <QtCore/QString>

namespace sql {

// A derived table of the items (codempresa, pdv, cupom, item) of the coupons of company
// :codEmp moved between :PDataIni and :PDataFim that carry a discount or surcharge, with
// PARTE, the item's share in money (negative for a discount). Items of other coupons and
// cancelled items have no row: join it with a left join and count a missing row as 0.
QString TabelaParteAjusteCupom();

} // namespace sql
