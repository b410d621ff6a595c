// A stop (SIGTERM) while a message is on screen: in the item step (the printer refused the
// item), in the closing (the printer refused to close the coupon) and in the start-up (the
// printer's serial differs from the stored one). The real program runs as a child with the real message dialog; it must
// end by its orderly path (its result 1, every window gone) within 10 s of the signal, whatever it was waiting for.
#include "CaixaTeclas.h"

#include "closing/operador/forms/Senha.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/forms/FormMessage.h"
#include "fabricas/forms/ProgramaVorpane.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/ModalDriver.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

const char* const kCena = "VORPANE_SIGTERM_CENA";
constexpr qint64 kFimMs = 10000;

// Sends SIGTERM to this process once a message is the active modal window. Where a modal
// driver expects that message, the driver's action sends it instead: a signal sent on its own
// would close the message before the driver saw it, and the driver would hold the end.
class Sinal {
public:
    explicit Sinal(bool vigia)
    {
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            if (qobject_cast<TFFormMessage*>(QApplication::activeModalWidget()))
                Envia();
        });
        if (vigia)
            vigia_.start(10);
    }
    void Envia()
    {
        if (enviado_)
            return;
        enviado_ = true;
        desde_.start();
        ::kill(::getpid(), SIGTERM);
    }
    bool Enviado() const { return enviado_; }
    qint64 Decorrido() const { return desde_.elapsed(); }

private:
    QTimer vigia_;
    bool enviado_ = false;
    QElapsedTimer desde_;
};

void Recusa(const char* comando)
{
    simecf::AlteraEstado([comando](simecf::Estado& e) {
        e.falhas.append({QLatin1String(comando), 0, 1, QStringLiteral("recusa"), -1});
    });
}

void Digita(const QString& codigo)
{
    CaixaTeclas::Digita(codigo);
    if (QApplication::focusWidget()->objectName() == QLatin1String("EdtDesconto"))
        CaixaTeclas::Digita(QString());
}

} // namespace

TEST(SigtermCaixaFilho, Programa)
{
    const QString cena = qEnvironmentVariable(kCena);
    if (cena.isEmpty())
        GTEST_SKIP() << "runs only as a child of SigtermCaixa";
    DefineApresentadorMensagem(ApresentaFormMessage);
    Sinal sinal(cena == QLatin1String("item"));
    int resultado = 0;
    if (cena == QLatin1String("inicio")) {
        // The message is left to the signal.
        ModalDriver login;
        login.Expect<TFSenha>(Login).Expect<TFFormMessage>([&sinal](TFFormMessage*) { sinal.Envia(); });
        resultado = ExecutaPrograma();
        EXPECT_TRUE(login.Finish());
    } else {
        resultado = ExecutaProgramaFilho(true, [&](TFPdvFisc*) {
            if (cena == QLatin1String("item")) {
                Recusa("Bematech_FI_VendeItem");
                Digita(QStringLiteral("000010"));
            } else {
                Digita(QStringLiteral("000010"));
                ASSERT_TRUE(EsperaItensVendidos(1));
                Recusa("Bematech_FI_TerminaFechamentoCupom");
                // Cash and F12 in the closing screen; its refusal is left to the signal.
                ModalDriver driver;
                QString aberta;
                EsperaEncerramento(driver, QStringLiteral("50"), aberta);
                driver.Expect<TFFormMessage>([&sinal](TFFormMessage*) { sinal.Envia(); });
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            }
            // Bounded: the parent's limit ends a child that never gets there.
            (void)QTest::qWaitFor([&] { return sinal.Enviado(); }, 60000);
        });
    }
    ASSERT_TRUE(sinal.Enviado());
    EXPECT_LT(sinal.Decorrido(), kFimMs) << "from the signal to the end of the program";
    EXPECT_EQ(resultado, 1);
    EXPECT_TRUE(TerminoSolicitado());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

TEST(SigtermCaixa, EncerraPeloCaminhoOrdenado)
{
    if (!qEnvironmentVariableIsEmpty(kCena))
        GTEST_SKIP() << "the child runs only its own test";
    for (const char* cena : {"item", "fechamento", "inicio"}) {
        SCOPED_TRACE(cena);
        TempBaseFolder pasta;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta));
        const QString estado = pasta.Path(QStringLiteral("simecf.json"));
        TrocaParaBematech(pasta, simecf::LeEstado(estado));
        // A printer whose serial differs from the stored one: the start-up tells the
        // operator the till starts limited.
        if (qstrcmp(cena, "inicio") == 0)
            simecf::AlteraEstado([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("OUTRASERIE0000001234"); },
                                 estado);
        qputenv(simecf::kVariavelEstado, estado.toUtf8());
        const ChildRun filho = RunChildTest(kCena, QStringLiteral("SigtermCaixaFilho.Programa"), pasta.Path(), 120000,
                                            QString::fromLatin1(cena));
        EXPECT_TRUE(filho.finished) << "the signal left the program running\n" << filho.output.toStdString();
        EXPECT_TRUE(filho.passed) << "crashed: " << filho.crashed << "\n" << filho.output.toStdString();
    }
}
