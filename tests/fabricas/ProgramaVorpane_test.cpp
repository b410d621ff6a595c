// The program entry run whole on a demo base folder, offscreen.
#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/forms/Senha.h"
#include "core/TerminoAplicacao.h"
#include "harness/BaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtCore/QProcess>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The base folder that ./run.sh prepares: settings, key and the demo database.
void PreparaPastaDemo(const TempBaseFolder& pasta)
{
    QProcess preparo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    preparo.setProcessEnvironment(ambiente);
    preparo.start(QStringLiteral("bash"), {QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"), pasta.Path()});
    ASSERT_TRUE(preparo.waitForFinished(60000));
    ASSERT_EQ(preparo.exitCode(), 0) << preparo.readAllStandardError().toStdString();
}

} // namespace

TEST(ProgramaVorpane, LoginCanceladoEncerraOPrograma)
{
    TempBaseFolder pasta;
    PreparaPastaDemo(pasta);
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFSenha>([](TFSenha* senha) { FindControl<QPushButton>(senha, QStringLiteral("BtCancelar"))->click(); });

    EXPECT_NE(ExecutaPrograma(), 0);

    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(TerminoSolicitado());
    EsqueceTermino();
    ExpectNoTopLevelWindow();
}
