#pragma once
// Whether an agreement is the one a setting names (ConvenioFarmacia, ConvenioFarmPopImp).
// An empty setting names none: an agreement whose code the register did not know comes
// back with an empty code, and must not pass for the pharmacy programme's.
#include "core/registros/classConvenio.h"

inline bool EhConvenioDoParametro(const TConvenio& convenio, const QString& parametro)
{
    return !parametro.isEmpty() && convenio.GetCodConvenio() == parametro;
}
