#pragma once
// Reading a column of the cursor's current row as the back office writes it: texts, numbers
// and "S"/"N" flags. Amounts the rooms count in cents go back to the tables in reais.
#include "data/dbf/CursorDbf.h"

#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

inline QString Texto(const dbf::CursorDbf& c, const QString& coluna)
{
    return c.Valor(coluna).toString();
}

inline QString Texto(const dbf::CursorDbf& c, const char* coluna)
{
    return Texto(c, QLatin1String(coluna));
}

inline double Numero(const dbf::CursorDbf& c, const QString& coluna)
{
    return c.Valor(coluna).toDouble();
}

inline double Numero(const dbf::CursorDbf& c, const char* coluna)
{
    return Numero(c, QLatin1String(coluna));
}

inline bool Sim(const dbf::CursorDbf& c, const char* coluna)
{
    return Texto(c, coluna) == u"S";
}

inline double Reais(qint64 centavos)
{
    return double(centavos) / 100;
}
