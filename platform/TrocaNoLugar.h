#pragma once
// A few bytes of a large file replaced where they stand, at a cost that does not grow with
// the file: the grand total is rewritten after every item, and a settings file of years of
// sections rewritten whole each time made an item cost seconds.
// Durability is the atomic write's: the change is first kept whole in a journal beside the
// file (".<name>.troca", owner-only, with a digest so that a torn record reads as none) and
// forced to disk, then written into the file and forced to disk, then the journal is emptied.
// After a power cut at any moment the file holds the old bytes or the new ones, or a torn
// mix of both that the journal mends at the next read.
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

namespace plataforma {

// Replaces the bytes `antigos` found at `posicao` by `novos` (of the same length); the rest
// of the file is untouched and the file keeps its identity, but loses what the group and
// others could read (it holds a secret). False, and nothing done, when the file has other
// names (hard links, a copy made cheaply): those must keep what they hold, so it is
// replaced whole instead. Raises ErroGravacao naming the file and the cause.
bool TrocaNoLugar(const QString& caminho, qint64 posicao, QByteArrayView antigos, QByteArrayView novos);

// Finishes a change that a cut interrupted: when the journal holds a whole record that still
// belongs to the file (same file, same size, and each byte at its place either the old or
// the new one), the new bytes are written; the journal is then emptied. Nothing when empty.
void RecuperaTroca(const QString& caminho);

// Where the journal of a file is kept (for tests that leave one, as a cut would).
QString DiarioDaTroca(const QString& caminho);

} // namespace plataforma
