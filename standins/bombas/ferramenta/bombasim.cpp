// bombasim: the pump-controller test peer as a program of its own, for tests where the
// till and the controller are separate processes.
//   bombasim <database> <script file> [sem-encerrantes]
// The database is a path (embedded) or host/port:path; the user is SYSDBA and the password
// is read from the environment variable ISC_PASSWORD, never from the command line.
#include "standins/bombas/Roteiro.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: bombasim <banco> <roteiro> [sem-encerrantes]\n");
        return 2;
    }
    QFile arquivo(args[2]);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "roteiro ilegível: %s\n", qPrintable(args[2]));
        return 2;
    }
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    sql::ParametrosConexao p;
    p.caminho = args[1];
    p.usuario = QStringLiteral("SYSDBA");
    p.senha = qEnvironmentVariable("ISC_PASSWORD");
    try {
        bombas::Concentrador c(p, !args.contains(QStringLiteral("sem-encerrantes")));
        bombas::RodaRoteiro(c, linhas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bombasim: %s\n", e.what());
        return 1;
    }
    return 0;
}
