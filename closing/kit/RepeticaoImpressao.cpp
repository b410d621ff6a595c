/*
 * Asks the operator and runs the printing again until it succeeds or the answer is no, with the
 * driver's own messages off during each attempt.
 */
#include "closing/kit/RepeticaoImpressao.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/interfaces/classZuvImp.h"

#include <utility>

namespace {

class SemMensagens {
public:
    explicit SemMensagens(TZuvImp& impressora)
        : impressora_(impressora), anterior_(std::exchange(impressora.ExibeMensagens, false))
    {
    }
    // Puts back the value found, which may already have been false, even if the attempt throws.
    ~SemMensagens() { impressora_.ExibeMensagens = anterior_; }
    SemMensagens(const SemMensagens&) = delete;
    SemMensagens& operator=(const SemMensagens&) = delete;

private:
    TZuvImp& impressora_;
    bool anterior_;
};

} // namespace

bool RepeteImpressao(TZuvImp& impressora, const QString& pergunta, const std::function<bool()>& repeticao)
{
    while (PerguntaInforma(pergunta)) {
        SemMensagens semMensagens(impressora);
        if (repeticao())
            return true;
    }
    return false;
}
