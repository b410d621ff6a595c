/*
 * Writes a closed coupon as a sales order, a PedidoC header with its PedidoI items, and takes it
 * back on cancellation. GravaPedidoVenda inserts the header and then passes the items that are not
 * cancelled to GravaItemPedidoVenda, which merges repeated products into one row. Cancellation
 * runs the other way: EstornaItemPedido for the items first, then EstornaPedidoVenda for the
 * header. A document code can also belong to an older order, so the header is told apart by its
 * date and the items by their record numbers. PedidoDoCodigo and LocalizaItem leave the table's
 * cursor on the row they find, and their callers read and write that row.
 */
#include "data/exchange/PedidoVendaDbf.h"

#include "core/config/Contexto.h"
#include "core/config/IControleVenda.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classVendedor.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include <optional>

// A null record and a code of blanks both count as no code, so callers may dereference the pointer
// once this returns true.
bool TemCodigo(const TDAV* dav)
{
    return dav && !dav->GetCodigo().trimmed().isEmpty();
}

// Looks for an order with the coupon's code dated the coupon's day (`desteDia` true) or dated any
// other day (false). On true the cursor stays on that order, which EstornaPedidoVenda relies on.
bool TPedidoVendaDbf::PedidoDoCodigo(bool desteDia)
{
    TTabelaAberta& pedidoC = dm_.TabelaObrigatoria(QStringLiteral("PedidoC"));
    pedidoC.AtivaTag(QStringLiteral("PedidoC1"));
    dbf::CursorDbf& c = pedidoC.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODPEDIDO"), cupom_.documento}});
    for (bool ok = c.Busca(chave); ok && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        if ((c.Valor(QStringLiteral("DATAPEDIDO")).toDate() == cupom_.data) == desteDia)
            return true;
    }
    return false;
}

// Finds the newest item row of that key, taken as the one with the highest record number. The scan
// covers all rows of the key, because the tag's order need not follow record numbers. `soEstes`,
// when given, limits the choice to those records; an empty set therefore finds nothing.
bool TPedidoVendaDbf::LocalizaItem(const QString& cliente, const QString& produto, const QSet<quint32>* soEstes)
{
    TTabelaAberta& pedidoI = dm_.TabelaObrigatoria(QStringLiteral("PedidoI"));
    pedidoI.AtivaTag(QStringLiteral("PedidoI1"));
    dbf::CursorDbf& c = pedidoI.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODPEDIDO"), cupom_.documento},
                                                {QStringLiteral("CODCLIENTE"), cliente},
                                                {QStringLiteral("CODPROD"), produto}});
    std::optional<quint32> ultimo;
    for (bool ok = c.Busca(chave); ok && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        const quint32 n = c.registro().numero;
        if ((!soEstes || soEstes->contains(n)) && (!ultimo || n > *ultimo))
            ultimo = n;
    }
    // Moves the cursor back to the chosen row, since the scan has gone past it.
    return ultimo && c.VaiPara(*ultimo);
}

void TPedidoVendaDbf::GravaPedidoVenda(const TEncerramento& enc, const QString& cliente, const QString& codPrazo)
{
    const TParamsEcf& p = *ParamsEcf();
    // An imported order counts only when Paramet has the PediPDV column; the result decides
    // NATOPER below.
    const bool pedidoImportado =
        dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) && TemCodigo(enc.GetPedido());
    const TVendedor* vendedor = enc.GetVendedor();
    // Seller, sale control and operator may each be null; their columns then get empty text, and
    // the commission 0.
    const TOperador* operador = ControleVenda() ? ControleVenda()->GetOperador() : nullptr;
    dbf::Valores valores = {
        {QStringLiteral("CODPEDIDO"), cupom_.documento},
        {QStringLiteral("DATAPEDIDO"), cupom_.data},
        {QStringLiteral("CODCLIENTE"), cliente},
        {QStringLiteral("CODPRAZO"), codPrazo},
        {QStringLiteral("TOTALVENDA"), enc.TotalPagamentos()},
        {QStringLiteral("FATURADO"), true},
        {QStringLiteral("CODMOEDA"), QStringLiteral("01")},
        {QStringLiteral("CODVEND"), vendedor ? vendedor->GetCodVendedor() : QString()},
        {QStringLiteral("TIPOCX"), QStringLiteral("1")},
        {QStringLiteral("USUARIO"), operador ? operador->GetNomeUsuario() : QString()},
        {QStringLiteral("NATOPER"), pedidoImportado ? QStringLiteral("500") : QStringLiteral("512")},
        {QStringLiteral("DT_FATURA"), cupom_.data},
        {QStringLiteral("CODORC"), TemCodigo(enc.GetOrcamento()) ? enc.GetOrcamento()->GetCodigo() : QString()},
        {QStringLiteral("OBSERV1"), enc.GetObservacao()},
        {QStringLiteral("COMISSAO"), vendedor ? vendedor->GetComissao() : 0.0}};
    // Type D goes to DESCVLR; any other type, an empty one included, goes to FRETE_ACRE.
    if (enc.GetTipoAjuste() != u"D")
        valores.append({QStringLiteral("FRETE_ACRE"), enc.GetVlrAjuste()});
    else
        valores.append({QStringLiteral("DESCVLR"), enc.GetVlrAjuste()});
    if (p.ParamEcf.UsaPosto == u"S")
        valores.append({QStringLiteral("TIPTABELA"), QString::number(p.Execucao.TurnoAtual)});
    dm_.IncluiRegistro(dm_.TabelaObrigatoria(QStringLiteral("PedidoC")), valores);

    // Holds the record numbers of the item rows inserted by this call, so that merging stays
    // within this order.
    QSet<quint32> escritos;
    const TColProdutos& itens = *ColProdutos();
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto* item = itens.GetItem(i);
        if (!item->GetCancelado())
            GravaItemPedidoVenda(cliente, *item, escritos);
    }
}

