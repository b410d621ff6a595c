#pragma once
// The program entry, apart from main() so that a test can run it whole inside its own
// application object: one till per base folder, the sale screen, the message loop, and the
// process-wide objects freed in their order at the end (the printer before the database).
int ExecutaPrograma();
// The factories and every dialog the program opens, registered as the program registers
// them before its sale screen starts.
void RegistraDialogosPrograma();
