#pragma once
// A folder whose disk is full, as the till finds it when the disk fills: a small file system
// of its own (tmpfs) mounted over the folder, then filled to the last byte, so every write
// there fails with the system's own "no space left". Freeing the space unmounts it, and the
// folder is the plain folder under it again. Mounting needs root (or the mount right): when it
// is refused, Motivo() says why and the test skips.
#include <QtCore/QString>

class DiscoCheio {
public:
    explicit DiscoCheio(const QString& pasta);
    ~DiscoCheio(); // frees the space when the test did not
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool Cheio() const { return montado_; }
    // Why the folder could not be filled; empty when it is full.
    const QString& Motivo() const { return motivo_; }
    void Libera();

private:
    QString pasta_;
    QString motivo_;
    bool montado_ = false;
};
