/*
 * Replaces a file by writing a complete temporary copy and renaming it over the target. Both
 * public functions go through Grava and differ only in the permissions they allow. Until the
 * rename, a failure removes the temporary file, leaves the target untouched and raises
 * ErroGravacao.
 */
#include "platform/AtomicWrite.h"

#include "platform/CausaSistema.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

void FalhaGravacao(const QString& caminho, const char* etapa, int erro)
{
    // The two-argument arg() fills both places in one pass, so a path containing "%2" is not
    // expanded.
    throw ErroGravacao(QStringLiteral("Não foi possível gravar \"%1\": %2")
                           .arg(caminho, CausaSistema(erro, QString::fromUtf8(etapa)))
                           .toStdString());
}

QString DestinoGravacao(const QString& caminho)
{
    // canonicalFilePath() is empty for a missing file, hence the absolute path for a new one.
    const QFileInfo info(caminho);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

namespace {

void EscreveTudo(int fd, const QByteArray& dados, const QString& caminho)
{
    const char* p = dados.constData();
    qsizetype resta = dados.size();
    while (resta > 0) {
        // write may take only part: if 4096 of 10000 bytes go, the loop continues with the
        // remaining 5904. A signal just repeats the call.
        const ssize_t n = ::write(fd, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            FalhaGravacao(caminho, "write", n < 0 ? errno : EIO);
        p += n;
        resta -= n;
    }
}

} // namespace

void SincronizaPasta(const QByteArray& pasta)
{
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are ignored: in Grava the rename has already happened.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

void Grava(const QString& caminho, const QByteArray& dados, unsigned modoNovo, bool soDono)
{
    const QString destino = DestinoGravacao(caminho);
    const QByteArray alvo = QFile::encodeName(destino);
    const QByteArray pasta = QFile::encodeName(QFileInfo(destino).absolutePath());
    QByteArray modelo = pasta + "/." + QFile::encodeName(QFileInfo(destino).fileName()) + ".XXXXXX";

    // It sits in the target's folder because rename cannot cross file systems. mkostemp writes the
    // final name into modelo, which the unlink and rename use.
    const int fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (fd < 0)
        FalhaGravacao(caminho, "temporário", errno);
    struct stat antigo {};
    mode_t modo = ::stat(alvo.constData(), &antigo) == 0 ? (antigo.st_mode & 07777) : mode_t(modoNovo);
    // Keeps the owner's bits only: 0644 becomes 0600.
    if (soDono)
        modo &= 07700;
    bool fechado = false;
    try {
        EscreveTudo(fd, dados, caminho);
        if (::fchmod(fd, modo) != 0)
            FalhaGravacao(caminho, "fchmod", errno);
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // incomplete contents.
        if (::fsync(fd) != 0)
            FalhaGravacao(caminho, "fsync", errno);
        // Set before close, because a descriptor must not be closed again even when close reports
        // an error.
        fechado = true;
        if (::close(fd) != 0)
            FalhaGravacao(caminho, "close", errno);
    } catch (...) {
        if (!fechado)
            ::close(fd);
        ::unlink(modelo.constData());
        throw;
    }
    if (::rename(modelo.constData(), alvo.constData()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int erro = errno;
        ::unlink(modelo.constData());
        FalhaGravacao(caminho, "rename", erro);
    }
    SincronizaPasta(pasta);
}

} // namespace

void GravaArquivoAtomico(const QString& caminho, const QByteArray& dados, unsigned modoNovo)
{
    Grava(caminho, dados, modoNovo, false);
}

void GravaArquivoPrivado(const QString& caminho, const QByteArray& dados)
{
    Grava(caminho, dados, 0600, true);
}

} // namespace plataforma
