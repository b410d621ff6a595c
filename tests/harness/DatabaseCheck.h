#pragma once
// gfix -v -full over a database file that no process holds, as a test's expectation: any
// error fails the test; the warnings a killed process may leave in a sound file pass.
#include <QtCore/QString>

void ExpectSoundDatabase(const QString& caminho);
