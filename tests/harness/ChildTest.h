#pragma once
// A test that needs a process of its own (a signal, a second instance) runs one test of
// this same program as a child: the marker variable makes that test act instead of skip.
#include "harness/Espera.h"

#include <QtCore/QString>

class QProcess;

struct ChildRun {
    bool finished = false; // false: it was still running at the limit and was killed
    bool passed = false;   // normal exit 0 and gtest reported the one test passed
    bool crashed = false;  // ended by a signal (a kill it asked for included)
    QString output;
};

// Runs `--gtest_filter=test` with `marker`=`value`, VORPANE_HOME on baseFolder and the
// offscreen platform; waits at most limitMs, a bound only a hung child reaches (a loaded
// machine starts a program and its database slowly).
ChildRun RunChildTest(const char* marker, const QString& test, const QString& baseFolder, int limitMs = kLimiteEsperaMs,
                      const QString& value = QStringLiteral("1"));

// Kills a child that may hold the embedded database and returns only once it is gone. A
// process killed in the middle of a disk write ends when the write does, which under load
// can take longer than any fixed wait; the engine's lock table is shared by every process
// that has it open, so reading the database before the killed one is gone would join its
// lock table and could wait for ever on a lock it died holding.
void MataEEspera(QProcess& filho);
