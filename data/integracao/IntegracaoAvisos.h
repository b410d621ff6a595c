#pragma once
// How the upload tells what it does: its messages and the gauge. Unset, messages go to the
// standard box and the gauge is not shown; the progress window's worker relays both.
#include <QtCore/QString>

#include <functional>

namespace integracao {

struct Avisos {
    std::function<void(const QString& texto, int tipo)> mensagem;
    // The step's rows done and its total, and the gauge's hint.
    std::function<void(int posicao, int maximo, const QString& dica)> progresso;
};

} // namespace integracao
