#pragma once
// The base folder that ./run.sh prepares (settings, key and the demo database with its
// operator "00001", password "1234"), made by the same script: once per test binary into
// the shared template store, then copied into each fresh folder.
#include "BaseFolder.h"

// The folder as scripts/demo-home.sh leaves it (the script itself runs on a folder that
// already holds files); fails the test when it does not succeed.
void PrepareDemoBaseFolder(const TempBaseFolder& pasta);
