/*
 * Words the operator's messages about queue items and the open coupon. Callers pass 0-based queue
 * indexes, and the longer texts are built from the shorter ones, so an item is numbered alike
 * everywhere.
 */
#include "core/controle/ItemDoCupom.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

QString NumeroItemDaFila(int indice)
{
    // Three is a minimum width: index 2 gives "003", index 999 gives "1000".
    return QStringLiteral("%1").arg(indice + 1, 3, 10, QChar(u'0'));
}

QString NomeItemDaFila(int indice)
{
    QString texto = QStringLiteral("item ") + NumeroItemDaFila(indice);
    // With no queue or no item at that index, the text stops at the number.
    if (const TProduto* item = ColProdutos() ? ColProdutos()->GetItem(indice) : nullptr)
        texto += QStringLiteral(" (%1 - %2)").arg(item->GetCodProd().trimmed(), item->GetDescricao().trimmed());
    return texto;
}

QString CupomAbertoNaImpressora()
{
    QString cupom;
    ImpressoraFiscal()->RetornaCOO(cupom);
    return cupom;
}

QString ItensNaoVendidos(int indice)
{
    // Without a queue the range shrinks to `indice` itself, which selects the singular wording.
    const int ultimo = ColProdutos() ? ColProdutos()->NumeroItens() - 1 : indice;
    const QString itens = ultimo > indice
                              ? QStringLiteral("Os itens %1 a %2 não foram vendidos")
                                    .arg(NumeroItemDaFila(indice), NumeroItemDaFila(ultimo))
                              : QStringLiteral("O ") + NomeItemDaFila(indice) + QStringLiteral(" não foi vendido");
    if (!ControlePDV() || !ControlePDV()->GetCupomAberto())
        return itens + QLatin1Char('.');
    return itens + QStringLiteral("; o cupom %1 continua aberto.").arg(CupomAbertoNaImpressora());
}
