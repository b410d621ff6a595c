/*
 * Implements the bounded wait for the item queue and its event-loop timer.
 */
#include "closing/kit/EsperaFila.h"

#include "core/controle/uThreadImp2.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

void TTemporizadorEventos::Aguarda(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

bool AguardaItensVendidos(ITemporizadorEspera& temporizador, TLimiteEspera limite,
                          const std::function<bool()>& pendentes)
{
    // An empty function selects the real queue.
    const std::function<bool()> haPendentes = pendentes ? pendentes : std::function<bool()>(ItensPendentes);
    // The queue is checked before each wait and once after the last: a maximum of 2 means up to
    // three checks and two waits.
    for (int espera = 0; haPendentes(); ++espera) {
        if (espera >= limite.maximoEsperas)
            return false;
        temporizador.Aguarda(limite.intervaloMs);
    }
    return true;
}
