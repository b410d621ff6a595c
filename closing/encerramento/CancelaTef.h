#pragma once
// The coupon cancellations that follow a failed F12: the one an approved but unconfirmed
// TEF card forces, and the one a benefit-card network refusal forces.
class TelaEncerramento;

// Nothing unless the TEF client holds a pending transaction. Then the transaction is not
// confirmed and the coupon is cancelled on the printer and in the database in its own
// transaction; a failed attempt asks whether to try again, and Não leaves the coupon open.
// The screen is cleared and asked to close in every case.
void CancelaTefPendente(TelaEncerramento& tela);

// The benefit-card network refused a sale whose products it had validated: the screen is
// asked to close and the coupon is cancelled, the next sale prepared.
void CancelaVendaRecusada(TelaEncerramento& tela);
