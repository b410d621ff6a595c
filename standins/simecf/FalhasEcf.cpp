/*
 * Picks at most one fault for a call in a single pass over the rules, updating their counters as
 * it goes.
 */
#include "standins/simecf/FalhasEcf.h"

namespace simecf {

std::optional<Falha> ConsomeFalha(Estado& estado, const QString& comando)
{
    std::optional<Falha> disparada;
    for (qsizetype i = 0; i < estado.falhas.size(); ++i) {
        Falha& f = estado.falhas[i];
        if (f.comando != QLatin1String("*") && f.comando.compare(comando, Qt::CaseInsensitive) != 0)
            continue;
        if (f.pular > 0) {
            --f.pular;
            continue;
        }
        // A ready rule behind the one that fired keeps its vezes for a later call.
        if (disparada || f.vezes == 0)
            continue;
        // Copied first, since the rule itself may be removed next.
        disparada = f;
        // Stepping i back keeps the rule that moves into this slot from being skipped.
        if (f.vezes > 0 && --f.vezes == 0)
            estado.falhas.removeAt(i--);
    }
    return disparada;
}

} // namespace simecf
