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
std::atomic<bool> porFalha{false};

void SolicitaTermino()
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

} // namespace

void TerminaAplicacao()
{
    porFalha = true;
    SolicitaTermino();
}

void EncerraAplicacao()
{
    SolicitaTermino();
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

bool TerminoPorFalha()
{
    return porFalha;
}

void EsqueceTermino()
{
    solicitado = false;
    porFalha = false;
}
