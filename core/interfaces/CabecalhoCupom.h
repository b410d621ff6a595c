#pragma once
// What a coupon's closing row keeps of the printer and of the operator, read while the
// coupon is the printer's current one: a row written after the printer moved on (the
// cancellation of a coupon the database could not take at the time) still carries them.
#include <QtCore/QDate>
#include <QtCore/QString>

struct TCabecalhoCupom {
    QString cupom;    // the COO, six digits, as the database keys it
    QDate movimento;  // the printer's movement date
    int ccf = 0;      // the printer's coupon counter
    QString cro;      // the printer's restart counter
    QString hora;     // the printer's time as last read
    QString operador; // the logged operator's code
};

// The printer's coupon in progress (or its last one) and the logged operator, read now.
TCabecalhoCupom CabecalhoDaImpressora();
