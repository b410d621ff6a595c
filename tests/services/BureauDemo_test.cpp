// The bureau's program for a till run by hand (cdlsim), met as the till meets it: the
// request the till builds, each mode's reply read by the till's own reader with the issuer
// the request named, and the silent bureau that takes the request, records it with the
// password covered, and never answers.
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"
#include "harness/BaseFolder.h"
#include "services/PreencheConsultaCDL.h"
#include "services/RequisicaoCDL.h"
#include "services/RespostaCDL.h"
#include "standins/bureaucdl/ServidorCDL.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr int kEsperaMs = 20000;

// The bureau started on a free port, in the mode given, recording into `registro`.
class Bureau {
public:
    Bureau(const char* modo, const QString& registro) : porta_(cdlsim::ServidorCDL::PortaLivre())
    {
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(QStringLiteral(VORPANE_PASTA_BIN "/cdlsim"),
                        {QString::number(porta_), QLatin1String(modo), registro});
    }
    ~Bureau()
    {
        processo_.terminate();
        if (!processo_.waitForFinished(kEsperaMs))
            processo_.kill();
    }

    // Connected once the program says it listens.
    bool Conecta(QTcpSocket& socket)
    {
        QByteArray saida;
        while (!(saida += processo_.readAllStandardOutput()).contains("ouvindo")) {
            if (!processo_.waitForReadyRead(kEsperaMs))
                return false;
        }
        socket.connectToHost(QStringLiteral("127.0.0.1"), porta_);
        return socket.waitForConnected(kEsperaMs);
    }

private:
    quint16 porta_;
    QProcess processo_;
};

// The request the till sends for a CPF consultation.
QByteArray LinhaDoCaixa()
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    cheque.SetTipoPessoa(QStringLiteral("F"));
    TParametrosCDL params;
    params.Operador = QStringLiteral("4321");
    params.Senha = QStringLiteral("segredo1");
    params.Acesso = QStringLiteral("7");
    return cdl::MontaLinhaRequisicao(cdl::PreencheRequisicao(cheque, QStringLiteral("01"), params, false))
        .linha.toLatin1();
}

TEST(BureauDemo, EachModeAnswersAsTheTillReadsIt)
{
    struct Caso {
        const char* modo;
        const char* status;
        const char* spc;
        const char* ccf;
    };
    for (const Caso& c : {Caso{"aceita", "S", "0000", "0000"}, Caso{"recusa", "N", "0002", "0001"}}) {
        SCOPED_TRACE(c.modo);
        TempBaseFolder pasta;
        Bureau bureau(c.modo, pasta.Path(QStringLiteral("cdl.txt")));
        QTcpSocket socket;
        ASSERT_TRUE(bureau.Conecta(socket));
        socket.write(LinhaDoCaixa());
        QByteArray recebido;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaMs);
        while (socket.state() == QAbstractSocket::ConnectedState && std::chrono::steady_clock::now() < limite)
            if (socket.waitForReadyRead(1000))
                recebido += socket.readAll();
        recebido += socket.readAll();
        TRespostaConsultaChequeCDL r;
        cdl::InterpretaResposta(cdl::LimpaResposta(QString::fromLatin1(recebido)), r);
        EXPECT_TRUE(r.Consultada) << recebido.toStdString();
        EXPECT_EQ(r.Status, QLatin1String(c.status));
        EXPECT_EQ(r.Mensagem, QString()) << "the restrictions speak, in the reply window";
        EXPECT_EQ(r.CpfCnpj, QStringLiteral("12345678909")) << "the issuer the request named";
        EXPECT_EQ(r.Contadores[0], QLatin1String(c.spc));
        EXPECT_EQ(r.Contadores[1], QLatin1String(c.ccf));
    }
}

TEST(BureauDemo, SilentBureauTakesTheRequestAndNeverAnswers)
{
    TempBaseFolder pasta;
    const QString registro = pasta.Path(QStringLiteral("cdl.txt"));
    Bureau bureau("cala", registro);
    QTcpSocket socket;
    ASSERT_TRUE(bureau.Conecta(socket));
    socket.write(LinhaDoCaixa());
    const auto lido = [&] {
        QFile f(registro);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lido().isEmpty(); }, kEsperaMs));
    EXPECT_TRUE(lido().contains(QStringLiteral("SPC100011")));
    EXPECT_TRUE(lido().contains(QStringLiteral("********"))) << lido().toStdString();
    EXPECT_FALSE(lido().contains(QStringLiteral("segredo1")));
    EXPECT_FALSE(lido().contains(QStringLiteral("FALHA"))) << lido().toStdString();
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(socket.bytesAvailable(), 0);
}

} // namespace
