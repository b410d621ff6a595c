// Quotes and orders of the back office imported into a sale on table files: the header with
// its customer and terms, and its items priced as the document priced them.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// An empty date column gives an empty text, since Qt formats an invalid date as an empty string.
QString DataBr(const dbf::CursorDbf& c, const char* coluna)
{
    return c.Valor(QLatin1String(coluna)).toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A plain copy of one item row, independent of the cursor. The tax fields stay at zero when the
// table lacks their columns.
struct ItemDocumento {
    QString codProd;
    double preco = 0;
    double quantidade = 0;
    double aliquota = 0;
    double base = 0;
    double aliqIss = 0;
};

// The document's rows of `codigo` by the table's first tag, read before any product lookup
// moves other cursors.
QList<ItemDocumento> LeItens(TTabelaAberta& t, const QString& tag, const QString& coluna, const QString& codigo,
                             const char* preco)
{
    t.AtivaTag(tag);
    dbf::CursorDbf& c = t.Cursor();
    // The key holds only the document's code, the first part of the index key, so it works as a
    // prefix shared by all rows of that document.
    const QByteArray chave = c.ChaveDasColunas({{coluna, codigo}});
    QList<ItemDocumento> linhas;
    // Index order keeps rows of one document together, so the walk can stop at the first key with
    // another prefix. With keys of documents 00012, 00012 and 00013, a search for 00012 returns
    // two rows. A code that is not found returns an empty list.
    for (bool ok = c.Busca(chave); ok && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        ItemDocumento l;
        l.codProd = Texto(c, "CODPROD");
        // The price column is a parameter because the tables name it differently: VALORUNIT in
        // OrcItem, VLRUNIT in PedidoI.
        l.preco = Numero(c, preco);
        l.quantidade = Numero(c, "QUANTIDADE");
        if (t.TemColuna(QStringLiteral("ALIQICMS")))
            l.aliquota = Numero(c, "ALIQICMS");
        if (t.TemColuna(QStringLiteral("BASEICMS")))
            l.base = Numero(c, "BASEICMS");
        if (t.TemColuna(QStringLiteral("ALIQISS")))
            l.aliqIss = Numero(c, "ALIQISS");
        linhas.append(l);
    }
    return linhas;
}

} // namespace

// Builds the product from the register, then puts the document's price and quantity over it.
// Returns null when the code is no longer in Produto; both importers then leave that row out.
std::unique_ptr<TProduto> TDmDBF::ItemDoDocumento(const QString& codProd, double preco, double quantidade)
{
    bool achou = false;
    TTabelaAberta& produto = LocalizaProduto(QStringLiteral("Produto1"), QStringLiteral("CODPROD"), codProd, achou);
    std::unique_ptr<TProduto> item = achou ? MontaProduto(produto) : nullptr;
    if (item) {
        const TFuncoesVorpane& f = *Funcoes();
        item->SetPreco(f.AjustaValor(preco));
        item->SetQuantidade(f.AjustaQuantidade(quantidade));
        // The document's price is the one to charge, so no discount brought from the register may
        // lower it.
        item->SetVlrDesc(0);
    }
    return item;
}

// Returns null, after telling the operator why, when the quote is missing or may not be imported.
// Otherwise it returns the header alone: the items are read here just for the total, and the
// caller fetches them with BuscaItensOrcamento.
std::unique_ptr<TOrcamento> TDmDBF::BuscaOrcamento(const QString& codOrcamento, const QString& /*empresa*/)
{
    if (!LocalizaCodigo(QStringLiteral("OrcCabe"), QStringLiteral("OrcCabe1"), QStringLiteral("CODORC"), codOrcamento,
                        5)) {
        MostraMensagem(QStringLiteral("Não foi possível encontrar o Orçamento!"), mtAlerta, mbOk);
        return nullptr;
    }
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("OrcCabe")).Cursor();
    // An invoiced quote is refused only while ImpOrcFechado is "N"; any other value lets it in
    // again.
    if (ParamsEcf()->ParamEcf.ImpOrcFechado == u"N" && c.Valor(QStringLiteral("FATURADO")).toBool()) {
        MostraMensagem(QStringLiteral("Este Orçamento já está faturado!"), mtAlerta, mbOk);
        return nullptr;
    }
    auto orc = std::make_unique<TOrcamento>();
    orc->SetCodigo(Texto(c, "CODORC"));
    orc->SetCodCliente(Texto(c, "CODCLIE"));
    orc->SetCodEmpresa(Texto(c, "EMPRESA"));
    orc->SetCodVendedor(Texto(c, "CODVEND"));
    orc->SetData(DataBr(c, "DATAORC"));
    orc->SetDesconto(Numero(c, "DESCONTO"));
    orc->SetPercDesconto(Numero(c, "DESCPERC"));
    orc->SetCodPrazo(Texto(c, "CODPRAZO"));
    orc->SetObservacao(Texto(c, "OBSERVACAO").left(50));
    // Comes after the header fields are copied, because it searches OrcCabe again and moves the
    // very cursor that c refers to.
    std::unique_ptr<TColProdutos> itens = BuscaItensOrcamento(orc->GetCodigo(), QString());
    // The percentage comes off first, then the fixed discount: items of 200 with 10 percent and 5
    // off give 0.9 * 200 - 5 = 175. Items dropped for lack of stock are not in the sum.
    orc->SetTotal(itens ? (1 - orc->GetPercDesconto() / 100) * itens->TotalLiquido() - orc->GetDesconto() : 0);
    return orc;
}

