/*
 * Installs a fixed clock, keeping a raw pointer before ownership moves to the context, and
 * installs null on destruction.
 */
#include "FixedClock.h"

#include "core/config/Contexto.h"

#include <memory>

FixedClockGuard::FixedClockGuard(const QDateTime& agora)
{
    auto relogio = std::make_unique<FixedClock>(agora);
    relogio_ = relogio.get();
    Contexto().InstalaRelogio(std::move(relogio));
}

FixedClockGuard::~FixedClockGuard()
{
    Contexto().InstalaRelogio(nullptr);
}
