#pragma once
// The order Firebird gives texts of the WIN1252 database, for rows sorted here rather than
// by the engine: byte by byte in the code page, the shorter text padded with blanks, so
// trailing blanks never tell two texts apart.
#include <QtCore/QString>

namespace sql {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int ComparaTextoWin1252(const QString& a, const QString& b);

} // namespace sql
