#pragma once
// Cancelling a sold item by its number (from 1): only an item the item-sale thread has
// already handled may be cancelled, so a number still waiting in the queue is refused.
class TColProdutos;

// What the item dialog proposes: the last item of the sale queue.
int UltimoItemFila();
// The number lies in 1 … the controller's item index; otherwise the operator is told.
bool ConfereItemCancelavel(int numero);
// The check, then the controller's cancellation; true when the item was cancelled.
bool CancelaItemNumero(int numero);
