#pragma once
// After a failed print the operator is asked whether to try again; the retries run with the
// driver's own messages off, so that only the question is shown each round.
#include <QtCore/QString>
#include <functional>

class TZuvImp;

// Asks the question (kind Informação, Sim/Não) until a retry succeeds (true) or the
// operator answers Não (false). The driver's message switch is restored after each retry,
// also when it raises.
bool RepeteImpressao(TZuvImp& impressora, const QString& pergunta, const std::function<bool()>& repeticao);
