// bombasim: the pump-controller test peer as a program of its own, for tests where the
// till and the controller are separate processes.
//   bombasim <database> <script file> [sem-encerrantes]
// The database is a path (embedded) or host/port:path. The user is VORPANE_TEST_FB_USER
// (SYSDBA when unset) and the password is read from the file that VORPANE_TEST_FB_PASSWORD_FILE
// names, as the test server writes it: never from the command line or the environment.
#include "standins/bombas/Roteiro.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>
#include <stdexcept>

namespace {

QStringList LeRoteiro(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("roteiro ilegível: " + caminho).toStdString());
    return QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
}

// Embedded attachments check no password, so a missing file leaves it empty.
QString LeSenha()
{
    const QString caminho = qEnvironmentVariable("VORPANE_TEST_FB_PASSWORD_FILE");
    if (caminho.isEmpty())
        return {};
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("arquivo de senha ilegível: " + caminho).toStdString());
    return QString::fromLatin1(arquivo.readAll()).trimmed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: bombasim <banco> <roteiro> [sem-encerrantes]\n");
        return 2;
    }
    try {
        const QStringList linhas = LeRoteiro(args[2]);
        sql::ParametrosConexao p;
        p.caminho = args[1];
        p.usuario = qEnvironmentVariable("VORPANE_TEST_FB_USER", QStringLiteral("SYSDBA"));
        p.senha = LeSenha();
        bombas::Concentrador c(p, !args.contains(QStringLiteral("sem-encerrantes")));
        bombas::RodaRoteiro(c, linhas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bombasim: %s\n", e.what());
        return 1;
    }
    return 0;
}
