#pragma once
// The TEF receipt as the families print it in a management report: the receipt, then for
// each further [TEF] NUMEROVIAS copy the driver's blank lines and the receipt again.
#include <QtCore/QStringList>

class TZuvImp;

QStringList ViasComprovanteTef(TZuvImp& driver, const QStringList& linhas);
