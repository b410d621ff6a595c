/*
 * Points the driver's message sink at a list of its own for a scope, then passes on what remains.
 * Anexo, Libera and Descarta each empty that list, so a message is delivered once. Nested
 * collectors chain through anterior_ and must end in reverse order.
 */
#include "core/interfaces/RespostaImpressora.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"

#include <utility>

TRespostaImpressora::TRespostaImpressora(TZuvImp& impressora)
    : impressora_(impressora), anterior_(std::exchange(impressora.mensagensRetidas, &mensagens_))
{
}

TRespostaImpressora::~TRespostaImpressora()
{
    // Restored before releasing, since the driver must not keep a pointer to a list about to be
    // destroyed.
    impressora_.mensagensRetidas = anterior_;
    Libera();
}

QString TRespostaImpressora::Anexo()
{
    QStringList textos;
    for (const TMensagemImpressora& m : std::as_const(mensagens_))
        textos << m.texto.trimmed();
    mensagens_.clear();
    // Blank texts go, so a driver that sent only spaces yields no heading.
    textos.removeAll(QString());
    return textos.isEmpty() ? QString() : QStringLiteral("\r\rMensagem da impressora:\r") + textos.join(u'\r');
}

void TRespostaImpressora::Libera()
{
    // Taken first: a message shown may run an event that asks the printer again. Inside an
    // outer collector they are that one's.
    const QList<TMensagemImpressora> mensagens = std::exchange(mensagens_, {});
    for (const TMensagemImpressora& m : mensagens) {
        if (anterior_)
            anterior_->append(m);
        else
            MostraMensagem(m.texto, m.tipo, mbOk);
    }
}

void TRespostaImpressora::Descarta()
{
    for (const TMensagemImpressora& m : std::as_const(mensagens_))
        EscreveLog(QStringLiteral("Resposta da impressora: ") + m.texto.trimmed());
    mensagens_.clear();
}
