#pragma once
// The base folder that ./run.sh prepares (settings, key and the demo database with its
// operator "00001", password "1234"), made by the same script in a fresh folder.
#include "BaseFolder.h"

// Runs scripts/demo-home.sh on the folder; fails the test when it does not succeed.
void PrepareDemoBaseFolder(const TempBaseFolder& pasta);
