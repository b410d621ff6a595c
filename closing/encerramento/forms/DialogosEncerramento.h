#pragma once
// Registers the closing screen and the dialogs it opens of its own (discount or surcharge,
// the customer's data, the media question, the payment-form picker).
void RegistraDialogosEncerramento();
