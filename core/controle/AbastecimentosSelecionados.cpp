/*
 * Keeps one process-wide list of picked fuellings and derives from it, together with the product
 * queue, how many fuellings the current coupon takes.
 */
#include "core/controle/AbastecimentosSelecionados.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classProduto.h"

TColAbastecimento& AbastecimentosSelecionados()
{
    static TColAbastecimento selecionados;
    return selecionados;
}

int ContaAbastecimentosSelecionados()
{
    int total = AbastecimentosSelecionados().Count();
    const TColProdutos* fila = ColProdutos();
    if (!fila || !ControlePDV())
        return total;
    // With a coupon open the whole queue counts; otherwise counting starts at GetIndiceItem(),
    // leaving earlier items out.
    const int primeiro = ControlePDV()->GetCupomAberto() ? 0 : ControlePDV()->GetIndiceItem();
    for (int i = primeiro; i < fila->NumeroItens(); ++i) {
        const TProduto* item = fila->GetItem(i);
        if (item->GetAbastecimento() && !item->GetCancelado())
            ++total;
    }
    return total;
}
