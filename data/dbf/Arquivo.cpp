/*
 * Reads and writes a file at explicit offsets through one descriptor, so no call depends on where
 * the last one stopped. A failed open, read, write, flush or truncation raises ErroTabela with the
 * path and the system's reason. Grava does not flush: a caller that needs the data on the disk
 * calls Sincroniza afterwards.
 */
#include "data/dbf/Arquivo.h"

#include "data/dbf/ErroTabela.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {
namespace {

ObservadorGravacao observador = nullptr;

// Reads errno, so it has to run before another system call can change it.
QString Motivo()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Arquivo::Arquivo(const QString& caminho, bool cria) : caminho_(caminho)
{
    // If this fails the constructor raises and the destructor does not run, so close never gets
    // the negative descriptor.
    fd_ = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CLOEXEC | (cria ? O_CREAT : 0), 0644);
    if (fd_ < 0)
        throw ErroTabela(QStringLiteral("Não consegui abrir %1: %2").arg(caminho, Motivo()));
}

Arquivo::~Arquivo()
{
    ::close(fd_);
}

qint64 Arquivo::Tamanho() const
{
    struct stat st;
    if (fstat(fd_, &st) != 0)
        throw ErroTabela(QStringLiteral("Não consegui ler o tamanho de %1: %2").arg(caminho_, Motivo()));
    return st.st_size;
}

QByteArray Arquivo::LeAte(qint64 posicao, qint64 tamanho) const
{
    QByteArray dados(tamanho, '\0');
    qint64 lidos = 0;
    // pread may give less than asked, so the loop goes on until the file ends. In a 100-byte file
    // LeAte(90, 32) gets 10 bytes, then 0, and the 32-byte buffer is cut to 10.
    while (lidos < tamanho) {
        const ssize_t n = ::pread(fd_, dados.data() + lidos, size_t(tamanho - lidos), off_t(posicao + lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ErroTabela(QStringLiteral("Erro ao ler %1: %2").arg(caminho_, Motivo()));
        if (n == 0)
            break;
        lidos += n;
    }
    dados.truncate(lidos);
    return dados;
}

QByteArray Arquivo::Le(qint64 posicao, qint64 tamanho) const
{
    QByteArray dados = LeAte(posicao, tamanho);
    if (dados.size() != tamanho)
        throw ErroTabela(QStringLiteral("Arquivo %1 termina antes da posição %2").arg(caminho_).arg(posicao + tamanho));
    return dados;
}

void Arquivo::Grava(qint64 posicao, const QByteArray& dados)
{
    qint64 gravados = 0;
    while (gravados < dados.size()) {
        const ssize_t n =
            ::pwrite(fd_, dados.constData() + gravados, size_t(dados.size() - gravados), off_t(posicao + gravados));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ErroTabela(QStringLiteral("Erro ao gravar %1: %2").arg(caminho_, Motivo()));
        gravados += n;
    }
    // Runs once per call, after the last byte, not after each partial pwrite; a write that raises
    // never gets here.
    if (observador)
        observador();
}

void DefineObservadorGravacao(ObservadorGravacao o)
{
    observador = o;
}

void Arquivo::Sincroniza()
{
    if (::fdatasync(fd_) != 0)
        throw ErroTabela(QStringLiteral("Erro ao descarregar %1 no disco: %2").arg(caminho_, Motivo()));
}

void Arquivo::Trunca(qint64 tamanho)
{
    if (::ftruncate(fd_, off_t(tamanho)) != 0)
        throw ErroTabela(QStringLiteral("Erro ao truncar %1: %2").arg(caminho_, Motivo()));
}

void SincronizaPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw ErroTabela(QStringLiteral("Não consegui abrir a pasta %1: %2").arg(pasta, Motivo()));
    const int r = ::fsync(fd);
    // Taken before close, which may change errno.
    const QString motivo = r != 0 ? Motivo() : QString();
    ::close(fd);
    if (r != 0)
        throw ErroTabela(QStringLiteral("Erro ao descarregar a pasta %1 no disco: %2").arg(pasta, motivo));
}

QString ArquivoIrmao(const QString& caminho, const QString& extensao)
{
    const QFileInfo info(caminho);
    // Only the last extension is replaced and extensao brings its own dot: vendas.2.dbf with .ntx
    // looks for vendas.2.ntx.
    const QString procurado = info.completeBaseName() + extensao;
    const QStringList nomes = info.dir().entryList(QDir::Files);
    for (const QString& nome : nomes) {
        if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(nome);
    }
    return {};
}

} // namespace dbf
