/*
 * Finds the DAV files in the import folder and picks one of them. SelecionaArquivoDAV takes the
 * folder from the settings, ListaArquivos keeps the entries that pass ArquivoValido, and the
 * choice is then either the first name or the one the caller's function answers. Nothing is kept
 * between calls, so the folder and the header lines are read again each time.
 */
#include "fiscal/ListaArquivosDAV.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "fiscal/RegistrosDAV.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

QString PastaArquivosDAV()
{
    return plataforma::MapeiaCaminho(ParamsEcf()->Importacao.PATHDOCAUXVENDA);
}

bool ArquivoValido(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most 4096 bytes and judges just the first line, so a long file is not loaded to be
    // listed.
    const QStringList linhas = dav::LinhasArquivo(f.readLine(4096));
    return !linhas.isEmpty() && dav::CabecalhoValido(linhas.first());
}

QList<TArquivoDAV> ListaArquivos(const QString& pasta)
{
    QList<TArquivoDAV> arquivos;
    const QDir dir(pasta);
    if (pasta.isEmpty() || !dir.exists())
        return arquivos;
    // QDir matches names without regard to case unless told otherwise, so "venda.TXT" is found
    // too, and is listed as "VENDA".
    const QFileInfoList achados =
        dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : achados)
        if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0
            && ArquivoValido(info.absoluteFilePath()))
            arquivos.append({info.fileName().chopped(4).toUpper(), info.absoluteFilePath()});
    // The folder was sorted by real names, which upper-casing can reorder. Files with equal shown
    // names, such as "a.txt" and "A.TXT", keep the folder's order.
    std::stable_sort(arquivos.begin(), arquivos.end(),
                     [](const TArquivoDAV& a, const TArquivoDAV& b) { return a.nome < b.nome; });
    return arquivos;
}

QString SelecionaArquivoDAV(bool automatico, const QStringList& ignorados,
                            const std::function<int(const QString&, const QStringList&)>& escolhe)
{
    const QString pasta = PastaArquivosDAV();
    QList<TArquivoDAV> arquivos = ListaArquivos(pasta);
    // Ignored files are matched by full path in exact case, not by the shown name.
    arquivos.removeIf([&](const TArquivoDAV& a) { return ignorados.contains(a.caminho); });
    if (arquivos.isEmpty()) {
        if (!automatico)
            MostraMensagem(QStringLiteral("Nenhum arquivo DAV encontrado na Pasta !!!"), mtInformacao);
        return QString();
    }
    if (automatico)
        return arquivos.first().caminho;
    QStringList nomes;
    for (const TArquivoDAV& a : arquivos)
        nomes << a.nome;
    // The answer is an index into nomes, which runs parallel to arquivos, so neither may be
    // reordered in between. Without a function, or with an index out of range, the result is
    // empty.
    const int escolhido = escolhe ? escolhe(pasta, nomes) : -1;
    return escolhido >= 0 && escolhido < arquivos.size() ? arquivos.at(escolhido).caminho : QString();
}
