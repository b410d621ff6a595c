#pragma once
// Puts the phone-operator dialogs (subsidised price, operator services) and the donation
// dialog on the openings the sale screen, the closing screen and the functions menu use.
void RegistraDialogosOperadora();
