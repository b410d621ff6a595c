/*
 * Grants a supervisor's release only when the prompt was confirmed and the password matches; a
 * cancelled prompt gets the same alert as a wrong one.
 */
#include "closing/LiberacaoSupervisor.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/Contexto.h"
#include "core/classOperador.h"
#include "core/classParamEcf.h"

bool ConfereLiberacao(const QString& digitada, bool confirmada)
{
    // Only the stored password is upper-cased here, so the typed text must already be in capitals.
    if (confirmada && ComparaTempoConstante(digitada, ParamsEcf()->ParaCad.SenhaLibECF.toUpper()))
        return true;
    Alerta(QStringLiteral("Senha Incorreta!"));
    return false;
}
