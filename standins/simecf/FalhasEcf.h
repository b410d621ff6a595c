#pragma once
// Deterministic fault rules of the simulated printer (see Falha in EstadoEcf.h).
#include "standins/simecf/EstadoEcf.h"

#include <optional>

namespace simecf {

// Counts this call against every rule that names `comando` (or "*") and answers the first
// rule that fires; a rule that has fired its last time is removed.
std::optional<Falha> ConsomeFalha(Estado& estado, const QString& comando);

} // namespace simecf
