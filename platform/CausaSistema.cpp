/*
 * Turns an errno value into a Portuguese cause for the operator, and probes a folder to learn why
 * writing there fails. CausaSistema joins the clause picked by Clausula with the system's own
 * text. CausaGravacaoPasta creates, fills, syncs and removes a test file, then hands the error it
 * met, or 0, to CausaSistema. No state is kept between calls, but each probe really touches the
 * disk.
 */
#include "platform/CausaSistema.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plataforma {
namespace {

QString Clausula(int erro)
{
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio; libere espaço nele");
    case EROFS:
        return QStringLiteral("o disco está protegido contra gravação");
    case EPERM:
        return QStringLiteral("o sistema não permite alterar o arquivo ou a pasta (protegidos contra alteração)");
    case EACCES:
        return QStringLiteral("o usuário do programa não tem permissão de acesso ao arquivo ou à pasta");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case EIO:
        return QStringLiteral("o disco falhou ao ler ou gravar; verifique o disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais no sistema");
    default:
        return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

} // namespace

QString CausaSistema(int erro, const QString& etapa)
{
    if (erro == 0)
        return {};
    const QString sistema = QString::fromLocal8Bit(std::strerror(erro));
    // Both values go in with one arg() call, so a percent sign in the step or in the system text
    // is not taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(Clausula(erro),
                                         etapa.isEmpty() ? sistema : etapa + QStringLiteral(": ") + sistema);
}

QString CausaGravacaoPasta(const QString& pasta)
{
    const QByteArray caminho = QFile::encodeName(pasta + QStringLiteral("/.vorpane-teste-gravacao"));
    // O_TRUNC lets a test file left behind by an interrupted run be used again.
    const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return CausaSistema(errno);
    // A few blocks: a disk with inodes left but no room takes the name and refuses the data.
    const QByteArray bloco(16384, '\0');
    // Copied from errno right after the failing call, because close and unlink below may overwrite
    // it. fsync belongs to the test: some file systems report a full or failing disk only when the
    // data is really sent out.
    int erro = 0;
    const ssize_t escritos = ::write(fd, bloco.constData(), size_t(bloco.size()));
    if (escritos < 0)
        erro = errno;
    else if (escritos != bloco.size()) // a short write: the disk ran out of room
        erro = ENOSPC;
    else if (::fsync(fd) != 0)
        erro = errno;
    ::close(fd);
    ::unlink(caminho.constData());
    return CausaSistema(erro);
}

} // namespace plataforma
