#pragma once
// The amounts one coupon item brings to the printer records of the Convênio file: its
// discount and surcharge with its share of the coupon's, its value and the printer's
// totalizer code it falls under. Worked out from the row's values alone; the share is the
// one every fiscal file gives the item (the printer's own spreading, data/sql/kit).
#include <QtCore/QString>

namespace sql {

struct ItemCupomConvenio {
    double totalItem = 0; // what the printer registered for the item, after its own discount
    double vlrDesc = 0, aliqIcms = 0;
    QString tipoAliqZero, tipoProd;
    double parteCupom = 0; // its share of the coupon's surcharge (positive) or discount (negative)
};

struct ValoresItemCupom {
    double bruto = 0, acrescimo = 0, desconto = 0, valor = 0;
    QString totalizador;
    bool tributado = false; // a rate code, not "N", "F", "I" or "ISS"
    // The ICMS of 60D and 60I: never below one cent for a taxed item.
    double Icms(double aliquota) const;
};

ValoresItemCupom CalculaItemCupom(const ItemCupomConvenio& item);

// "ISS" for a service; "N", "F" or "I" by the zero-rate kind; else the rate in 4 digits,
// "I" for no rate.
QString CodigoTotalizador(const QString& tipoProd, const QString& tipoAliqZero, double aliquota);

// A Z reduction's totalizer as a 60A situation: "T1800" is "1800", "F1" is "F", any code
// with an "S" is "ISS".
QString SituacaoReducaoZ(const QString& totalizador);

} // namespace sql
