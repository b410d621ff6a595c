#pragma once
// The separate cheque printer as the cheque dialog reaches it: the start-up that creates the
// printer registers its ImprimeCheque here, tests register a double. Unregistered, nothing is
// printed and the answer is false.
#include "core/controle/Dialogos.h"

#include <QtCore/QDate>

namespace DialogosFechamento {

// TBemaDP20Plus.ImprimeCheque(bank code, value, issue date, message, payee, city).
extern TDialogo<bool(const QString&, double, const QDate&, const QString&, const QString&, const QString&)>
    ImprimeChequeDP20;

} // namespace DialogosFechamento
