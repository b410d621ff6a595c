#pragma once
// The operating system's error numbers in Portuguese words an operator can act on: the
// system's own text (strerror) is English under the till's locale and names only the
// symptom ("Operation not permitted").
#include <QtCore/QString>

namespace plataforma {

// The cause of error number `erro` (errno), as a clause that follows a colon: "o disco está
// cheio; libere espaço nele". The system's own text follows it in parentheses, after the step
// that failed when one is given ("(rename: No space left on device)"). Empty for 0.
QString CausaSistema(int erro, const QString& etapa = {});

// Why nothing can be written in `pasta` now, found by writing a small file there and
// removing it: CausaSistema of the failure, or empty when the write went through.
QString CausaGravacaoPasta(const QString& pasta);

} // namespace plataforma
