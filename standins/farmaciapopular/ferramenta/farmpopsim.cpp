// The Farmácia Popular test peer as a program, for a till run in another process:
//     farmpopsim SEND_FOLDER RECEIVE_FOLDER READY_FOLDER [RECORD_FILE]
// It keeps PRONTO.TXT in READY_FOLDER while it runs, serves the folders every 100 ms and,
// when given, rewrites RECORD_FILE with the requests taken and the faults seen. SIGTERM or
// SIGINT end it cleanly.
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "standins/farmaciapopular/ProgramaFarmaciaPopular.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> parar{false};

void Sinal(int)
{
    parar = true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "uso: farmpopsim PASTA_ENVIO PASTA_RECEBIMENTO PASTA_PRONTO [REGISTRO]\n");
        return 2;
    }
    std::signal(SIGTERM, Sinal);
    std::signal(SIGINT, Sinal);
    farmpopsim::ProgramaFarmaciaPopular programa(args[1], args[2], args[3]);
    programa.DefinePronto(true);
    const QString registro = args.value(4);
    QString gravado;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, &app, [&] {
        if (parar) {
            app.quit();
            return;
        }
        programa.Passo();
        const QString texto = programa.Registro();
        if (!registro.isEmpty() && texto != gravado) {
            plataforma::GravaArquivoAtomico(registro, plataforma::ParaCp1252Substituindo(texto + QLatin1Char('\n')));
            gravado = texto;
        }
    });
    passo.start(100);
    return app.exec();
}
