// The interface's stock operations on table files, over the stock ledger.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/exchange/LivroEstoque.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// True only when a closing exists and holds an order whose code is filled in. A missing printer,
// closing or order answers false instead of failing, so the stock methods may ask at any moment of
// a sale.
bool PedidoImportado()
{
    const TZuvImp* impressora = ImpressoraFiscal();
    const TEncerramento* enc = impressora ? impressora->Encerramento() : nullptr;
    return enc && enc->GetPedido() && !enc->GetPedido()->GetCodigo().isEmpty();
}

// Group "01" counts as fuel only while UsaPosto is "S"; elsewhere it is ordinary merchandise. The
// check before the sale and the write-down after it both ask here, so fuel is left out of both
// alike.
bool Combustivel(const TProduto& item)
{
    return ParamsEcf()->ParamEcf.UsaPosto == u"S" && item.GetCodGrupo() == u"01";
}

// The write-down, the reversal and the change of customer all take the date of a movement from
// here. The date is part of the key of MvGeral, so another source in one of them would make its
// search miss the row. A printer must exist before this is called.
QDate DataMovimento()
{
    return ImpressoraFiscal()->DataMovimento();
}

} // namespace

// Searches Produto by code on tag Produto1, and leaves the table on that tag with its cursor
// moved.
double TDmDBF::ConsultaEstoque(TProduto& item)
{
    TTabelaAberta& produto = TabelaObrigatoria(QStringLiteral("Produto"));
    produto.AtivaTag(QStringLiteral("Produto1"));
    dbf::CursorDbf& c = produto.Cursor();
    // A product that is not found reads as a stock of zero, so VerificaEstoqueItem refuses any
    // positive quantity of it.
    if (!c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), item.GetCodProd()}})))
        return 0;
    return c.Valor(QStringLiteral("ESTOQUE")).toDouble();
}

bool TDmDBF::VerificaEstoqueItem(TProduto& item)
{
    const TParamsEcf& p = *ParamsEcf();
    // Services, a shop that does not validate stock, and fuel pass before any table is read.
    if (item.GetTipoProd() == u"S" || p.ParamEcf.ValidarEst == u"N" || Combustivel(item))
        return true;
    // The mere presence of the PediPDV column switches this rule on; its value is not read.
    // BaixaEstoqueItem has the same test, so items of an imported order are neither checked nor
    // written down here.
    if (ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) && PedidoImportado())
        return true;
    // Both sides are compared as integers scaled by three decimals, so residue of binary fractions
    // does not decide the sale. With 2.5 in stock, a request for 2.5 passes as 2500 <= 2500 and a
    // request for 3 fails as 3000 > 2500.
    return EmInteiroEscalado(item.GetQuantidade(), 3) <= EmInteiroEscalado(ConsultaEstoque(item), 3);
}

