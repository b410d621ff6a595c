#pragma once
// The base folder stands for "beside the executable": every fixed file of the till
// (INI files, the step log, priv_key.pem, "Arquivos Fiscais/") lives there.
#include <QtCore/QString>

namespace plataforma {

// VORPANE_HOME when set, else the executable's folder; tests may fix it with DefinePastaBase.
QString PastaBase();
void DefinePastaBase(const QString& pasta); // empty restores the default
// PastaBase() + "/" + name
QString CaminhoBase(const QString& nomeArquivo);
// Windows path from settings or tables -> local path under the base folder
// ("\" to "/", "X:" to drives/x/, "\\host\share" to drives/host/share/, a relative path
// under the base folder). A component missing with its exact case takes the one entry that
// matches it ignoring case, as Windows would find it. A Firebird "host:path" (host of two
// characters or more) is left alone.
QString MapeiaCaminho(const QString& caminhoWindows);

} // namespace plataforma
