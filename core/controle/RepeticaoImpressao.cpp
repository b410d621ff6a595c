/*
 * Asks before each attempt, the first included; the guard ends with the attempt, so the driver's
 * messages are muted only while it prints.
 */
#include "core/controle/RepeticaoImpressao.h"

#include "core/config/Mensagem.h"
#include "core/interfaces/MensagensDriver.h"

bool RepeteImpressao(TZuvImp& impressora, const QString& pergunta, const std::function<bool()>& repeticao)
{
    while (MostraMensagem(pergunta, mtInformacao, mbSimNao) == mrSim) {
        const TMensagensDesligadas semMensagens(impressora);
        if (repeticao())
            return true;
    }
    return false;
}