std::unique_ptr<TColProdutos> TDmDBF::BuscaItensOrcamento(const QString& codOrcamento, const QString& /*empresa*/)
{
    // Filling with zeros here lets the method take a typed code as well as a stored one: 123
    // becomes 00123.
    const QString codigo = Funcoes()->PreencheZeros(codOrcamento, 5);
    // Null means the quote does not exist. A quote whose rows are missing or all dropped gives an
    // empty collection instead, unlike BuscaItensPedido, where no rows means null.
    if (!LocalizaCodigo(QStringLiteral("OrcCabe"), QStringLiteral("OrcCabe1"), QStringLiteral("CODORC"), codigo, 0))
        return nullptr;
    const QList<ItemDocumento> linhas =
        LeItens(TabelaObrigatoria(QStringLiteral("OrcItem")), QStringLiteral("OrcItem1"), QStringLiteral("CODORC"),
                codigo, "VALORUNIT");
    auto itens = std::make_unique<TColProdutos>();
    for (const ItemDocumento& l : linhas) {
        std::unique_ptr<TProduto> item = ItemDoDocumento(l.codProd, l.preco, l.quantidade);
        if (!item)
            continue;
        // Lack of stock drops this item alone, with a message; the rest of the quote still goes
        // into the sale.
        if (!VerificaEstoqueItem(*item)) {
            MostraMensagem(QStringLiteral("O Produto ") + item->GetCodProd() + QStringLiteral(" - ")
                               + item->GetDescricao() + QStringLiteral("\rnão possui estoque suficiente!!!"),
                           mtAlerta, mbOk);
            continue;
        }
        itens->AdicionaItem(std::move(item));
    }
    return itens;
}

namespace {

// Orders of type 51 are numbered; the others keep their letter before a number of 5.
QString CodigoPedidoDbf(const QString& tipoPedido, const QString& codPedido)
{
    const TFuncoesVorpane& f = *Funcoes();
    if (tipoPedido == u"51")
        return f.PreencheZeros(codPedido, 6);
    // For other types "A12" becomes "A00012": the letter is kept and at most five characters after
    // it are used. Type 51 turns 123 into 000123.
    return codPedido.left(1) + f.PreencheZeros(codPedido.mid(1, 5), 5);
}

} // namespace

