#include "core/config/TerminoAplicacao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <atomic>

namespace {

ReceptorTermino& receptorTerminoAtual()
{
    static ReceptorTermino r;
    return r;
}

std::atomic<bool> solicitado{false};

} // namespace

void TerminaAplicacao()
{
    const bool repetido = solicitado.exchange(true);
    if (receptorTerminoAtual()) {
        receptorTerminoAtual()();
        return;
    }
    // One quit ends the loop; a second one would still be queued when it returns and would
    // make every later event loop of the process return at once.
    if (repetido)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor)
{
    ReceptorTermino anterior = std::move(receptorTerminoAtual());
    receptorTerminoAtual() = std::move(receptor);
    return anterior;
}

bool TerminoSolicitado()
{
    return solicitado;
}

void EsqueceTermino()
{
    solicitado = false;
}
