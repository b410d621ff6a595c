/*
 * Turns the products of a sale into the item fields of a request. AdicionaGrupoNovartis writes the
 * group header and then calls AdicionaItemNovartis for each product, whose position in the group
 * becomes the occurrence number. Everything is appended to the caller's message, so these calls
 * decide the field order.
 */
#include "services/ItensNovartis.h"

#include "core/registros/classProduto.h"

namespace {

// The price the item is sold at after its own discount, as the release will set it.
double PrecoLiquido(const TProduto& item)
{
    // A net price already set wins over the calculation; zero counts as not set.
    if (item.GetPrecoLiquido() != 0.0)
        return item.GetPrecoLiquido();
    if (item.GetQuantidade() == 0.0)
        return item.GetPreco();
    // The discount is for the whole line, so it is spread over the units: price 10,00, discount
    // 3,00 and quantity 2 give 8,50.
    return item.GetPreco() - item.GetVlrDesc() / item.GetQuantidade();
}

} // namespace

void AdicionaItemNovartis(TDadosMensagem& requisicao, int n, const TProduto& item, ItemNovartis modo)
{
    requisicao.Adiciona(CodigoItem("902", n), item.GetRefFabricante().trimmed());
    requisicao.Adiciona(CodigoItem("906", n), QStringLiteral("U"));
    requisicao.Adiciona(CodigoItem("905", n), QuantidadeInteira(item.GetQuantidade()));
    if (modo == ItemNovartis::SemPrecos)
        return;
    requisicao.Adiciona(CodigoItem("910", n), ValorCentavos(item.GetPreco()));
    requisicao.Adiciona(CodigoItem("911", n), ValorCentavos(PrecoLiquido(item)));
}

void AdicionaGrupoNovartis(TDadosMensagem& requisicao, const QList<TProduto*>& grupo, bool maisMensagens,
                           ItemNovartis modo)
{
    requisicao.Adiciona(QStringLiteral("900-000"), maisMensagens ? QStringLiteral("1") : QStringLiteral("0"));
    requisicao.Adiciona(QStringLiteral("901-000"), QString::number(grupo.size()));
    for (int n = 0; n < grupo.size(); ++n)
        AdicionaItemNovartis(requisicao, n, *grupo.at(n), modo);
}
