#pragma once
// A function guarded by a right of the logged operator runs when the operator holds the
// right or, failing that, when the supervisor releases it; otherwise the operator is told
// and the caller does nothing.
#include <QtCore/QString>

class TOperador;

using DireitoOperador = const bool& (TOperador::*)() const;

// True when the function may run. Shows the refusal itself; a few functions word it their
// own way.
bool LiberaFuncao(DireitoOperador direito,
                  const QString& recusa = QStringLiteral("Você não tem permissão para usar esta função!"));
