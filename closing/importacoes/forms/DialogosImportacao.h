#pragma once
// Registers the quote and order imports and their searches on the openings that wait for
// them (the sale screen's F9, the functions menu, the DAV printing).
void RegistraDialogosImportacao();