// Keeps one movement row per product, day, customer and document: a product sold twice on a coupon
// adds to the row it already has. The row is always written under the cash customer, and
// AtualizaClienteMvGeral moves it to the chosen one later.
void TDmDBF::BaixaEstoqueItem(int indiceItem)
{
    const TParamsEcf& p = *ParamsEcf();
    const TProduto* fila = ColProdutos()->GetItem(indiceItem);
    // The index counts from zero and the message from one: index 0 is reported as item 1.
    if (!fila)
        throw ErroBancoDados(QStringLiteral("Item %1 não está na fila de venda").arg(indiceItem + 1));
    const TProduto& item = *fila;
    if (p.ParamEcf.AtualizaEst == u"N" || Combustivel(item)
        || (ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) && PedidoImportado())
        || ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("NBxaFisc")))
        return;
    // Only an explicit "N" in ESTOQPDVFI stops the write-down. When ParPost is absent, lacks the
    // column or has no record, the method goes on.
    if (p.ParamEcf.UsaPosto == u"S") {
        TTabelaAberta* parPost = Tabela(QStringLiteral("ParPost"));
        if (parPost && parPost->TemColuna(QStringLiteral("ESTOQPDVFI")) && parPost->Cursor().Primeiro()
            && parPost->Cursor().Valor(QStringLiteral("ESTOQPDVFI")).toString() == u"N")
            return;
    }
    const QDate data = DataMovimento();
    TLivroEstoque livro(*this);
    // Stock and average cost are taken before the row is touched, because both go into it as the
    // state before the sale.
    const TEstoqueCusto antes = livro.CalculaEstoqueData(item.GetCodProd(), data);
    TTabelaAberta& mv = TabelaObrigatoria(QStringLiteral("MvGeral"));
    mv.AtivaTag(QStringLiteral("MvGeral1"));
    dbf::CursorDbf& c = mv.Cursor();
    const QString documento = CodigoDocumento();
    const dbf::Valores chave = {{QStringLiteral("CODPROD"), item.GetCodProd()},
                                {QStringLiteral("DATAMOVIM"), data},
                                {QStringLiteral("TIPOMOV"), kMovimentoVenda},
                                {QStringLiteral("CODCLIFOR"), p.ClienteAv()},
                                {QStringLiteral("DOCUMENTO"), documento}};
    const bool existe = c.Busca(c.ChaveDasColunas(chave));
    const double quantidade = existe ? c.Valor(QStringLiteral("QUANTIDADE")).toDouble() : 0;
    dbf::Valores valores = chave;
    // ESTOQANT adds back what this row had already taken. A first sale of 2 with the ledger at 10
    // writes ESTOQANT 10 and QUANTIDADE 2; a second sale of 3 with the ledger at 8 writes 2 + 8 =
    // 10 and 2 + 3 = 5. VALORMOV simply takes the price of the latest sale.
    valores.append({{QStringLiteral("ESTOQANT"), quantidade + antes.estoque},
                    {QStringLiteral("QUANTIDADE"), quantidade + item.GetQuantidade()},
                    {QStringLiteral("PRCUSTO"), antes.media},
                    {QStringLiteral("PRECMEDANT"), antes.media},
                    {QStringLiteral("VALORMOV"), item.GetPreco()}});
    if (existe)
        AlteraRegistro(mv, valores);
    else
        IncluiRegistro(mv, valores);
    // Has to follow the write, since the recalculation from this date on must count the new
    // quantity.
    livro.RecalculaDesde(item.GetCodProd(), data);
}

// Gives the item's quantity back by naming the same product, date, document, customer and type
// that the write-down recorded. The customer is looked up from the coupon's COO because a closed
// sale may already have moved its rows to the customer chosen.
void TDmDBF::EstornaEstoqueItem(TProduto& item)
{
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    QString cliente;
    BuscaClienteCupom(coo, cliente);
    // A coupon with no customer of its own is the cash customer's, as its movements are.
    if (cliente.isEmpty())
        cliente = ParamsEcf()->ClienteAv();
    TLivroEstoque(*this).EstornaMovimentoEstoque(item.GetCodProd(), DataMovimento(), item.GetQuantidade(),
                                                 CodigoDocumento(), cliente, kMovimentoVenda);
}

void TDmDBF::AtualizaClienteMvGeral()
{
    const TParamsEcf& p = *ParamsEcf();
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const QString cliente = enc && enc->GetCliente() ? enc->GetCliente()->GetCodCliente() : QString();
    // A closing with no customer chosen carries an empty one: its movements stay the cash
    // customer's, or the cancellation would no longer find them to give the stock back.
    if (cliente.isEmpty() || cliente == p.ClienteAv())
        return;
    const QDate data = DataMovimento();
    const QString documento = CodigoDocumento();
    TTabelaAberta& mv = TabelaObrigatoria(QStringLiteral("MvGeral"));
    const TColProdutos& itens = *ColProdutos();
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto* item = itens.GetItem(i);
        // A cancelled item is passed over, so it never leads to a change of customer by itself.
        if (item->GetCancelado())
            continue;
        mv.AtivaTag(QStringLiteral("MvGeral1"));
        dbf::CursorDbf& c = mv.Cursor();
        // Two lines of the same product share one row. The first moves it to the new customer, the
        // second no longer finds it under the cash customer, and nothing is changed twice.
        if (c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), item->GetCodProd()},
                                       {QStringLiteral("DATAMOVIM"), data},
                                       {QStringLiteral("TIPOMOV"), kMovimentoVenda},
                                       {QStringLiteral("CODCLIFOR"), p.ClienteAv()},
                                       {QStringLiteral("DOCUMENTO"), documento}})))
            AlteraRegistro(mv, {{QStringLiteral("CODCLIFOR"), cliente}});
    }
}
