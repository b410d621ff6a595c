// The program entry run whole on a demo base folder, offscreen.
#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/forms/Senha.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/forms/FormMessage.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <csignal>
#include <optional>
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
// SIGTERM while a modal window is open: the login (the database is attached by then), or
// the start-up's message that the database cannot be reached ("mensagem").
TEST(ProgramaVorpane, FilhoDoSinal)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSinal))
        GTEST_SKIP() << "run as the child of ProgramaVorpane.SigtermEncerraPeloCaminhoOrdenado";
    const bool naMensagem = qEnvironmentVariable(kFilhoSinal) == QStringLiteral("mensagem");
    std::optional<MessageScript> script;
    if (naMensagem)
        DefineApresentadorMensagem(ApresentaFormMessage);
    else
        script.emplace();
    // The modal window is watched for without the modal driver's limit: on a loaded machine
    // the start-up before it takes longer, and the parent's limit bounds the run anyway.
    bool enviado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!enviado && (naMensagem ? modal != nullptr : qobject_cast<TFSenha*>(modal) != nullptr)) {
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
    for (const char* onde : {"login", "mensagem"}) {
        SCOPED_TRACE(onde);
        TempBaseFolder pasta;
        PrepareDemoBaseFolder(pasta);
        if (qstrcmp(onde, "mensagem") == 0) {
            ASSERT_TRUE(QFile::remove(pasta.Path(QStringLiteral("VORPANE.FDB"))));
        }

        const ChildRun filho = RunChildTest(kFilhoSinal, QStringLiteral("ProgramaVorpane.FilhoDoSinal"), pasta.Path(), 60000,
                                            QString::fromLatin1(onde));

        EXPECT_TRUE(filho.finished) << "the signal left the program running";
        EXPECT_TRUE(filho.passed) << filho.output.toStdString();
    }
}
