/*
 * Grants a supervisor release or refuses it: an unconfirmed dialog skips the comparison, and both
 * kinds of refusal show the same alert.
 */
#include "closing/operador/LiberacaoSupervisor.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classOperador.h"

bool ConfereLiberacao(const QString& digitada, bool confirmada)
{
    if (confirmada && ComparaTempoConstante(digitada, ParamsEcf()->ParaCad.SenhaLibECF.toUpper()))
        return true;
    Alerta(QStringLiteral("Senha Incorreta!"));
    return false;
}
