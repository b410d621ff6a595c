/*
 * Runs one test of this same executable in a child process and sums up how it ended, with stdout
 * and stderr merged into one text. A child that outlasts the limit is killed and waited for before
 * its output is read.
 */
#include "ChildTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <cstdio>

ChildRun RunChildTest(const char* marker, const QString& test, const QString& baseFolder, int limitMs,
                      const QString& value)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(marker), value);
    ambiente.insert(QStringLiteral("VORPANE_HOME"), baseFolder);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    ChildRun run;
    run.finished = filho.waitForFinished(limitMs);
    if (!run.finished)
        MataEEspera(filho);
    run.output = QString::fromLocal8Bit(filho.readAll());
    run.crashed = run.finished && filho.exitStatus() == QProcess::CrashExit;
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also exits with
    // 0, but then gtest reports 0 tests passed.
    run.passed = run.finished && filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0
                 && run.output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return run;
}

void MataEEspera(QProcess& filho)
{
    filho.kill();
    QElapsedTimer relogio;
    relogio.start();
    // A false return can also mean the child had already ended, hence the state check; otherwise
    // it reports and waits another ten seconds.
    while (!filho.waitForFinished(10000))
        if (filho.state() == QProcess::NotRunning)
            return;
        else
            std::fprintf(stderr, "killed child %lld still running after %lld ms\n", qint64(filho.processId()),
                         qint64(relogio.elapsed()));
}
