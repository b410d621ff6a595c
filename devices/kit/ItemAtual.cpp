/*
 * Finds the queued product at the controller's current index, and gives it to a sale only once the
 * driver's check has passed.
 */
#include "devices/kit/ItemAtual.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

const TProduto* ItemAtual()
{
    return ColProdutos() && ControlePDV() ? ColProdutos()->GetItem(ControlePDV()->GetIndiceItem()) : nullptr;
}

const TProduto* ItemParaVender(TZuvImp& driver)
{
    return driver.ValidaImpressora() ? ItemAtual() : nullptr;
}
