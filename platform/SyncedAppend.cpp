/*
 * Keeps a file of short lines in which the last complete line is the one that counts.
 * AnexaLinhaSincronizada writes at the size it measured on opening, syncs, and cuts the file back
 * to that size if either step fails, so it expects no other writer at the same time.
 * UltimaLinhaInteira reads just the tail of the file, which keeps its cost the same however long
 * the file is. Failed system calls mostly go through Falha, which takes errno at once, before
 * another call can change it.
 */
#include "platform/SyncedAppend.h"

#include "platform/AtomicWrite.h"
#include "platform/CausaSistema.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plataforma {
namespace {

// Lines are a few dozen bytes: the last whole one is within the file's last block.
constexpr qint64 kCauda = 4096;

[[noreturn]] void Falha(const QString& caminho, const char* etapa, int erro)
{
    throw ErroGravacao(QStringLiteral("Não foi possível gravar \"%1\": %2")
                           .arg(caminho, CausaSistema(erro, QString::fromLatin1(etapa)))
                           .toStdString());
}

class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }
    // A close that fails may have lost written data: the caller must hear of it.
    bool Fecha() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    // Is -1 after Fecha, so the destructor does not close the same number again, which might by
    // then belong to another file.
    int fd_;
};

qint64 Tamanho(int fd, const QString& caminho)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Falha(caminho, "fstat", errno);
    return st.st_size;
}

// Up to n bytes ending at the file's end.
QByteArray LeCauda(int fd, qint64 tamanho, qint64 n, const QString& caminho)
{
    // For 10000 bytes and n = 4096 the read starts at 5904; a file shorter than n is read from 0.
    const qint64 inicio = std::max<qint64>(0, tamanho - n);
    QByteArray bytes(tamanho - inicio, Qt::Uninitialized);
    qsizetype lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t r = ::pread(fd, bytes.data() + lidos, size_t(bytes.size() - lidos), inicio + lidos);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            Falha(caminho, "read", errno);
        // The file became shorter after it was measured; the truncate below drops the bytes that
        // were never filled.
        if (r == 0)
            break;
        lidos += r;
    }
    bytes.truncate(lidos);
    return bytes;
}

void EscreveEm(int fd, const QByteArray& dados, qint64 posicao, const QString& caminho)
{
    qsizetype escritos = 0;
    while (escritos < dados.size()) {
        const ssize_t n =
            ::pwrite(fd, dados.constData() + escritos, size_t(dados.size() - escritos), posicao + escritos);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would repeat for ever, so it is reported as EIO.
        if (n <= 0)
            Falha(caminho, "write", n < 0 ? errno : EIO);
        escritos += n;
    }
}

} // namespace

std::optional<QByteArray> UltimaLinhaInteira(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return std::nullopt;
    if (fd < 0)
        Falha(caminho, "open", errno);
    Descritor arquivo(fd);
    const qint64 tamanho = Tamanho(fd, caminho);
    const QByteArray cauda = LeCauda(fd, tamanho, kCauda, caminho);
    const qsizetype fim = cauda.lastIndexOf('\n');
    if (fim < 0)
        return std::nullopt;
    // In "a\nbc\nde" fim is 4 and inicio is 2, which gives "bc" and skips the unfinished "de".
    // With no earlier line end, -1 + 1 gives 0.
    const qsizetype inicio = cauda.first(fim).lastIndexOf('\n') + 1;
    // A line that may begin before the bytes read is not taken for a whole one.
    if (inicio == 0 && cauda.size() < tamanho)
        return std::nullopt;
    return cauda.mid(inicio, fim - inicio);
}

void AnexaLinhaSincronizada(const QString& caminho, const QByteArray& linha, qint64 limite)
{
    // A line end inside linha would make readers take its last part for the whole note.
    if (linha.contains('\n'))
        throw ErroGravacao(QStringLiteral("Linha com quebra para \"%1\"").arg(caminho).toStdString());
    const QByteArray local = QFile::encodeName(caminho);
    bool criado = false;
    int fd = ::open(local.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL makes success mean that this call created the file, which decides whether the
        // folder needs a sync at the end.
        fd = ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        criado = fd >= 0;
    }
    if (fd < 0)
        Falha(caminho, "open", errno);
    Descritor arquivo(fd);
    const qint64 tamanho = Tamanho(fd, caminho);
    QByteArray dados;
    // After an unfinished "ab", the note "cd" is written as "\ncd\n", so the two do not join.
    if (tamanho > 0 && LeCauda(fd, tamanho, 1, caminho) != "\n")
        dados += '\n';
    dados += linha;
    dados += '\n';
    // The added line ends count: 95 bytes plus a 4-byte note and its '\n' make 100, which a limit
    // of 100 still accepts.
    if (tamanho + dados.size() > limite) {
        arquivo.Fecha();
        GravaArquivoAtomico(caminho, linha + '\n', 0600);
        return;
    }
    try {
        EscreveEm(fd, dados, tamanho, caminho);
        if (::fdatasync(fd) != 0)
            Falha(caminho, "fdatasync", errno);
    } catch (const ErroGravacao&) {
        // A line that may not be on disk must not be read back as if it were.
        [[maybe_unused]] const int ignorado = ::ftruncate(fd, tamanho);
        throw;
    }
    if (!arquivo.Fecha())
        Falha(caminho, "close", errno);
    // Syncing the file does not secure its name in the folder; without this a crash could lose a
    // new file whole.
    if (criado)
        SincronizaPasta(QFile::encodeName(QFileInfo(caminho).absolutePath()));
}

} // namespace plataforma
