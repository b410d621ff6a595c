#pragma once
// Serial ports by the Windows names the settings give. "COMn" is the device that
// dev/COMn in the base folder points to, when that link exists (the real device of this
// till, or a test's pseudo-terminal); otherwise it is the n-th standard port, /dev/ttyS(n-1).
// Any other name is taken as the device path itself.
#include <QtCore/QString>

namespace plataforma {

QString CaminhoPortaSerial(const QString& nomeWindows);

} // namespace plataforma
