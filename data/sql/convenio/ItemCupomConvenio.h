#pragma once
// The amounts one coupon item brings to the printer records of the Convênio file: its
// share of the coupon's discount and surcharge, its value and the printer's totalizer
// code it falls under. Worked out from the row's values alone.
#include <QtCore/QString>

namespace sql {

struct ItemCupomConvenio {
    double quantidade = 0, vlrUnit = 0, vlrDesc = 0, aliqIcms = 0;
    QString tipoAliqZero, tipoProd;
    double descontoCupom = 0, acrescimoCupom = 0; // the coupon's own, from its closing row
    double liquidoCupom = 0;                      // Σ (quantity × unit price − item discount) of the coupon's items
};

struct ValoresItemCupom {
    double bruto = 0, participacao = 0, acrescimo = 0, desconto = 0, valor = 0;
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
