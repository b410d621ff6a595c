#pragma once
// The control tool of the simulated printer (the `ecfsim` program): shows the state and sets
// paper, drawer, power, clock, identity, programming and faults in the state file, under the
// same lock the stand-in libraries take. `ecfsim` without arguments prints the usage.
// Bad input gets a Portuguese message on the error stream and a non-zero exit: 1 for a
// wrong command or value, 2 when the state file cannot be read or written.
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

namespace simecf {

int ExecutaControle(QStringList argumentos, QTextStream& saida, QTextStream& erro);

} // namespace simecf
