#pragma once
// What a coupon is worth, as the register file and the period file both read it: every means
// of payment stored on the closing row, less the change. Kept in one place so the two never
// disagree on a coupon's total.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sql {

// The closing row's columns of the means of payment, in the order the printer lists them.
// VlrCTF only exists in some databases; comCtf says whether this one has it.
QStringList ColunasMeiosPagamento(bool comCtf);

// Whether an item (VendPdv as v, its coupon's closing row as e) was cancelled by itself, an SQL
// condition. Every item of a cancelled coupon is marked cancelled with it; a database whose
// VendPdv keeps CancelamentoItem (comCancelamentoItem) tells the items cancelled before apart,
// one without it takes every item of a cancelled coupon as cancelled with the coupon.
QString CondicaoItemCanceladoSozinho(bool comCancelamentoItem);

// (sum of the means - change) over the closing row aliased as alias; null columns count 0. A
// coupon cancelled before it was paid has no means on its row: it is worth the items it still
// held (VendPdv), the value the printer counted among the day's cancellations.
QString ExpressaoTotalLiquidoCupom(const QString& alias, bool comCtf, bool comCancelamentoItem);

// The Z totaliser an item (VendPdv as v, its product as p) was registered in, without the
// printer's index: "T" and the rate x 100 in four digits (7 % is T0700), the letter of its
// untaxed kind (exempt when unmarked), "S" for a service, whose ISS rate the item does not
// keep. The Z's detail stores its totalisers under these codes.
QString ExpressaoTotalizadorItem();

// The place in the printer's rate table an item (VendPdv as v) was sent to: its code
// (CodAliqICMS) when that is a 2-digit number, else null (a driver's own code for an untaxed
// total).
QString ExpressaoPosicaoItem();

// The condition that the Z detail row aliased as alias (the join names its printer and day)
// is the totaliser the item (VendPdv as v, its product as p) went to, whatever form the
// printer's family gives its Z codes: a cancelled item (cancelado, an SQL condition) under
// Can-T; an untaxed item under its letter, alone (F) or numbered among its kind (F1); a rate
// under its code (a service under its ISS rate, which the item does not keep) at the place
// in the printer's table the item was sent to (CodAliqICMS), so two rates of the same
// percentage, or two ISS rates, are never taken for each other.
QString CondicaoTotalizadorDoItem(const QString& alias, const QString& cancelado);

// The totaliser code an item (VendPdv as v, its product as p) carries by itself, for an item
// the day's Z detail does not show (a driver that reads none, or a rate whose only items went
// with a cancelled coupon): a cancelled item (cancelado, an SQL condition) Can-T; a rate, the
// place in the printer's table the item was sent to, its kind and its percentage (a service's
// ISS rate from its product); an untaxed item, its letter numbered 1. Null for a rate whose
// place is not known.
QString ExpressaoTotalizadorDoItem(const QString& cancelado);

// The totaliser code of a Z detail row (aliased as alias) as the printer shows it: the
// index before a rate (01T1700), after an untaxed letter its number among its kind (F1: the
// printers keep one of each; a driver that stores it numbered, as "F1", keeps its own), the
// others as they are (Can-T, DT).
QString ExpressaoCodigoTotalizador(const QString& alias);

} // namespace sql
