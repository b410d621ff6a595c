/*
 * Builds the paths of the TEF file exchange and wraps the file operations done on them. A manager
 * number picks a request and response folder pair, and the path functions join fixed file names to
 * that pair or to the base folder. The operations keep no state between calls: a write that throws
 * or a file that will not open comes back as a plain result for the caller to test.
 */
#include "services/ArquivosTefDiscado.h"

#include "core/config/LogPassos.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>

namespace tefdiscado {

namespace {

// Request, response and staging copy share this name; only the folder tells them apart.
const QString kIntpos = QStringLiteral("INTPOS.001");

} // namespace

std::optional<TPastasGerenciador> PastasGerenciador(int bandeira)
{
    static const char* const raizes[] = {"C:\\TEF_DIAL\\", "C:\\TEF_DISC\\", "C:\\HIPERTEF\\"};
    // Checked before the table is indexed: manager 3 reads entry 2, the last one.
    if (bandeira < 1 || bandeira > 3)
        return std::nullopt;
    const QString raiz = QString::fromLatin1(raizes[bandeira - 1]);
    return TPastasGerenciador{plataforma::MapeiaCaminho(raiz + QStringLiteral("REQ")),
                              plataforma::MapeiaCaminho(raiz + QStringLiteral("RESP"))};
}

QString PastaHiperLink()
{
    return plataforma::MapeiaCaminho(QStringLiteral("C:\\HiperTEF\\HiperLink\\1\\Req"));
}

QString ArquivoRequisicao(const TPastasGerenciador& p)
{
    return p.requisicao + u'/' + kIntpos;
}

QString ArquivoStatus(const TPastasGerenciador& p)
{
    return p.resposta + QStringLiteral("/INTPOS.STS");
}

QString ArquivoResposta(const TPastasGerenciador& p)
{
    return p.resposta + u'/' + kIntpos;
}

QString ArquivoPreparacao()
{
    return plataforma::CaminhoBase(kIntpos);
}

QString Marcador()
{
    return plataforma::CaminhoBase(QStringLiteral("TEF_ZUV.TXT"));
}

QString ArquivoBackup(int bandeira)
{
    return plataforma::CaminhoBase(QStringLiteral("BKPTEF/INTPOS_BACKUP.%1").arg(bandeira));
}

bool Existe(const QString& caminho)
{
    return QFileInfo::exists(caminho);
}

void Apaga(const QString& caminho)
{
    if (!Existe(caminho))
        return;
    // The outcome goes only to the log, so a caller that needs the file gone has to ask Existe
    // afterwards.
    const int resultado = std::remove(QFile::encodeName(caminho).constData());
    EscreveLog(QStringLiteral("Retorno da função Delete File = %1").arg(resultado == 0 ? 0 : errno));
}

bool GravaAtomico(const QString& caminho, const QByteArray& dados)
{
    try {
        plataforma::GravaArquivoAtomico(caminho, dados);
        return true;
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Falha ao gravar ") + caminho + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
}

std::optional<QByteArray> LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, distinct from the nullopt of one that cannot be opened.
    return f.readAll();
}

} // namespace tefdiscado
