#pragma once
// Hands the items of an imported quote or order to the one sale queue and waits, on the
// user-interface thread, until the item-sale thread has sold them. A count that then differs
// from what was handed over means the item step dropped items after a failure, whose cause it
// told.
#include "closing/kit/EsperaFila.h"

class TColProdutos;

// The items move into the queue (the list ends empty), the sale screen's product, discount
// and quantity boxes are disabled, the status is shown and the item-sale thread is woken. A
// cancelled coupon whose record waits is recorded first when the database takes it.
void EntregaItensFila(TColProdutos& itens, int status);

// The bound is per item sold, never per import: a long quote still selling is not a stuck
// one. True, with the final status shown, when the controller's index reached the count
// expected. Otherwise the import is refused: the coupon holding part of it is cancelled (in
// the database now, or noted and recorded once the database takes writes), the operator told,
// and the till sells again. Only a printer that will not cancel it, or that stopped with items
// still queued, asks the program to end, whose next start cancels the open coupon.
bool ConfereItensImportados(int esperados, int statusImportado, ITemporizadorEspera& temporizador,
                            TLimiteEspera limite = {});
