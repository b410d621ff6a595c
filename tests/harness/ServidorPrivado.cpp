#include "harness/ServidorPrivado.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <csignal>

namespace sql::teste {
namespace {

QString Script()
{
    return QStringLiteral(VORPANE_PASTA_FONTES "/scripts/fbserver.sh");
}

QString LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

QString Exportado(const QString& env, const char* nome)
{
    const QRegularExpression linha(QStringLiteral("export %1=(.*)").arg(QLatin1String(nome)));
    return linha.match(env).captured(1).trimmed();
}

} // namespace

ServidorPrivado::ServidorPrivado()
{
    QProcess inicio;
    inicio.setProcessChannelMode(QProcess::MergedChannels);
    inicio.start(QStringLiteral("bash"), {Script(), QStringLiteral("start"), pasta_.path()});
    if (!inicio.waitForFinished(60000) || inicio.exitCode() != 0) {
        falha_ = QStringLiteral("fbserver.sh start failed: ") + QString::fromUtf8(inicio.readAll());
        return;
    }
    const QString env = LeArquivo(pasta_.filePath(QStringLiteral("env")));
    porta_ = Exportado(env, "VORPANE_TEST_FB_PORT");
    dados_ = Exportado(env, "VORPANE_TEST_FB_DATA");
    senha_ = LeArquivo(pasta_.filePath(QStringLiteral("password")));
    pid_ = LeArquivo(pasta_.filePath(QStringLiteral("pid"))).toLongLong();
}

ServidorPrivado::~ServidorPrivado()
{
    if (!Iniciado())
        return;
    Continua();
    QProcess fim;
    fim.start(QStringLiteral("bash"), {Script(), QStringLiteral("stop"), pasta_.path()});
    fim.waitForFinished(30000);
}

ParametrosConexao ServidorPrivado::Parametros(const QString& nome) const
{
    ParametrosConexao p;
    p.usuario = QStringLiteral("SYSDBA");
    p.senha = senha_;
    p.caminho = QStringLiteral("127.0.0.1/%1:%2/%3.fdb").arg(porta_, dados_, nome);
    return p;
}

void ServidorPrivado::Suspende()
{
    ::kill(pid_t(pid_), SIGSTOP);
    suspenso_ = true;
}

void ServidorPrivado::Continua()
{
    if (!suspenso_)
        return;
    ::kill(pid_t(pid_), SIGCONT);
    suspenso_ = false;
}

QStringList ServidorPrivado::Limbo(const ParametrosConexao& p) const
{
    QProcess gfix;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), p.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), p.senha);
    gfix.setProcessEnvironment(ambiente);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-list"), p.caminho});
    if (!gfix.waitForFinished(60000))
        return {QStringLiteral("gfix did not end")};
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(gfix.readAll()).split(u'\n'))
        if (l.contains(QLatin1String("limbo")))
            linhas << l.trimmed();
    return linhas;
}

} // namespace sql::teste
