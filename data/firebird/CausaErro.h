#pragma once
// What the operator can do about an engine failure, in Portuguese: the engine's own text is
// English and names only the symptom ("Operation not permitted", "record from transaction
// 225 is stuck in limbo"). One table from the status vector and the system's error number
// to a sentence; the attachment puts it before the engine's text of each failure, and the
// start-up's refusal uses it too.
#include "data/firebird/ErroBanco.h"

namespace sql {

// The sentence for `erro` met on the database `arquivo` (the file as this machine sees it,
// or the server's path), ending in a full stop; empty when the vector names no cause the
// operator can act on. A lost connection is the attachment's own (kConexaoPerdida).
QString CausaDoErro(const ErroBanco& erro, const QString& arquivo);

} // namespace sql
