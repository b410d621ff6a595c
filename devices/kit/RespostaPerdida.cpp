/*
 * Asks the printer whether a command took effect after its reply was lost, and logs the step if it
 * did.
 */
#include "devices/kit/RespostaPerdida.h"

#include "core/config/LogPassos.h"
#include "core/interfaces/MensagensDriver.h"

bool EfetuadoApesarDaResposta(TZuvImp& driver, const std::function<bool()>& efetuado, const QString& passo,
                              const QString& detalhe)
{
    bool feito = false;
    {
        // The inner block limits the silence to the question itself.
        TMensagensDesligadas silencio(driver);
        feito = efetuado();
    }
    if (feito)
        EscreveLog(passo + QStringLiteral(" pela impressora apesar da resposta perdida") + detalhe);
    return feito;
}

QString DetalheCodigo(int codigo)
{
    return QStringLiteral(" (código %1)").arg(codigo);
}
