#pragma once
// A switch of the parameter tables is on only when it holds exactly "S".
#include <QtCore/QString>

inline bool Sim(const QString& valor)
{
    return valor == QLatin1String("S");
}