std::unique_ptr<TPedido> TDmDBF::BuscaPedido(const QString& tipoPedido, const QString& codPedido,
                                             const QString& /*empresa*/)
{
    const QString codigo = CodigoPedidoDbf(tipoPedido, codPedido);
    if (!LocalizaCodigo(QStringLiteral("PedidoC"), QStringLiteral("PedidoC1"), QStringLiteral("CODPEDIDO"), codigo,
                        0)) {
        MostraMensagem(QStringLiteral("Não foi possível encontrar o Pedido!"), mtAlerta, mbOk);
        return nullptr;
    }
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("PedidoC")).Cursor();
    // Where Paramet has PediPDV, an order must be invoiced and not yet taken by a till, so its PDV
    // column must be blank. This is the reverse of the quote, which being invoiced may block. The
    // same column makes the stock methods skip the items of an imported order.
    if (ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV"))) {
        if (!Texto(c, "PDV").trimmed().isEmpty()) {
            MostraMensagem(QStringLiteral("Pedido Já Importado !!!"), mtAlerta, mbOk);
            return nullptr;
        }
        if (!c.Valor(QStringLiteral("FATURADO")).toBool()) {
            MostraMensagem(QStringLiteral("Pedido não foi faturado !!!"), mtAlerta, mbOk);
            return nullptr;
        }
    }
    auto pedido = std::make_unique<TPedido>();
    pedido->SetTipoDav(tipoPedido);
    pedido->SetCodigo(Texto(c, "CODPEDIDO"));
    pedido->SetCodCliente(Texto(c, "CODCLIENTE"));
    pedido->SetCodVendedor(Texto(c, "CODVEND"));
    pedido->SetData(DataBr(c, "DATAPEDIDO"));
    pedido->SetDesconto(Numero(c, "DESCVLR"));
    // DESCONTO is the percentage here and DESCVLR the amount, whereas in OrcCabe DESCONTO is the
    // amount and DESCPERC the percentage. Copying these lines from one document to the other would
    // swap the two.
    pedido->SetPercDesconto(Numero(c, "DESCONTO"));
    pedido->SetFrete(Numero(c, "FRETE_ACRE"));
    pedido->SetCodPrazo(Texto(c, "CODPRAZO"));
    pedido->SetObservacao(Texto(c, "OBSERV1").left(50));
    // An order whose customer is not found is still imported, just without a name.
    if (LocalizaCliente(pedido->GetCodCliente()))
        pedido->SetNomeCliente(Texto(TabelaObrigatoria(QStringLiteral("Cliente")).Cursor(), "NOME"));
    std::unique_ptr<TColProdutos> itens = BuscaItensPedido(pedido->GetCodigo(), tipoPedido, QString(), QString());
    // The sum covers the items alone. The header's discounts and freight are not applied to it, as
    // the quote's discounts are; they travel in their own fields.
    pedido->SetTotal(itens ? itens->TotalLiquido() : 0);
    return pedido;
}

// Expects the code as stored, since nothing is padded here. Null stands both for an order without
// rows and for a failure already shown to the operator, and BuscaPedido then gives a total of 0.
// Stock is not checked, unlike the items of a quote.
std::unique_ptr<TColProdutos> TDmDBF::BuscaItensPedido(const QString& codPedido, const QString& /*tipoPedido*/,
                                                       const QString& /*codCliente*/, const QString& /*empresa*/)
{
    try {
        const QList<ItemDocumento> linhas =
            LeItens(TabelaObrigatoria(QStringLiteral("PedidoI")), QStringLiteral("PedidoI1"),
                    QStringLiteral("CODPEDIDO"), codPedido, "VLRUNIT");
        if (linhas.isEmpty())
            return nullptr;
        auto itens = std::make_unique<TColProdutos>();
        const bool icmsDoPedido = ParamsEcf()->ParamEcf.UsarIcmsPedido == u"S";
        for (const ItemDocumento& l : linhas) {
            std::unique_ptr<TProduto> item = ItemDoDocumento(l.codProd, l.preco, l.quantidade);
            if (!item)
                continue;
            if (icmsDoPedido) {
                const bool servico = item->GetTipoProd() == u"S";
                // A service takes the ISS rate over a full base of 100 percent, other items the
                // ICMS rate and base of the order. Both are set before RetornaAliquotaProduto is
                // called, because it receives the item to find the code for its rate.
                item->SetAliquota(servico ? l.aliqIss : l.aliquota);
                item->SetPercBaseIcms(servico ? 100.0 : l.base);
                QString codigo;
                RetornaAliquotaProduto(*item, codigo);
                item->SetCodAliquota(codigo);
                // "xx" marks a rate with no registered code. The item is left out with a message
                // and the others are still imported.
                if (codigo == u"xx") {
                    MostraMensagem(QStringLiteral("Alíquota ") + TextoGeralBr(item->GetAliquota()) + u'-'
                                       + item->GetTipoProd() + QStringLiteral("  não Cadastrada!!!"),
                                   mtAlerta, mbOk);
                    continue;
                }
            }
            itens->AdicionaItem(std::move(item));
        }
        return itens;
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Não Foi Possível Importar o Pedido : \r") + TextoExcecao(e), mtAlerta, mbOk);
        return nullptr;
    }
}
