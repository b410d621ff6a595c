// A second till started on a base folder whose lock another process holds: the message,
// the end, and never a login window.
#include "fabricas/forms/ProgramaVorpane.h"

#include "harness/BaseFolder.h"
#include "harness/ChildTest.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

namespace {

const char* const kFilhoSegundaInstancia = "VORPANE_TESTE_SEGUNDA_INSTANCIA";

} // namespace

// The second process: this same test program, started by the test below.
TEST(SegundaInstancia, Filho)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSegundaInstancia))
        GTEST_SKIP() << "run as the child of SegundaInstancia.MensagemEFimSemLogin";
    MessageScript script;
    script.Expect(QStringLiteral("Programa já foi iniciado. Somente uma sessão é permitida."), mtAlerta);
    ModalDriver driver; // no step: any modal window, the login among them, fails
    EXPECT_NE(ExecutaPrograma(), 0);
    EXPECT_TRUE(driver.Finish());
    ExpectNoTopLevelWindow();
}

TEST(SegundaInstancia, MensagemEFimSemLogin)
{
    if (!qEnvironmentVariableIsEmpty(kFilhoSegundaInstancia))
        GTEST_SKIP() << "the child runs only its own test";
    TempBaseFolder pasta;
    plataforma::InstanciaUnica primeira;
    ASSERT_TRUE(primeira.Adquire());

    const ChildRun filho = RunChildTest(kFilhoSegundaInstancia, QStringLiteral("SegundaInstancia.Filho"), pasta.Path());

    EXPECT_TRUE(filho.finished) << "the second process did not end";
    EXPECT_TRUE(filho.passed) << filho.output.toStdString();
}
