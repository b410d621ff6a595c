#pragma once
// A coupon's discount or surcharge on its subtotal, spread over its items as the printer
// spreads it: first over its totalisers, each taking its proportional share truncated to the
// cent and the cents left going to the largest totaliser (the first of the printer's table
// among equals); then each totaliser's share over its items the same way, the cents left
// going to its largest item. So every file that spreads a coupon's adjustment over items
// adds up, totaliser by totaliser, to the printer's Z, and item by item to what the coupon
// took.
#include <QtCore/QString>

namespace sql {

// A derived table of the items (codempresa, pdv, cupom, item) of the coupons moved between
// :PDataIni and :PDataFim that carry a discount or surcharge, with PARTE, the item's share in
// money (negative for a discount). Items of other coupons and cancelled items have no row:
// join it with a left join and count a missing row as 0. comEmpresa: the database keeps the
// company on its coupons and items; the table then holds company :codEmp's alone. Without it
// the table has no codempresa column.
QString TabelaParteAjusteCupom(bool comEmpresa = true);

} // namespace sql
