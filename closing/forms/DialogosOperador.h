#pragma once
// Registers the cash operations and the small operator dialogs (shift, item by number,
// authentication amount, option chooser) with the dialog seams.
void RegistraDialogosOperador();
