// The program entry run whole on a demo base folder, offscreen.
#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/forms/Senha.h"
#include "core/TerminoAplicacao.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtWidgets/QPushButton>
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
