/*
 * Takes commands out of the README and runs them through bash, so a test can exercise the
 * documented lines themselves. ComandosDaSecao filters what LinhasDoLeiame finds, and ExecutaLinha
 * swaps the folders in before running a line.
 */
#include "LinhasDoLeiame.h"

#include "harness/Espera.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

namespace e2e {

QStringList LinhasDoLeiame(const QString& titulo)
{
    QFile leiame(QStringLiteral(VORPANE_PASTA_FONTES "/README.md"));
    if (!leiame.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(leiame.readAll());
    // The title has to fill a whole line. An unreadable file or an unknown title both give an
    // empty list.
    const qsizetype inicio = texto.indexOf(u'\n' + titulo + u'\n');
    if (inicio < 0)
        return {};
    const QString nivel = titulo.section(u' ', 0, 0);
    // For a "##" title this matches "#" or "##", so "###" subsections stay inside the section.
    const QRegularExpression proximo(QStringLiteral("\n#{1,%1} ").arg(nivel.size()));
    const qsizetype fim = texto.indexOf(proximo, inicio + 1 + titulo.size());
    QStringList linhas;
    for (const QString& linha : texto.mid(inicio, fim < 0 ? -1 : fim - inicio).split(u'\n'))
        if (linha.startsWith(QLatin1String("    ")) && !linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    return linhas;
}

QStringList ComandosDaSecao(const QString& titulo)
{
    QStringList comandos;
    for (const QString& linha : LinhasDoLeiame(titulo))
        if (linha.startsWith(QLatin1String("bash scripts/")))
            comandos << linha;
    return comandos;
}

int ExecutaLinha(QString linha, const QMap<QString, QString>& pastas, QString& saida)
{
    for (auto i = pastas.cbegin(); i != pastas.cend(); ++i) {
        // The key "loja" matches in "loja/dados" but not in "minha/loja", "$loja" or "loja2".
        const QRegularExpression palavra(
            QStringLiteral("(?<![\\w/$])%1(?=[/\\s\"]|$)").arg(QRegularExpression::escape(i.key())));
        linha.replace(palavra, i.value());
    }
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    ambiente.insert(QStringLiteral("BOMBASIM"), QStringLiteral(VORPANE_PASTA_BIN "/bombasim"));
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(QStringLiteral(VORPANE_PASTA_FONTES));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), linha});
    const bool terminou = p.waitForFinished(kLimiteProgramaMs);
    saida = linha + u'\n' + QString::fromUtf8(p.readAll());
    // A timeout or a crash gives -1, apart from the script's own exit codes.
    return terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace e2e
