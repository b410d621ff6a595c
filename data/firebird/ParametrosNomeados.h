#pragma once
// Named parameters (":Name") turned into the positional "?" that Firebird prepares.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sql {

struct SqlPosicional {
    QString texto;                       // the statement with every ":Name" replaced by "?"
    QStringList nomes;                   // upper-case name of each "?", in order
    QHash<QString, QList<int>> posicoes; // upper-case name -> every position it fills
};

// Names are letters, digits, "_" and "$", compared without case; a name may repeat.
// Nothing inside '...' or "..." (dialect-1 text) or a -- or /* */ comment is a name,
// and "::" is left as written.
SqlPosicional ConverteParametrosNomeados(const QString& sql);

// A plain SQL identifier (generator and procedure names, which cannot be bound).
bool Identificador(const QString& nome);

} // namespace sql
