#pragma once
// A note taken before every item must be durable before the item goes on, and a file
// replaced atomically costs two syncs, a rename and the folder's sync each time. Here each
// note is one line appended and synced once (fdatasync), and only the last whole line
// counts, so a line carries all the reader needs. A line a crash cut has no end of line:
// readers skip it and the next line starts on a line of its own.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace plataforma {

// The last line that ends in '\n', without it; nothing when the file is missing or has no
// whole line near its end (lines are short). Raises ErroGravacao when the file cannot be read.
std::optional<QByteArray> UltimaLinhaInteira(const QString& caminho);

// Appends linha (no '\n' in it) and syncs the file before it returns; a new file readable by
// its owner only, with its folder synced too. When the file would pass limite bytes it is
// replaced atomically by that line alone, which keeps reads and the file small.
// Raises ErroGravacao naming the file and the cause.
void AnexaLinhaSincronizada(const QString& caminho, const QByteArray& linha, qint64 limite);

} // namespace plataforma
