/*
 * Turns a paper status byte into a go or stop answer, telling the operator on the way.
 */
#include "devices/kit/BitsStatus.h"

#include "core/config/Mensagem.h"
#include "core/interfaces/classZuvImp.h"

bool ConferePapelSt1(TZuvImp& driver, int ack, int st1, const std::function<void(int ms)>& dorme)
{
    if (ack != 6)
        return true;
    // Tested first, so 192, with both bits set, stops the sale without the low-paper pause.
    if (st1 & 128) {
        driver.ExibeMensagem(QStringLiteral("Impressora sem Papel!!!"), mtInformacao, mrOk, mbOk);
        MensagemStatus(5);
        return false;
    }
    if (st1 & 64) {
        MensagemStatus(4);
        dorme(1000);
    }
    return true;
}
