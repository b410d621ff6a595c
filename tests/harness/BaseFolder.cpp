/*
 * Points the program's base folder at a temporary one while the object lives, and reads and writes
 * files inside it. Text passes through TextoIni1252 and then WriteBytes, which creates subfolders
 * as needed. Failures throw, so a test cannot go on with a half-made folder.
 */
#include "BaseFolder.h"

#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <stdexcept>

TempBaseFolder::TempBaseFolder() : dir_(QDir::tempPath() + QStringLiteral("/vorpane-base-XXXXXX"))
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary base folder: " + dir_.errorString().toStdString());
    plataforma::DefinePastaBase(dir_.path());
}

TempBaseFolder::~TempBaseFolder()
{
    // Runs before dir_ is destroyed, so the base folder never names a deleted directory.
    plataforma::DefinePastaBase(QString());
}

QString TempBaseFolder::Path() const
{
    return dir_.path();
}

QString TempBaseFolder::Path(const QString& nome) const
{
    return dir_.filePath(nome);
}

QByteArray TextoIni1252(const QString& texto)
{
    QString t = texto;
    // Reduces existing CR LF pairs to LF first; otherwise the last replacement would turn them
    // into CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return plataforma::ParaCp1252(t);
}

void TempBaseFolder::WriteIni(const QString& nome, const QString& texto) const
{
    WriteBytes(nome, TextoIni1252(texto));
}

void TempBaseFolder::WriteBytes(const QString& nome, const QByteArray& bytes) const
{
    const QString caminho = Path(nome);
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString() + ": " + f.errorString().toStdString());
}

QByteArray TempBaseFolder::ReadBytes(const QString& nome) const
{
    QFile f(Path(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + f.fileName().toStdString() + ": " + f.errorString().toStdString());
    return f.readAll();
}
