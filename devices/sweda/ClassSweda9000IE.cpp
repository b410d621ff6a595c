/*
 * Sends the withdrawal to the configured SANGRIA totaliser with both trailing switches off.
 */
#include "devices/sweda/ClassSweda9000IE.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"

bool TSweda9000IE::Sangria(double valor)
{
    return EmiteNaoFiscalDeCaixa(ParamsEcf()->Totalizadores.SANGRIA, valor, false, false);
}
