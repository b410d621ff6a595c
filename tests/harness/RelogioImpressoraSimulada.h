#pragma once
// The simulated printer's clock as its state file holds it, for a test whose till clock runs
// with the printer's (FixedClock::Segue) while the printer takes its time over each command
// (RelogioEcf::segundosPorComando). The file is replaced whole at each write, so it is read
// without the printer's lock.
#include "standins/simecf/EstadoJson.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <functional>

inline std::function<QDateTime()> RelogioImpressoraSimulada(const QString& caminho)
{
    return [caminho] {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QDateTime();
        return simecf::AgoraEcf(simecf::EstadoDeJson(f.readAll()).relogio);
    };
}
