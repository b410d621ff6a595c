#pragma once
// The named commands of the DLLG2 stand-in and their parameters.
#include <QtCore/QString>

namespace elgin {

// Runs the command with the parameters added since the last LimpaParams, logged as the
// command's name with "Nome=valor" arguments; answers its code. A missing, unknown or
// ill-typed parameter is refused before the printer is touched.
int ExecutaNomeado(const QString& comando);

} // namespace elgin
