#include "DemoBaseFolder.h"

#include <QtCore/QProcess>
#include <gtest/gtest.h>

void PrepareDemoBaseFolder(const TempBaseFolder& pasta)
{
    QProcess preparo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    preparo.setProcessEnvironment(ambiente);
    preparo.start(QStringLiteral("bash"), {QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"), pasta.Path()});
    ASSERT_TRUE(preparo.waitForFinished(60000));
    ASSERT_EQ(preparo.exitCode(), 0) << preparo.readAllStandardError().toStdString();
}
