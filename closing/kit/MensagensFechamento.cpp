/*
 * Wraps MostraMensagem so that each shape fixes its own kind and buttons; the two questions count
 * every answer other than mrSim as a no.
 */
#include "closing/kit/MensagensFechamento.h"

#include "core/config/Mensagem.h"

void Alerta(const QString& texto)
{
    MostraMensagem(texto, mtAlerta, mbOk);
}

void Erro(const QString& texto)
{
    MostraMensagem(texto, mtErro, mbOk);
}

void Informa(const QString& texto)
{
    MostraMensagem(texto, mtInformacao, mbOk);
}

bool Confirma(const QString& texto)
{
    return MostraMensagem(texto, mtConfirmacao, mbSimNao) == mrSim;
}

bool PerguntaInforma(const QString& texto)
{
    return MostraMensagem(texto, mtInformacao, mbSimNao) == mrSim;
}
