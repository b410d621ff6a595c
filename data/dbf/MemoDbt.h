#pragma once
// The memo file of a dBase III table: 512-byte blocks, block 0 holding the number of the
// next free block; a text ends with two 0x1A bytes. A changed text never overwrites its old
// blocks (another program may be reading them): it goes to the next free block.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "data/dbf/Arquivo.h"

namespace dbf {

class MemoDbt {
public:
    static constexpr int TamanhoBloco = 512;

    explicit MemoDbt(const QString& caminho);

    const QString& caminho() const { return arquivo_.caminho(); }
    // The bytes of the text at `bloco`, up to its terminator or the end of the file.
    QByteArray Le(qint64 bloco) const;
    // The caller holds the table's header lock, so two writers never take the same block.
    // The text is in place before the header moves past it. Returns its block.
    qint64 Grava(const QByteArray& texto);

public:
    void Sincroniza() { arquivo_.Sincroniza(); }

private:
    Arquivo arquivo_;
};

} // namespace dbf
