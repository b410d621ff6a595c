#pragma once
// A command whose reply was lost may still have been carried out. The driver asks the printer
// (its messages off, the question's own failures are no news to the operator) whether the
// command's effect is there; if so the step is logged with what was lost and counts as done.
#include <QtCore/QString>

#include <functional>

class TZuvImp;

// detalhe follows the step's log line as the family words it (" (código 5)", or nothing).
bool EfetuadoApesarDaResposta(TZuvImp& driver, const std::function<bool()>& efetuado, const QString& passo,
                              const QString& detalhe);
// The detail of the families that report the library's return code.
QString DetalheCodigo(int codigo);
