// The credit bureau as a program, for a till run in another process (the demo's cheque
// consultation):
//     cdlsim PORT [aceita|recusa|cala] [RECORD_FILE]
// It listens on 127.0.0.1:PORT, reads each consultation's request line up to its CR and
// answers it as the mode says (aceita, the default: the issuer without restrictions;
// recusa: two SPC records and one CCF cheque, refused; cala: the request is taken and
// never answered). Each request is appended to RECORD_FILE, its password covered, with
// what its fixed columns got wrong. It runs until it is stopped (Ctrl+C, SIGTERM).
#include "standins/bureaucdl/BureauDemo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <cstdio>

namespace {

// A request longer than this without its CR is no request of the bureau's.
constexpr qsizetype kMaximoRequisicao = 4096;

void Registra(const QString& arquivo, const QString& linha)
{
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (f.open(QIODevice::Append))
        f.write(linha.toUtf8() + '\n');
}

// One consultation: the request gathered, then the mode's reply and the end of the
// connection; the silent bureau keeps it open until the till gives up.
void Atende(QTcpSocket* socket, cdlsim::Modo modo, const QString& registro)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, modo, registro] {
        if (socket->property("atendido").toBool()) {
            socket->readAll(); // the client's answers to an option negotiation nobody began
            return;
        }
        const QByteArray lido = socket->property("lido").toByteArray() + socket->readAll();
        const qsizetype fim = lido.indexOf('\r');
        if (fim < 0 && lido.size() < kMaximoRequisicao) {
            socket->setProperty("lido", lido);
            return;
        }
        socket->setProperty("atendido", true);
        const QString linha = QString::fromLatin1(fim < 0 ? lido : lido.left(fim));
        const QStringList falhas = cdlsim::FalhasRequisicao(linha);
        const QDateTime agora = QDateTime::currentDateTime();
        Registra(registro, agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + cdlsim::SemSenha(linha)
                               + (falhas.isEmpty() ? QString() : QStringLiteral(" FALHA ") + falhas.join(u"; ")));
        const QByteArray resposta = cdlsim::RespostaDoModo(modo, linha, agora);
        if (resposta.isEmpty())
            return;
        socket->write(resposta);
        socket->disconnectFromHost();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool portaValida = false;
    const quint16 porta = args.value(1).toUShort(&portaValida);
    const std::optional<cdlsim::Modo> modo = cdlsim::ModoPorNome(args.value(2, QStringLiteral("aceita")));
    if (!portaValida || porta == 0 || !modo) {
        std::fprintf(stderr, "uso: cdlsim PORTA [aceita|recusa|cala] [REGISTRO]\n");
        return 2;
    }
    const QString registro = args.value(3);
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, porta)) {
        std::fprintf(stderr, "cdlsim: a porta %u de 127.0.0.1 não pôde ser aberta: %s\n", unsigned(porta),
                     qPrintable(servidor.errorString()));
        return 1;
    }
    std::printf("cdlsim: ouvindo 127.0.0.1:%u, modo %s\n", unsigned(porta),
                qPrintable(args.value(2, QStringLiteral("aceita"))));
    std::fflush(stdout);
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
        while (QTcpSocket* socket = servidor.nextPendingConnection())
            Atende(socket, *modo, registro);
    });
    return app.exec();
}
