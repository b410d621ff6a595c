/*
 * Confirms a newly opened coupon through the driver's own getters, stopping at the first empty
 * value, before anything is logged.
 */
#include "devices/kit/AberturaCupom.h"

#include "core/config/LogPassos.h"
#include "core/interfaces/classZuvImp.h"

bool ConfirmaCupomAberto(TZuvImp& driver)
{
    QString coo, cro;
    driver.RetornaCOO(coo);
    if (coo.isEmpty())
        return false;
    driver.RetornaCRO(cro);
    if (cro.isEmpty())
        return false;
    EscreveLog(QStringLiteral("Abriu o Cupom: ") + coo);
    return true;
}
