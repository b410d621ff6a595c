#pragma once
// The queued item the item step is selling now: the controller's index into the sale queue.
// None while either is missing (a driver used outside a sale).
class TProduto;
class TZuvImp;

const TProduto* ItemAtual();

// The start of every family's item sale: none when the printer is not ready (the check has
// told the operator why) or no item is queued.
const TProduto* ItemParaVender(TZuvImp& driver);
