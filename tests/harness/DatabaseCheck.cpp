#include "DatabaseCheck.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace {

// gfix's findings that a kill may leave in a sound file. Pages are written in an order that
// keeps every structure valid at any instant, so a process killed between two writes can
// leave a page allocated but not yet linked (an orphan: space lost until the next repair
// or restore) and a page map's fill or cleaned hint out of step with its data page (the
// engine corrects it when it next visits the page). Both are warnings; any error fails.
bool AvisoDeQueda(const QString& linha)
{
    static const QRegularExpression aviso(
        QStringLiteral("^Number of (database page|pointer page) warnings\\s*:\\s*\\d+$"));
    return linha == u"Summary of validation errors" || aviso.match(linha).hasMatch();
}

} // namespace

void ExpectSoundDatabase(const QString& caminho)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), caminho});
    if (!gfix.waitForFinished(120000)) {
        gfix.kill();
        gfix.waitForFinished(10000);
        FAIL() << "gfix -v -full did not finish within 120 s";
    }
    const QString saida = QString::fromLocal8Bit(gfix.readAll());
    EXPECT_EQ(gfix.exitCode(), 0) << saida.toStdString();
    QStringList achados;
    for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!AvisoDeQueda(linha.simplified()))
            achados << linha.trimmed();
    EXPECT_TRUE(achados.isEmpty()) << "gfix -v -full found:\n" << saida.toStdString();
}
