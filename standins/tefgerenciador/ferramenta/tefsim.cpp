// tefsim <manager folder> <scenario file> <record file>: serves <folder>/REQ and
// <folder>/RESP as a TEF manager until it is stopped, stepping every 20 ms, and rewrites
// the record file (whole) after every request it takes.
#include "platform/AtomicWrite.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThread>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: tefsim <pasta do gerenciador> <cenarios> <registro>\n");
        return 2;
    }
    tefsim::GerenciadorTef gerenciador(args[1] + QStringLiteral("/REQ"), args[1] + QStringLiteral("/RESP"));
    QFile cenarios(args[2]);
    if (!cenarios.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tefsim: não foi possível ler %s\n", qPrintable(args[2]));
        return 2;
    }
    const QStringList ilegiveis =
        tefsim::AplicaCenarios(gerenciador, QString::fromUtf8(cenarios.readAll()).split(QLatin1Char('\n')));
    if (!ilegiveis.isEmpty()) {
        std::fprintf(stderr, "tefsim: linha ilegível: %s\n", qPrintable(ilegiveis.first()));
        return 2;
    }
    // Written once at once, so a test knows the folders are served.
    std::optional<QString> gravado;
    for (;;) {
        gerenciador.Passo();
        const QString registro = gerenciador.Registro();
        if (!gravado || registro != *gravado) {
            plataforma::GravaArquivoAtomico(args[3], registro.toUtf8());
            gravado = registro;
        }
        QThread::msleep(20);
    }
}
