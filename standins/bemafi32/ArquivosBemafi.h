#pragma once
// Where BEMAFI32 puts the files the simulated printer makes, and what it calls them: a
// Windows path (C:\Retorno.txt) maps under the base folder, and the CAT 52 file of a day is
// "BE" + the serial's last 6 characters + its extension.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QString>

namespace bemafi {

QString CaminhoLocal(const QString& caminho); // Windows path mapped; relative to the base folder
QString NomeCat52(const simecf::Estado& e, QDate dia);

} // namespace bemafi
