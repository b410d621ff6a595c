#pragma once
// The sale core's own dialogs that the sale screen reaches through the dialog registry.
void RegistraDialogosVenda();
