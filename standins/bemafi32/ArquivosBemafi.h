#pragma once
// Where BEMAFI32 puts the files the simulated printer makes, and what it calls them: a
// Windows path (C:\Retorno.txt) maps under the base folder, and the CAT 52 file of a day is
// "BE" + the serial's last 6 characters + its extension.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QString>

namespace bemafi {

QString CaminhoLocal(const QString& caminho); // Windows path mapped; relative to the base folder
QString NomeCat52(const simecf::Estado& e, QDate dia);

// A fiscal-memory reading by date or by Z range, printed or written to the reply file;
// `tipo` "s" or "c" (simplified or complete), or null for the maker's default.
enum class Destino { Papel, Arquivo };
int LeituraPorData(const char* funcao, const char* inicio, const char* fim, const char* tipo, Destino destino);
int LeituraPorReducao(const char* funcao, const char* inicio, const char* fim, const char* tipo, Destino destino);

} // namespace bemafi