void TPedidoVendaDbf::GravaItemPedidoVenda(const QString& cliente, const TProduto& item, QSet<quint32>& escritos)
{
    TTabelaAberta& pedidoI = dm_.TabelaObrigatoria(QStringLiteral("PedidoI"));
    const bool servico = item.GetTipoProd() == u"S";
    // Searching among `escritos` alone keeps an older order's rows of the same code, client and
    // product out of the sum. For the first item of a product nothing is found and a new row is
    // inserted.
    const bool existe = LocalizaItem(cliente, item.GetCodProd(), &escritos);
    const double antes = existe ? pedidoI.Cursor().Valor(QStringLiteral("QUANTIDADE")).toDouble() : 0;
    const double saldo = existe ? pedidoI.Cursor().Valor(QStringLiteral("SALDO")).toDouble() : 0;
    dbf::Valores valores = {{QStringLiteral("CODPEDIDO"), cupom_.documento},
                            {QStringLiteral("CODCLIENTE"), cliente},
                            {QStringLiteral("CODPROD"), item.GetCodProd()},
                            {QStringLiteral("SALDO"), saldo + item.GetQuantidade()},
                            {QStringLiteral("QUANTIDADE"), antes + item.GetQuantidade()},
                            {QStringLiteral("VLRUNIT"), item.GetPreco()},
                            {QStringLiteral("VENDREVSER"), servico ? QStringLiteral("S") : QStringLiteral("R")},
                            {servico ? QStringLiteral("ALIQISS") : QStringLiteral("ALIQICMS"), item.GetAliquota()},
                            {QStringLiteral("BASEICMS"), 100.0},
                            {QStringLiteral("NATOPER"), QStringLiteral("512")},
                            {QStringLiteral("VLRPRODCAD"), item.GetPrecoTabela()}};
    if (existe)
        dm_.AlteraRegistro(pedidoI, valores);
    else
        escritos.insert(dm_.IncluiRegistro(pedidoI, valores));
}

void TPedidoVendaDbf::EstornaItemPedido(const QString& cliente, double quantidade, const QString& produto)
{
    // Without an order of the coupon's own day nothing is touched, so an older order of the same
    // code keeps its items. No set of records is known at this point, so the newest row of the key
    // is taken.
    if (!PedidoDoCodigo(true) || !LocalizaItem(cliente, produto, nullptr))
        return;
    TTabelaAberta& pedidoI = dm_.TabelaObrigatoria(QStringLiteral("PedidoI"));
    const double atual = pedidoI.Cursor().Valor(QStringLiteral("QUANTIDADE")).toDouble();
    // Compared in thousandths so that rounding leaves no sliver of a row: taking 2 from 5 leaves
    // 3, taking 5 deletes the row.
    if (qRound64(quantidade * 1000) < qRound64(atual * 1000))
        dm_.AlteraRegistro(pedidoI, {{QStringLiteral("QUANTIDADE"), atual - quantidade}});
    else
        dm_.ExcluiRegistro(pedidoI);
}

void TPedidoVendaDbf::EstornaPedidoVenda()
{
    // With an older order of the same code its items cannot be told from this one's; this
    // one's were all taken back item by item just before.
    if (!PedidoDoCodigo(false)) {
        TTabelaAberta& pedidoI = dm_.TabelaObrigatoria(QStringLiteral("PedidoI"));
        pedidoI.AtivaTag(QStringLiteral("PedidoI1"));
        dbf::CursorDbf& i = pedidoI.Cursor();
        // While the code still has an item row, the header stays, so no item is left without its
        // order.
        if (i.Busca(i.ChaveDasColunas({{QStringLiteral("CODPEDIDO"), cupom_.documento}})))
            return;
    }
    // This has to come after the search for another day's order, because it puts the cursor on the
    // header to be deleted.
    if (!PedidoDoCodigo(true))
        return;
    TTabelaAberta& pedidoC = dm_.TabelaObrigatoria(QStringLiteral("PedidoC"));
    // Record number and quotation code are read now, while the cursor is known to stand on this
    // order.
    const quint32 linha = pedidoC.Cursor().registro().numero;
    const QString codOrc = pedidoC.Cursor().Valor(QStringLiteral("CODORC")).toString();
    if (!codOrc.isEmpty()) {
        TTabelaAberta& orcCabe = dm_.TabelaObrigatoria(QStringLiteral("OrcCabe"));
        orcCabe.AtivaTag(QStringLiteral("OrcCabe1"));
        dbf::CursorDbf& o = orcCabe.Cursor();
        // The quotation this order was made from goes back to not invoiced; if it is no longer in
        // OrcCabe, the order is deleted all the same.
        if (o.Busca(o.ChaveDasColunas({{QStringLiteral("CODORC"), codOrc}})))
            dm_.AlteraRegistro(orcCabe, {{QStringLiteral("FATURADO"), false}});
    }
    // Returns to the noted header before deleting, so the deletion does not depend on what the
    // OrcCabe write did to the cursor.
    pedidoC.Cursor().VaiPara(linha);
    dm_.ExcluiRegistro(pedidoC);
}
