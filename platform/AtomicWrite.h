#pragma once
// Files that other programs read are replaced whole or not at all: a reader never sees
// half a file and a failed write leaves the old one as it was.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <stdexcept>

namespace plataforma {

class ErroGravacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Temporary file beside the target, fsync, rename over it, fsync of the folder.
// A symbolic link is followed, so the file it points to is replaced. The old file's
// permissions are kept (`modoNovo` for a new file). Raises ErroGravacao naming the file and the cause.
void GravaArquivoAtomico(const QString& caminho, const QByteArray& dados, unsigned modoNovo = 0644);
// The same for a file that holds a secret: whatever the group and others had is dropped, so
// it never stays readable by all (a new file is 0600).
void GravaArquivoPrivado(const QString& caminho, const QByteArray& dados);

// Raises ErroGravacao naming the file, the step that failed and the system's cause.
[[noreturn]] void FalhaGravacao(const QString& caminho, const char* etapa, int erro);
// The file a write of `caminho` changes: a symbolic link is followed.
QString DestinoGravacao(const QString& caminho);

// A new or renamed file's name is durable only once its folder's entry is on disk too
// (the folder in the local encoding).
void SincronizaPasta(const QByteArray& pasta);

} // namespace plataforma
