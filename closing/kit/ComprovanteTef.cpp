/*
 * Prints the receipt held by the Tef object through the point-of-sale controller, repeating the
 * status message and the pause before each attempt. The loop has no retry limit: it ends on a
 * successful print or on the operator's answer.
 */
#include "closing/kit/ComprovanteTef.h"

#include "closing/kit/EsperaFila.h"
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>

namespace {

constexpr int kStatusComprovante = 24;

bool Imprime(bool bloqueiaEntrada)
{
    if (!bloqueiaEntrada)
        return ControlePDV()->ImprimeComprovanteTef(Tef()->Comprovante);
    BloqueiaEntrada();
    // Releases input on return or exception, hence before the retry question, which the operator
    // must be able to answer.
    const auto libera = qScopeGuard([] { LiberaEntrada(); });
    return ControlePDV()->ImprimeComprovanteTef(Tef()->Comprovante);
}

} // namespace

bool ImprimeComprovanteTef(ITemporizadorEspera* espera, int pausaMs, bool bloqueiaEntrada)
{
    for (;;) {
        MensagemStatus(kStatusComprovante);
        // Lets the status message be painted before printing occupies this thread.
        QCoreApplication::processEvents();
        if (espera)
            espera->Aguarda(pausaMs);
        if (Imprime(bloqueiaEntrada))
            return true;
        if (MostraMensagem(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtConfirmacao, mbSimNao)
            != mrSim)
            return false;
    }
}
