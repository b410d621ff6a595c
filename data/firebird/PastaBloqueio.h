#pragma once
// The folder where the embedded engine keeps its lock files: FIREBIRD_LOCK, else the engine's
// own default. The engine maps those files into memory, sparse, and the disk gives a page
// only when the engine first touches it; a disk that has no page left then ends the process
// with a bus error, with no message. So the till checks their room before each statement of
// an embedded database, and names it when an attach fails.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <optional>

namespace sql {

QString PastaBloqueio();

// One growth of the lock table, beyond the pages its files already span.
constexpr qint64 kCrescimentoBloqueio = 1024 * 1024;

// Why the folder cannot give the lock files the room they may take (`necessarios` bytes,
// `livres` free), in Portuguese; empty when it can or the room is unknown.
QString CausaEspacoBloqueio(const QString& pasta, std::optional<qint64> livres, qint64 necessarios);
// The same, for the folder in use now: its files' pages not yet on disk plus one growth.
QString FaltaEspacoBloqueio();
// The same, cheap enough for every statement: the disk's free room is asked each time, the
// files' pages not yet on disk only every few seconds (the engine grows them a step at a time).
QString FaltaEspacoBloqueioAntesDoComando();

} // namespace sql
