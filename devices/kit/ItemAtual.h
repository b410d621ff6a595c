#pragma once
// The queued item the item step is selling now: the controller's index into the sale queue.
// None while either is missing (a driver used outside a sale).
class TProduto;

const TProduto* ItemAtual();
