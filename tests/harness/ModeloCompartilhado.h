#pragma once
// ctest runs each test of a binary as a process of its own, so a template that a binary
// builds "once" would be built again by every test. The store keeps each template beside
// the test binaries, keyed by the binary itself and by the files it is built from: the first
// process builds it under a lock file, the others wait for it and copy it. A binary rebuilt
// or a source file changed gives a new key, and the superseded template is removed.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// The template `nome` (a file or a folder) for this binary and `fontes` (files, or folders
// standing for every file below them, whose path, size and modification time go into the
// key); `constroi` makes it at the path it is given when the store does not hold it yet.
// Never modify what it answers: copy it. Raises std::runtime_error when it cannot be had.
QString ModeloCompartilhado(const QString& nome, const QStringList& fontes,
                            const std::function<void(const QString& destino)>& constroi);

// Copies the folder `de`, every file below it, into `para` (created as needed).
void CopiaPasta(const QString& de, const QString& para);
