/*
 * Records an end request and passes it to the installed receiver or, without one, asks the Qt
 * application to quit.
 */
#include "core/TerminoAplicacao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <atomic>

namespace {

ReceptorTermino& receptorAtual()
{
    static ReceptorTermino r;
    return r;
}

std::atomic<bool> solicitado{false};

} // namespace

void TerminaAplicacao()
{
    solicitado = true;
    if (receptorAtual()) {
        receptorAtual()();
        return;
    }
    // Queued, so the quit is handled by the event loop after the current code returns, even when
    // the loop has not started yet.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor)
{
    ReceptorTermino anterior = std::move(receptorAtual());
    receptorAtual() = std::move(receptor);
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
