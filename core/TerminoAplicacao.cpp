#include "core/TerminoAplicacao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace {

ReceptorTermino& receptorAtual()
{
    static ReceptorTermino r;
    return r;
}

} // namespace

void TerminaAplicacao()
{
    if (receptorAtual()) {
        receptorAtual()();
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor)
{
    ReceptorTermino anterior = std::move(receptorAtual());
    receptorAtual() = std::move(receptor);
    return anterior;
}
