#include "platform/BaseFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>

namespace plataforma {
namespace {

QMutex mutexBase;
QString pastaDefinida;

QString PastaDoExecutavel()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString SemBarraFinal(QString pasta)
{
    while (pasta.size() > 1 && pasta.endsWith(u'/'))
        pasta.chop(1);
    return pasta;
}

bool EhLetraDeUnidade(const QString& c, qsizetype pos)
{
    return c.size() > pos + 1 && c.at(pos + 1) == u':' && c.at(pos).isLetter() && c.at(pos).unicode() < 128;
}

// "host:path" (or "host/port:path") names a database on a Firebird server, not a file here;
// a single letter before the colon is a drive instead.
bool EhCaminhoFirebird(const QString& c)
{
    const qsizetype doisPontos = c.indexOf(u':');
    if (doisPontos < 2)
        return false;
    return !c.startsWith(u'/') && !c.startsWith(u'\\');
}

// The one entry of `pasta` whose name matches `nome` ignoring case; empty when none or several.
QString EntradaSemCaixa(const QString& pasta, const QString& nome)
{
    const QStringList entradas =
        QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString achada;
    for (const QString& e : entradas) {
        if (e.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        if (!achada.isEmpty())
            return {};
        achada = e;
    }
    return achada;
}

// Windows names ignore case; each component missing as written takes the single entry that
// matches it ignoring case, so settings written for Windows still find their files.
QString AjustaCaixa(const QString& raiz, const QString& resto)
{
    QString atual = raiz;
    const QStringList partes = resto.split(u'/', Qt::SkipEmptyParts);
    bool existe = true;
    for (const QString& parte : partes) {
        QString nome = parte;
        if (existe && !QFileInfo::exists(atual + u'/' + nome)) {
            const QString achada = EntradaSemCaixa(atual, nome);
            if (achada.isEmpty())
                existe = false;
            else
                nome = achada;
        }
        atual = (atual == u"/" ? QString() : atual) + u'/' + nome;
    }
    if (resto.endsWith(u'/') && !partes.isEmpty())
        atual += u'/';
    return atual;
}

} // namespace

QString PastaBase()
{
    {
        QMutexLocker trava(&mutexBase);
        if (!pastaDefinida.isEmpty())
            return pastaDefinida;
    }
    const QString home = qEnvironmentVariable("VORPANE_HOME");
    return SemBarraFinal(home.isEmpty() ? PastaDoExecutavel() : home);
}

void DefinePastaBase(const QString& pasta)
{
    QMutexLocker trava(&mutexBase);
    pastaDefinida = SemBarraFinal(pasta);
}

QString CaminhoBase(const QString& nomeArquivo)
{
    return PastaBase() + u'/' + nomeArquivo;
}

QString MapeiaCaminho(const QString& caminhoWindows)
{
    if (caminhoWindows.isEmpty() || EhCaminhoFirebird(caminhoWindows))
        return caminhoWindows;
    QString c = caminhoWindows;
    c.replace(u'\\', u'/');
    const QString base = PastaBase();
    if (c.startsWith(u"//"))
        return AjustaCaixa(base, QStringLiteral("drives/") + c.mid(2));
    if (EhLetraDeUnidade(c, 0))
        return AjustaCaixa(base, QStringLiteral("drives/") + c.at(0).toLower() + u'/' + c.mid(2));
    if (c.startsWith(u'/'))
        return AjustaCaixa(QStringLiteral("/"), c);
    return AjustaCaixa(base, c);
}

} // namespace plataforma
