#pragma once
// The columns a table has in this database, upper case: the back office's databases differ
// by version, and a reader that depends on an optional column asks first.
#include "data/firebird/Conexao.h"

#include <QtCore/QStringList>

namespace sql {

QStringList ColunasTabela(Conexao& con, const QString& tabela);

} // namespace sql
