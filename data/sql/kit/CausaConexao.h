#pragma once
// The reason an attach failed, in one Portuguese sentence for the operator: the engine's
// own text is English and only names the symptom.
#include "data/firebird/Conexao.h"
#include "data/firebird/ErroBanco.h"

#include <QtCore/QString>

namespace sql {

QString CausaFalhaConexao(const ErroBanco& erro, const QString& caminho);

// Why the company code or the PDV of the settings cannot key this till's rows (empty when
// both fit): every sale row carries them, and a value its column cannot hold would fail
// each statement with the engine's own text, or, for a PDV that is not a number, be taken
// into keys and file names as is.
QString CausaChavesPdv(const QString& codEmpresa, const QString& pdv);

} // namespace sql
