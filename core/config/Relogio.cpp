/*
 * Reads the local system time and hands out the context's clock.
 */
#include "core/config/Relogio.h"

#include "core/config/Contexto.h"

QDateTime TRelogioSistema::Agora() const
{
    return QDateTime::currentDateTime();
}

const IClock& Relogio()
{
    return Contexto().relogio();
}
