// The program entry run whole on a demo base folder, offscreen.
#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/forms/Senha.h"
#include "core/config/TerminoAplicacao.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(ProgramaVorpane, LoginCanceladoEncerraOPrograma)
{
    TempBaseFolder pasta;
    PrepareDemoBaseFolder(pasta);
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFSenha>([](TFSenha* senha) { FindControl<QPushButton>(senha, QStringLiteral("BtCancelar"))->click(); });

    EXPECT_NE(ExecutaPrograma(), 0);

    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(TerminoSolicitado());
    EsqueceTermino();
    ExpectNoTopLevelWindow();
}

namespace {

const char* const kFilhoSinal = "VORPANE_TESTE_SINAL_TERMINO";

} // namespace

// The child: the program whole on the folder its parent prepared, told to end by a
// SIGTERM while the login is open (the database is attached by then).
TEST(ProgramaVorpane, FilhoDoSinal)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSinal))
        GTEST_SKIP() << "run as the child of ProgramaVorpane.SigtermEncerraPeloCaminhoOrdenado";
    MessageScript script;
    // The login is watched for without the modal driver's limit: on a loaded machine the
    // start-up before it takes longer, and the parent's limit bounds the run anyway.
    bool enviado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!enviado && qobject_cast<TFSenha*>(QApplication::activeModalWidget())) {
            enviado = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    vigia.start(10);

    ExecutaPrograma();

    EXPECT_TRUE(enviado);
    EXPECT_TRUE(TerminoSolicitado());
    ExpectNoTopLevelWindow();
}

TEST(ProgramaVorpane, SigtermEncerraPeloCaminhoOrdenado)
{
    if (!qEnvironmentVariableIsEmpty(kFilhoSinal))
        GTEST_SKIP() << "the child runs only its own test";
    TempBaseFolder pasta;
    PrepareDemoBaseFolder(pasta);

    const ChildRun filho = RunChildTest(kFilhoSinal, QStringLiteral("ProgramaVorpane.FilhoDoSinal"), pasta.Path(), 60000);

    EXPECT_TRUE(filho.finished) << "the signal left the program running";
    EXPECT_TRUE(filho.passed) << filho.output.toStdString();
}
