/*
 * Builds an expensive test template once and hands its path to each process that asks for the same
 * key. The lookup goes from a plain existence check to a lock, a second check, a cleanup and then
 * the build. The build happens under a temporary name and is renamed only when complete, so
 * existence under the final name means finished. CopiaPasta gives a test its own writable copy of
 * a folder template.
 */
#include "ModeloCompartilhado.h"

#include "Espera.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Building a template on a loaded machine takes seconds to minutes; the wait for another
// process's build outlasts the limit the builder itself gives the program it runs.
constexpr int kEsperaConstrucaoMs = kLimiteProgramaMs + kLimiteEsperaMs;

[[noreturn]] void Falha(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

void AcrescentaArquivo(QCryptographicHash& chave, const QFileInfo& f)
{
    chave.addData(f.absoluteFilePath().toUtf8());
    chave.addData(QByteArray::number(f.size()));
    chave.addData(QByteArray::number(f.lastModified().toMSecsSinceEpoch()));
}

QString Chave(const QStringList& fontes)
{
    QCryptographicHash chave(QCryptographicHash::Sha256);
    AcrescentaArquivo(chave, QFileInfo(QCoreApplication::applicationFilePath()));
    for (const QString& fonte : fontes) {
        // The source's own name is hashed too, so a folder with no files still affects the key.
        chave.addData(fonte.toUtf8());
        QStringList arquivos;
        if (QFileInfo(fonte).isDir()) {
            QDirIterator it(fonte, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                arquivos << it.next();
            // Directory iteration has no guaranteed order; unsorted, the same files could hash to
            // different keys.
            std::sort(arquivos.begin(), arquivos.end());
        } else {
            arquivos << fonte;
        }
        for (const QString& a : arquivos)
            AcrescentaArquivo(chave, QFileInfo(a));
    }
    // Sixteen hex digits keep 64 bits of the digest, enough for a short file name.
    return QString::fromLatin1(chave.result().toHex().left(16));
}

void Remove(const QString& caminho)
{
    if (QFileInfo(caminho).isDir())
        QDir(caminho).removeRecursively();
    else
        QFile::remove(caminho);
}

// What the binary built for `prefixo` under an older key, and builds left half-done.
void RemoveSuperados(const QDir& loja, const QString& prefixo, const QString& atual)
{
    // Runs with the lock held, so a name ending in .obra is an abandoned build. It differs from
    // the final name and is removed, while the lock file itself is spared.
    for (const QString& n : loja.entryList({prefixo + u'*'}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (n != atual && !n.contains(QLatin1String(".lock")))
            Remove(loja.filePath(n));
    }
}

} // namespace

QString ModeloCompartilhado(const QString& nome, const QStringList& fontes,
                            const std::function<void(const QString& destino)>& constroi)
{
    const QDir loja(QCoreApplication::applicationDirPath() + QStringLiteral("/modelos"));
    if (!QDir().mkpath(loja.path()))
        Falha(QStringLiteral("cannot create the template store %1").arg(loja.path()));
    const QString prefixo = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + u'-' + nome + u'-';
    const QString final = prefixo + Chave(fontes);
    const QString caminho = loja.filePath(final);
    if (QFileInfo::exists(caminho)) // only a finished build is renamed to its key
        return caminho;
    QLockFile trava(loja.filePath(prefixo + QStringLiteral("construcao.lock")));
    trava.setStaleLockTime(0); // stale only when its process is gone, however long a build takes
    if (!trava.tryLock(kEsperaConstrucaoMs))
        Falha(QStringLiteral("the template %1 was not built within %2 ms").arg(caminho).arg(kEsperaConstrucaoMs));
    // Another process may have finished this template while this one waited for the lock; without
    // a second look it would be built twice.
    if (QFileInfo::exists(caminho))
        return caminho;
    RemoveSuperados(loja, prefixo, final);
    const QString obra = caminho + QStringLiteral(".obra");
    constroi(obra);
    // If the builder throws or the process dies before this rename, only the .obra name remains,
    // and the next build clears it.
    if (!QFileInfo::exists(obra) || !QDir().rename(obra, caminho))
        Falha(QStringLiteral("the template %1 was not built").arg(caminho));
    return caminho;
}

void CopiaPasta(const QString& de, const QString& para)
{
    const QDir origem(de);
    // Only files are listed, so empty subfolders are not reproduced.
    QDirIterator it(de, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The path below the source is kept: de/sub/x goes to para/sub/x.
        const QString destino = QDir(para).filePath(origem.relativeFilePath(arquivo));
        // QFile::copy does not overwrite, so a file already present in the destination raises the
        // error.
        if (!QDir().mkpath(QFileInfo(destino).path()) || !QFile::copy(arquivo, destino))
            Falha(QStringLiteral("cannot copy %1 to %2").arg(arquivo, destino));
    }
}
