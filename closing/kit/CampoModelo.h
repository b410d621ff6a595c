#pragma once
// Lists and grids of the closing name their columns by the data module's field names, which
// a model gives as its horizontal header texts (in the case the select returned them).
#include <QtCore/QAbstractItemModel>
#include <QtCore/QString>

// The column whose header is the field, ignoring case; -1 when the model has none.
int ColunaDoCampo(const QAbstractItemModel& modelo, const QString& campo);
// Reads the rest of a model that fetches its rows in pages.
void BuscaTodasAsLinhas(QAbstractItemModel& modelo);
