/*
 * Reads the files a printer library leaves behind and moves fiscal ones into their final folder.
 * GuardaArquivoFiscal runs its steps in a fixed order, and each helper returns an empty text for
 * success or the reason for failure, so one `falha` variable carries the state and blocks the
 * later steps. Paths from the library go through CaminhoArquivoBiblioteca before they are opened.
 */
#include "devices/kit/ArquivosDriver.h"

#include "core/config/AssinaturaEAD.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cstdio>

QString CaminhoArquivoBiblioteca(const QString& caminhoWindows)
{
    return plataforma::MapeiaCaminho(caminhoWindows.trimmed());
}

std::optional<QStringList> LeArquivoBiblioteca(const QString& arquivo, QString& falha)
{
    const QString caminho = CaminhoArquivoBiblioteca(arquivo);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        falha = QStringLiteral("Não foi possível ler o arquivo ") + caminho + QStringLiteral(": ") + f.errorString();
        return std::nullopt;
    }
    QString texto = plataforma::DeCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one final line break is dropped, so "A\r\nB\r\n" gives two lines and not three, while
    // an empty file still gives a list with one empty line.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

namespace {

TArquivoFiscalGuardado Falha(const QString& texto)
{
    return {false, QString(), texto};
}

// Overwrites the target whole or not at all, so a reader of the folder never sees half a file.
QString Copia(const QString& origem, const QString& destino)
{
    QFile arquivo(origem);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o arquivo ") + origem + QStringLiteral(": ")
               + arquivo.errorString();
    try {
        plataforma::GravaArquivoAtomico(destino, arquivo.readAll());
    } catch (const plataforma::ErroGravacao& e) {
        return QStringLiteral("Não foi possível copiar o arquivo ") + origem + QStringLiteral(" para ") + destino
               + QStringLiteral(": ") + QString::fromStdString(e.what());
    }
    return {};
}

// A file that is already gone counts as deleted, so a companion the library did not write is no
// failure.
QString Apaga(const QString& arquivo)
{
    if (!QFileInfo::exists(arquivo) || QFile::remove(arquivo))
        return {};
    return QStringLiteral("Não foi possível apagar o arquivo ") + arquivo + u'.';
}

// An unsigned file must not wait in the folder as if it were the one to hand over.
QString AssinaCopia(const QString& copia)
{
    try {
        ead::AssinaEAD(copia);
    } catch (const ead::ErroAssinaturaEAD& e) {
        QFile::remove(copia);
        return QStringLiteral("Não foi possível assinar o arquivo ") + copia + QStringLiteral(": ")
               + QString::fromStdString(e.what());
    }
    return {};
}

// rename(2) replaces an existing target in one step.
QString Renomeia(const QString& de, const QString& para)
{
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0)
        return {};
    return QStringLiteral("Não foi possível renomear o arquivo ") + de + QStringLiteral(" para ") + para + u'.';
}

} // namespace

TArquivoFiscalGuardado GuardaArquivoFiscal(const QString& arquivoBiblioteca, const QString& pastaArquivosFiscais,
                                           const TPassosArquivoFiscal& passos)
{
    const QString origem = CaminhoArquivoBiblioteca(arquivoBiblioteca);
    if (!QFileInfo(origem).isFile())
        return Falha(QStringLiteral("Arquivo não encontrado: ") + origem);
    // Signing the source before the copy means the copy carries the signature line too.
    if (passos.assina) {
        try {
            ead::AssinaEAD(origem);
        } catch (const ead::ErroAssinaturaEAD& e) {
            return Falha(QStringLiteral("Não foi possível assinar o arquivo ") + origem + QStringLiteral(": ")
                         + QString::fromStdString(e.what()));
        }
    }
    // With no name given, "RELATORIO2024.TXT" is stored as "ORIO2024.TXT". Sources that share
    // their last 12 characters therefore overwrite one another.
    const QString nome = passos.nome.isEmpty() ? QFileInfo(origem).fileName().right(12) : passos.nome;
    const QString copia = QDir(pastaArquivosFiscais).filePath(nome);
    // A library that already wrote into the folder under such a name: copying it onto itself
    // and deleting the "original" would lose it.
    const bool mesmoArquivo = QFileInfo(origem).canonicalFilePath() == QFileInfo(copia).canonicalFilePath();
    // canonicalFilePath is empty for a copy that does not exist yet, which differs from the
    // existing source, so a first copy is not mistaken for the same file.
    QString falha = mesmoArquivo ? QString() : Copia(origem, copia);
    if (falha.isEmpty() && passos.assinaCopia)
        falha = AssinaCopia(copia);
    // The source goes only after the copy, and its signature when asked for, has succeeded; an
    // earlier failure leaves the library's file in place.
    if (falha.isEmpty() && !mesmoArquivo)
        falha = Apaga(origem);
    // The suffix is added to the full source name, so ".mfd" beside "x.txt" means "x.txt.mfd".
    for (qsizetype i = 0; falha.isEmpty() && i < passos.apagaJunto.size(); ++i)
        falha = Apaga(origem + passos.apagaJunto.at(i));
    const QString final = copia + passos.sufixo;
    // Renaming comes last, so the final name appears only once the earlier steps have all
    // succeeded.
    if (falha.isEmpty() && !passos.sufixo.isEmpty())
        falha = Renomeia(copia, final);
    if (!falha.isEmpty())
        return Falha(falha);
    return {true, final, QString()};
}
