#pragma once
// The additional-data dialog's check at OK, without its widgets.
#include "services/OperadorasNovartis.h"

#include <QtCore/QStringList>
#include <optional>

// The refusal of the first field of kind "N" or "A" whose text is shorter than its minimum
// or longer than its maximum (the label and the limits as the descriptor writes them);
// none when every field holds. `valores` are the texts typed, one per field in order (a
// flag's value is not looked at).
std::optional<QString> VerificaDadosComplementares(const TCamposAdicionais& campos, const QStringList& valores);
