/*
 * Turns a queued product into the texts of the item command, cutting each to the width sent.
 */
#include "devices/kit/ParametrosItem.h"

#include "core/registros/classProduto.h"
#include "devices/kit/ValoresDriver.h"

TParametrosItemEcf ParametrosItemEcf(const TProduto& item, const QString& imprimeReferencia)
{
    TParametrosItemEcf p;
    p.codigo = item.GetCodImpressao(imprimeReferencia);
    p.descricao = item.GetDescricao().left(29).leftJustified(29, u' ');
    p.aliquota = item.GetCodAliquota().left(2);
    p.tipoQuantidade = item.GetTipoQuant().left(1);
    p.quantidade = TextoEscaladoDriver(item.GetQuantidade(), 3);
    // Read before the price because it sets its scale: 3.49 goes as 349 with 2 decimals and as
    // 3490 with 3.
    p.casas = item.GetNDecimaisValor();
    p.preco = TextoEscaladoDriver(item.GetPreco(), p.casas);
    p.tipoDesconto = item.GetTipoDesc().left(1);
    p.desconto = TextoEscaladoDriver(item.GetVlrDesc(), 2);
    return p;
}
