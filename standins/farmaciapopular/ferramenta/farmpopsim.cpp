// The Farmácia Popular test peer as a program, for a till run in another process:
//     farmpopsim SEND_FOLDER RECEIVE_FOLDER READY_FOLDER [RECORD_FILE [SCRIPT...]]
// It keeps PRONTO.TXT in READY_FOLDER while it runs, serves the folders every 100 ms and,
// when given, rewrites RECORD_FILE with the requests taken and the faults seen. SIGTERM or
// SIGINT end it cleanly.
//
// Each SCRIPT word is either EAN=QUANTITY (the quantity authorised for that EAN) or the
// kind of reply the next request takes, in order: autoriza, erro, erro-apos-itens, nenhuma,
// ean-desconhecido, numero-malformado, registro-cortado.
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "standins/farmaciapopular/ProgramaFarmaciaPopular.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <utility>

namespace {

std::atomic<bool> parar{false};

const std::pair<const char*, farmpopsim::Resposta> kRespostas[] = {
    {"autoriza", farmpopsim::Resposta::Autoriza},
    {"erro", farmpopsim::Resposta::SoErro},
    {"erro-apos-itens", farmpopsim::Resposta::ErroAposItens},
    {"nenhuma", farmpopsim::Resposta::Nenhuma},
    {"ean-desconhecido", farmpopsim::Resposta::EanDesconhecido},
    {"numero-malformado", farmpopsim::Resposta::NumeroMalformado},
    {"registro-cortado", farmpopsim::Resposta::RegistroCortado},
};

bool Roteiro(farmpopsim::ProgramaFarmaciaPopular& programa, const QString& palavra)
{
    if (palavra.contains(QLatin1Char('='))) {
        QString numero = palavra.section(QLatin1Char('='), 1);
        bool ok = false;
        const double quantidade = numero.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            programa.AutorizaQuantidade(palavra.section(QLatin1Char('='), 0, 0), quantidade);
        return ok;
    }
    for (const auto& [nome, resposta] : kRespostas)
        if (palavra == QLatin1String(nome)) {
            programa.Programa(resposta);
            return true;
        }
    return false;
}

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
        std::fprintf(stderr, "uso: farmpopsim PASTA_ENVIO PASTA_RECEBIMENTO PASTA_PRONTO [REGISTRO [ROTEIRO...]]\n");
        return 2;
    }
    std::signal(SIGTERM, Sinal);
    std::signal(SIGINT, Sinal);
    farmpopsim::ProgramaFarmaciaPopular programa(args[1], args[2], args[3]);
    for (const QString& palavra : args.mid(5))
        if (!Roteiro(programa, palavra)) {
            std::fprintf(stderr, "farmpopsim: roteiro desconhecido: %s\n", qPrintable(palavra));
            return 2;
        }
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
