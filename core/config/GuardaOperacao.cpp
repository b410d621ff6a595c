/*
 * Counts the guards alive, up in the constructor and down in the destructor, and
 * OperacaoEmAndamento reads that count, so with nested guards the till stays busy until the
 * outermost ends.
 */
#include "core/config/GuardaOperacao.h"

#include "core/config/Contexto.h"
#include "core/config/ThreadInterface.h"

#include <QtCore/QVariant>

namespace {

int emAndamento = 0;

} // namespace

TGuardaOperacao::TGuardaOperacao(std::initializer_list<QObject*> gatilhos) : token_(ProcUnic())
{
    ExigeThreadInterface("TGuardaOperacao");
    ++emAndamento;
    for (QObject* g : gatilhos) {
        if (!g || !g->property("enabled").toBool())
            continue; // a control disabled by its screen stays as the screen left it
        g->setProperty("enabled", false);
        desativados_.append(g);
    }
}

TGuardaOperacao::~TGuardaOperacao()
{
    // A QPointer turns null when its widget is destroyed during the wait.
    for (const QPointer<QObject>& g : desativados_) {
        if (g)
            g->setProperty("enabled", true);
    }
    --emAndamento;
}

bool OperacaoEmAndamento()
{
    return emAndamento > 0;
}
