#pragma once
// A TEF card transaction stays pending from its approval until its vouchers are printed.
// Printed → confirmed; not printed → undone and the coupon's card payment marked
// cancelled, so that the card administrator is not paid for a voucher the customer
// never got.
#include <QtCore/QString>

// Nothing when the TEF client holds no pending transaction. bandeira is the TEF manager
// index of the sale's last card and identificacao its TEF identification.
void AcertaTransacaoTef(bool impresso, int bandeira, const QString& identificacao);
