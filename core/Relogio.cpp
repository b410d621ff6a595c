/*
 * Reads the system time and hands callers the context's current clock.
 */
#include "core/Relogio.h"

#include "core/Contexto.h"

QDateTime TRelogioSistema::Agora() const
{
    return QDateTime::currentDateTime();
}

const IClock& Relogio()
{
    return Contexto().relogio();
}
