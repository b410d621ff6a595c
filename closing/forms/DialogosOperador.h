#pragma once
// Registers the cash operations and the small operator dialogs (shift, item by number,
// authentication amount, option chooser, the one-line input box) with the dialog seams.
void RegistraDialogosOperador();
