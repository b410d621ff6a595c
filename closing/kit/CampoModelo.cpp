/*
 * Finds columns by header text, the first match winning, and loads paged models completely, using
 * only the QAbstractItemModel interface.
 */
#include "closing/kit/CampoModelo.h"

int ColunaDoCampo(const QAbstractItemModel& modelo, const QString& campo)
{
    for (int c = 0; c < modelo.columnCount(); ++c)
        if (modelo.headerData(c, Qt::Horizontal).toString().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void BuscaTodasAsLinhas(QAbstractItemModel& modelo)
{
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
}
