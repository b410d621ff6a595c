#pragma once
// The reason an attach failed, in one Portuguese sentence for the operator: the engine's
// own text is English and only names the symptom.
#include "data/firebird/Conexao.h"
#include "data/firebird/ErroBanco.h"

#include <QtCore/QString>

namespace sql {

QString CausaFalhaConexao(const ErroBanco& erro, const QString& caminho);

} // namespace sql
