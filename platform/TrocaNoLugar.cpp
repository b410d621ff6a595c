#include "platform/TrocaNoLugar.h"

#include "platform/AtomicWrite.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {
namespace {

// The journal's first line names the file it belongs to and the place; the old and the new
// bytes follow, then the MD5 of all that in hexadecimal: a record a cut tore reads as none.
struct Diario {
    quint64 dev = 0, ino = 0;
    qint64 tamanho = 0, posicao = 0;
    QByteArray antigos, novos;
};

QByteArray Resumo(QByteArrayView corpo)
{
    return QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex();
}

QByteArray Serializa(const Diario& d)
{
    const QByteArray corpo = "troca " + QByteArray::number(d.dev) + ' ' + QByteArray::number(d.ino) + ' '
                             + QByteArray::number(d.tamanho) + ' ' + QByteArray::number(d.posicao) + ' '
                             + QByteArray::number(d.novos.size()) + '\n' + d.antigos + d.novos;
    return corpo + Resumo(corpo);
}

std::optional<Diario> LeDiario(QByteArray bytes)
{
    constexpr qsizetype kResumo = 32;
    if (bytes.size() < kResumo || Resumo(QByteArrayView(bytes).chopped(kResumo)) != bytes.right(kResumo))
        return std::nullopt;
    bytes.chop(kResumo);
    const qsizetype fim = bytes.indexOf('\n');
    const QList<QByteArray> campos = bytes.left(fim).split(' ');
    if (fim < 0 || campos.size() != 6 || campos[0] != "troca")
        return std::nullopt;
    bool ok[5] = {};
    Diario d{campos[1].toULongLong(&ok[0]),
             campos[2].toULongLong(&ok[1]),
             campos[3].toLongLong(&ok[2]),
             campos[4].toLongLong(&ok[3]),
             {},
             {}};
    const qint64 n = campos[5].toLongLong(&ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || n < 0
        || bytes.size() != fim + 1 + 2 * n)
        return std::nullopt;
    d.antigos = bytes.mid(fim + 1, n);
    d.novos = bytes.mid(fim + 1 + n, n);
    return d;
}

void EscreveEm(int fd, QByteArrayView dados, qint64 posicao, const QString& caminho)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::pwrite(fd, dados.data() + feito, size_t(dados.size() - feito), off_t(posicao + feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            FalhaGravacao(caminho, "write", n < 0 ? errno : EIO);
        feito += n;
    }
    if (::fdatasync(fd) != 0)
        FalhaGravacao(caminho, "fsync", errno);
}

// Every byte at its place is the old one or the new one: the file is the one the journal
// was written for, cut somewhere inside the change.
bool SoAntigosOuNovos(int fd, const Diario& d)
{
    QByteArray lidos(d.novos.size(), '\0');
    if (::pread(fd, lidos.data(), size_t(lidos.size()), off_t(d.posicao)) != lidos.size())
        return false;
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        if (lidos[i] != d.antigos[i] && lidos[i] != d.novos[i])
            return false;
    }
    return true;
}

class DescritorTroca {
public:
    explicit DescritorTroca(const QByteArray& caminho, int criar = 0)
        : fd_(::open(caminho.constData(), O_RDWR | O_CLOEXEC | criar, 0600))
    {
    }
    ~DescritorTroca()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DescritorTroca(const DescritorTroca&) = delete;
    DescritorTroca& operator=(const DescritorTroca&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

QString DiarioDaTroca(const QString& caminho)
{
    const QFileInfo alvo(DestinoGravacao(caminho));
    return alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() + QStringLiteral(".troca");
}

bool TrocaNoLugar(const QString& caminho, qint64 posicao, QByteArrayView antigos, QByteArrayView novos)
{
    Q_ASSERT(antigos.size() == novos.size());
    const DescritorTroca arquivo(QFile::encodeName(DestinoGravacao(caminho)));
    struct stat st {};
    if (arquivo.fd() < 0)
        FalhaGravacao(caminho, "open", errno);
    if (::fstat(arquivo.fd(), &st) != 0)
        FalhaGravacao(caminho, "fstat", errno);
    if (st.st_nlink != 1)
        return false;
    if (posicao < 0 || posicao + novos.size() > st.st_size)
        FalhaGravacao(caminho, "posição", EINVAL);
    if ((st.st_mode & 077) != 0 && ::fchmod(arquivo.fd(), st.st_mode & 07700) != 0)
        FalhaGravacao(caminho, "fchmod", errno);

    const QByteArray diario = QFile::encodeName(DiarioDaTroca(caminho));
    // The journal is kept, empty, between changes: creating it anew each time would cost one
    // more forced write (its folder entry) at every item.
    const bool novo = ::access(diario.constData(), F_OK) != 0;
    const DescritorTroca registro(diario, O_CREAT);
    if (registro.fd() < 0)
        FalhaGravacao(caminho, "journal", errno);
    if (novo)
        SincronizaPasta(QFile::encodeName(QFileInfo(DiarioDaTroca(caminho)).absolutePath()));
    const QByteArray dados = Serializa({quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), posicao,
                                        antigos.toByteArray(), novos.toByteArray()});
    if (::ftruncate(registro.fd(), 0) != 0)
        FalhaGravacao(caminho, "journal", errno);
    EscreveEm(registro.fd(), dados, 0, caminho);
    EscreveEm(arquivo.fd(), novos, posicao, caminho);
    // Once the new bytes are on disk the journal has nothing left to mend; a record that a cut
    // keeps from being emptied is harmless (its new bytes are already in place).
    if (::ftruncate(registro.fd(), 0) != 0)
        FalhaGravacao(caminho, "journal", errno);
    return true;
}

void RecuperaTroca(const QString& caminho)
{
    const QString diario = DiarioDaTroca(caminho);
    QFile f(diario);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || f.size() == 0)
        return;
    const std::optional<Diario> d = LeDiario(f.readAll());
    const DescritorTroca arquivo(QFile::encodeName(DestinoGravacao(caminho)));
    // A file that cannot be written now keeps its journal for a later start.
    if (arquivo.fd() < 0 && errno != ENOENT)
        return;
    struct stat st {};
    if (d && arquivo.fd() >= 0 && ::fstat(arquivo.fd(), &st) == 0 && quint64(st.st_dev) == d->dev
        && quint64(st.st_ino) == d->ino && qint64(st.st_size) == d->tamanho && SoAntigosOuNovos(arquivo.fd(), *d)) {
        try {
            EscreveEm(arquivo.fd(), d->novos, d->posicao, caminho);
        } catch (const ErroGravacao&) {
            return;
        }
    }
    // A record of another file (replaced whole since), of another size, or torn, describes
    // nothing that is on disk now.
    f.resize(0);
}

} // namespace plataforma
