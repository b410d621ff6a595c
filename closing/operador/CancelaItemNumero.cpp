/*
 * Cancels a sold item by number once the controller's item index shows it is within reach.
 */
#include "closing/operador/CancelaItemNumero.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

int UltimoItemFila()
{
    // Without a queue the answer is 0, which the check below refuses.
    return ColProdutos() ? ColProdutos()->NumeroItens() : 0;
}

bool ConfereItemCancelavel(int numero)
{
    // With an index of 3, numbers 1 to 3 pass; 0 and 4 are refused.
    if (numero > 0 && numero <= ControlePDV()->GetIndiceItem())
        return true;
    Alerta(QStringLiteral("Item não encontrado ou inválido!"));
    return false;
}

bool CancelaItemNumero(int numero)
{
    return ConfereItemCancelavel(numero) && ControlePDV()->CancelaItem(numero);
}
