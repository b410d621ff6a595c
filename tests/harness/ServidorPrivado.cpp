#include "harness/ServidorPrivado.h"

#include "harness/Espera.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

// The server takes an attachment: its services manager answers SYSDBA with the folder's
// password. A port that answers is not enough: a killed server's last threads can still
// hold the old listening socket while the new process fails to bind it, and a server that
// listens may still refuse the attachment that follows. The password goes through the
// environment, never the command line.
bool Atende(const QString& porta, const QString& senha)
{
    QProcess svc;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), senha);
    svc.setProcessEnvironment(ambiente);
    svc.setProcessChannelMode(QProcess::MergedChannels);
    svc.start(QStringLiteral("fbsvcmgr"),
              {QStringLiteral("127.0.0.1/%1:service_mgr").arg(porta), QStringLiteral("info_server_version")});
    if (!svc.waitForFinished(kLimiteEsperaMs)) {
        svc.kill();
        svc.waitForFinished();
        return false;
    }
    return svc.exitStatus() == QProcess::NormalExit && svc.exitCode() == 0 && svc.readAll().contains("Server version");
}

// A killed process is gone once none of its threads runs. Its first thread turns zombie as
// soon as it is killed, while the others may still be finishing a disk write; those hold the
// listening socket and the database files until the last of them ends. A zombie no one
// reaped yet holds neither.
bool Vivo(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    const QDir tarefas(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile stat(tarefas.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray linha = stat.readAll();
        const qsizetype fim = linha.lastIndexOf(')');
        const QByteArray estado = fim < 0 ? QByteArray() : linha.mid(fim + 2, 1);
        if (estado != "Z" && estado != "X")
            return true;
    }
    return false;
}

} // namespace

ServidorPrivado::ServidorPrivado()
{
    QProcess inicio;
    inicio.setProcessChannelMode(QProcess::MergedChannels);
    inicio.start(QStringLiteral("bash"), {Script(), QStringLiteral("start"), pasta_.path()});
    if (!inicio.waitForFinished(kLimiteProgramaMs) || inicio.exitCode() != 0) {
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
    fim.waitForFinished(kLimiteEsperaMs);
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

void ServidorPrivado::Derruba()
{
    Mata(pid_);
    suspenso_ = false;
}

bool ServidorPrivado::Religa()
{
    pid_ = ReligaEm(pasta_.path());
    return pid_ > 0;
}

qint64 ServidorPrivado::PidEm(const QString& pasta)
{
    return LeArquivo(pasta + QStringLiteral("/pid")).toLongLong();
}

// A killed server in the middle of a disk write ends when the write does, which a loaded
// machine can stretch past any short wait; starting the next one while it still holds the
// port or the files would fail the test.
void ServidorPrivado::Mata(qint64 pid)
{
    ::kill(pid_t(pid), SIGKILL);
    AguardaCondicao([pid] {
        ::waitpid(pid_t(pid), nullptr, WNOHANG);
        return !Vivo(pid);
    });
}

// As the script starts it; its pid file follows, so that the script's stop ends this one.
qint64 ServidorPrivado::ReligaEm(const QString& pasta)
{
    const QString raiz = pasta + QStringLiteral("/root");
    const QString porta = Exportado(LeArquivo(pasta + QStringLiteral("/env")), "VORPANE_TEST_FB_PORT");
    QProcess servidor;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), raiz + QStringLiteral("/lock"));
    servidor.setProcessEnvironment(ambiente);
    servidor.setProgram(QStringLiteral("setsid"));
    servidor.setArguments({QStringLiteral("/usr/sbin/firebird")});
    servidor.setStandardOutputFile(pasta + QStringLiteral("/server2.out"), QIODevice::Append);
    servidor.setStandardErrorFile(pasta + QStringLiteral("/server2.out"), QIODevice::Append);
    qint64 pid = 0;
    if (!servidor.startDetached(&pid))
        return 0;
    QFile arquivo(pasta + QStringLiteral("/pid"));
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(QByteArray::number(pid));
    const QString senha = LeArquivo(pasta + QStringLiteral("/password"));
    // A server that cannot start (its port or files still held) ends: stop waiting then.
    return AguardaCondicao([&] { return !Vivo(pid) || Atende(porta, senha); }) && Vivo(pid) ? pid : 0;
}

bool ServidorPrivado::Gfix(const ParametrosConexao& p, const QStringList& argumentos, QString& saida)
{
    QProcess gfix;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), p.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), p.senha);
    gfix.setProcessEnvironment(ambiente);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), argumentos + QStringList{p.caminho});
    if (!gfix.waitForFinished(120000)) {
        saida = QStringLiteral("gfix did not end");
        return false;
    }
    saida = QString::fromUtf8(gfix.readAll());
    return gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0;
}

QStringList ServidorPrivado::Limbo(const ParametrosConexao& p)
{
    QString saida;
    if (!Gfix(p, {QStringLiteral("-list")}, saida) && saida == QLatin1String("gfix did not end"))
        return {saida};
    QStringList linhas;
    for (const QString& l : saida.split(u'\n'))
        if (l.contains(QLatin1String("limbo")))
            linhas << l.trimmed();
    return linhas;
}

} // namespace sql::teste
