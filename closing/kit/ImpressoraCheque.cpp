/*
 * Holds the one definition of the cheque printer's opening that its callers share.
 */
#include "closing/kit/ImpressoraCheque.h"

namespace DialogosFechamento {

TDialogo<bool(const QString&, double, const QDate&, const QString&, const QString&, const QString&)>
    ImprimeChequeDP20("TBemaDP20Plus");

} // namespace DialogosFechamento
