#pragma once
// Registers the login, the supervisor's release, the functions menu and the small operator
// dialogs (item by number, authentication amount, option chooser, the one-line input box)
// with the dialog seams.
void RegistraDialogosOperador();
