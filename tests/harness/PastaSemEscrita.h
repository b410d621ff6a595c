#pragma once
// A folder the till may not write into, as an operator who is not root finds it. Root
// writes anywhere, so when the tests run as root the calling thread's file-system user
// becomes "nobody" for the guard's life (the kernel then drops root's file capabilities for
// this thread only); the signing key is handed to that user and the folders on the way to
// it made passable, so only the write itself fails. Everything is put back at the end.
#include <QtCore/QList>
#include <QtCore/QString>
#include <utility>

class PastaSemEscrita {
public:
    PastaSemEscrita(const QString& pasta, const QString& chave);
    ~PastaSemEscrita();
    PastaSemEscrita(const PastaSemEscrita&) = delete;
    PastaSemEscrita& operator=(const PastaSemEscrita&) = delete;

private:
    QString pasta_;
    QString chave_;
    unsigned modoPasta_ = 0;
    QList<std::pair<QString, unsigned>> passagens_;
    bool root_ = false;
    unsigned donoChave_ = 0;
    unsigned grupoChave_ = 0;
};
