#include "DiscoCheio.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Writes until the file system says it has no room left: true only for that answer.
bool Enche(const QString& arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray bloco(4096, 'x');
    int erro = 0;
    for (;;) {
        const ssize_t n = ::write(fd, bloco.constData(), size_t(bloco.size()));
        if (n > 0)
            continue;
        erro = n < 0 ? errno : ENOSPC;
        break;
    }
    ::close(fd);
    // Single bytes fill what a whole block no longer fits in.
    const int resto =
        ::open(QFile::encodeName(arquivo + QStringLiteral(".resto")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (resto >= 0) {
        while (::write(resto, "x", 1) == 1) {
        }
        ::close(resto);
    }
    return erro == ENOSPC;
}

} // namespace

DiscoCheio::DiscoCheio(const QString& pasta) : pasta_(pasta)
{
    QDir().mkpath(pasta_);
    if (::mount("tmpfs", QFile::encodeName(pasta_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755")
        != 0) {
        motivo_ = QStringLiteral("no tmpfs could be mounted on %1: %2")
                      .arg(pasta_, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    montado_ = true;
    if (!Enche(QDir(pasta_).filePath(QStringLiteral(".ocupa")))) {
        motivo_ = QStringLiteral("the tmpfs on %1 did not fill").arg(pasta_);
        Libera();
    }
}

DiscoCheio::~DiscoCheio()
{
    Libera();
}

void DiscoCheio::Libera()
{
    if (!montado_)
        return;
    // Detached: a file still open there (none should be) would otherwise keep it mounted.
    ::umount2(QFile::encodeName(pasta_).constData(), MNT_DETACH);
    montado_ = false;
}
