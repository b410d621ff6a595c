#include "DemoBaseFolder.h"

#include "Espera.h"
#include "ModeloCompartilhado.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// What went wrong running the script on `pasta`; empty when it succeeded.
QString RodaScript(const QString& pasta)
{
    QProcess preparo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    preparo.setProcessEnvironment(ambiente);
    preparo.start(QStringLiteral("bash"), {QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"), pasta});
    if (!preparo.waitForFinished(kLimiteProgramaMs))
        return QStringLiteral("demo-home.sh did not end within %1 s").arg(kLimiteProgramaMs / 1000);
    if (preparo.exitStatus() != QProcess::NormalExit || preparo.exitCode() != 0)
        return QStringLiteral("demo-home.sh failed: ") + QString::fromLocal8Bit(preparo.readAllStandardError());
    return {};
}

// The script's folder depends only on the script, the schema and the programs and
// libraries it runs or copies; the database it makes takes seconds, a copy of it does not.
QString PastaModelo()
{
    const QStringList fontes{QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"),
                             QStringLiteral(VORPANE_PASTA_SCHEMA), QStringLiteral(VORPANE_PASTA_FONTES "/build/lib"),
                             QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"),
                             QStringLiteral(VORPANE_PASTA_BIN "/ecfsim")};
    return ModeloCompartilhado(QStringLiteral("demo"), fontes, [](const QString& destino) {
        const QString erro = RodaScript(destino);
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
        // The engine's lock folder of a run without FIREBIRD_LOCK belongs to that run only.
        QDir(destino + QStringLiteral("/.firebird-lock")).removeRecursively();
    });
}

} // namespace

void PrepareDemoBaseFolder(const TempBaseFolder& pasta)
{
    // The script keeps what a folder already holds: such a folder gets the script itself.
    if (!QDir(pasta.Path()).isEmpty()) {
        const QString erro = RodaScript(pasta.Path());
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
        return;
    }
    try {
        CopiaPasta(PastaModelo(), pasta.Path());
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}
