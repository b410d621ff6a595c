/*
 * Looks up a sale item's manufacturer reference among the validated lines and copies the match
 * onto the item.
 */
#include "core/interfaces/ProdutosNovartis.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classProduto.h"

int TProdutosNovartis::LocalizaProduto(const QString& ean) const
{
    for (size_t i = 0; i < itens_.size(); ++i) {
        if (itens_[i].Ean == ean)
            return int(i);
    }
    return -1;
}

bool AplicaProdutoValidado(TProduto& item, const TProdutosNovartis& validados)
{
    // Where an EAN is repeated, the first line wins.
    const int indice = validados.LocalizaProduto(item.GetRefFabricante());
    if (indice < 0)
        return false;
    const TDadosProdutoNovartis& linha = validados.GetItem(indice);
    item.SetQuantidade(linha.QtdeAutorizada);
    item.SetQtdeAutorizadaNovartis(linha.QtdeAutorizada);
    item.SetValor909Novartis(linha.DescontoConcedido);
    item.SetPrecoNovartis(linha.PrecoBeneficio);
    item.SetClienteNovartis(linha.ValorCliente);
    item.SetCodRespostaNovartis(QString::number(linha.CodResposta));
    // The discount covers the whole line, not one unit: price 50.00, benefit price 42.50 and 2
    // authorised units give 7.50 * 2 = 15.00.
    item.SetVlrDesc(ArredondaDecimais(2, (item.GetPreco() - linha.PrecoBeneficio) * linha.QtdeAutorizada));
    return true;
}
