// The coupon's rows while the sale goes on: the closing row at the first item, one item row
// per item, and the small reads and counters the sale and the TEF ask of the coupon.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/IControleVenda.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartao.h"
#include "core/registros/classProduto.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/PedidoVendaDbf.h"
#include "data/exchange/ReceberDbf.h"
#include "data/exchange/TabelaAberta.h"

// Makes sure the coupon has its closing row before the item row is written. It returns true or
// raises; a closing row that is already closed, or belongs to another coupon, stops the item
// before anything is written.
bool TDmDBF::GravaItemVenda()
{
    const TCupomDbf cupom = CupomAtual(*this);
    if (LocalizaEncerra(*this, cupom.pdv, cupom.coo)) {
        // Only this till's own open coupon, met again after a restart, takes more items.
        const TDonoCupomDbf dono = DonoEncerraAtual(*this);
        if (dono.fechado || !dono.DoCupom(cupom))
            throw ErroBancoDados(dono.MotivoRecusa(cupom));
    } else {
        // FLAG "N" marks the coupon as open, which VerificaSituacaoEncerra later reports as 1. The
        // customer starts as ClienteAv, the same default BuscaClienteCupom falls back on.
        IncluiRegistro(*TabelaEncerra(), {{QStringLiteral("PDV"), cupom.pdv},
                                          {QStringLiteral("CUPOM"), cupom.coo},
                                          {QStringLiteral("DTMOVIMEN"), cupom.data},
                                          {QStringLiteral("CODCLIENTE"), ParamsEcf()->ClienteAv()},
                                          {QStringLiteral("NUMPDV"), QString(cupom.letra)},
                                          {QStringLiteral("FLAG"), QStringLiteral("N")},
                                          {QStringLiteral("MAQUINA"), cupom.maquina}});
    }
    GravaOperacaoItem(QStringLiteral("I"), ControleVenda()->GetIndiceItem());
    return true;
}

// "I" adds the item's row and "E" removes it; another letter writes nothing. The index counts from
// zero in the sale queue, so the message adds 1. The product must still be in the queue when its
// row is removed, because its code is part of the search.
void TDmDBF::GravaOperacaoItem(const QString& operacao, int indiceItem)
{
    const TCupomDbf cupom = CupomAtual(*this);
    const TProduto* fila = ColProdutos()->GetItem(indiceItem);
    if (!fila)
        throw ErroBancoDados(QStringLiteral("Item %1 não está na fila de venda").arg(indiceItem + 1));
    const TProduto& item = *fila;
    if (operacao == u"I") {
        const TParamsEcf& p = *ParamsEcf();
        dbf::Valores linha = {{QStringLiteral("PDV"), cupom.pdv},
                              {QStringLiteral("CUPOM"), cupom.coo},
                              {QStringLiteral("ITEM"), NumeroItemDbf(indiceItem)},
                              {QStringLiteral("PRODUTO"), item.GetCodProd()},
                              {QStringLiteral("QUANTIDADE"), item.GetQuantidade()},
                              {QStringLiteral("VLRITEM"), item.GetPreco()},
                              {QStringLiteral("DATA"), cupom.data},
                              {QStringLiteral("NUMPDV"), QString(cupom.letra)},
                              {QStringLiteral("FLAG"), QStringLiteral("N")},
                              {QStringLiteral("ALIQICMS"), item.GetAliquota()},
                              {QStringLiteral("MAQUINA"), cupom.maquina}};
        if (p.ParamEcf.UsaPosto == u"S")
            linha.append({QStringLiteral("TURNO"), QString::number(p.Execucao.TurnoAtual)});
        IncluiRegistro(*TabelaVendas(), linha);
    } else if (operacao == u"E") {
        QString cliente;
        BuscaClienteCupom(cupom.coo, cliente);
        // An item with no row ends here quietly, before the order is touched.
        if (!LocalizaItemVenda(*this, cupom.pdv, cupom.coo, NumeroItemDbf(indiceItem), item.GetCodProd()))
            return;
        const double quantidade = TabelaVendas()->Cursor().Valor(QStringLiteral("QUANTIDADE")).toDouble();
        // The row number is kept because the order's reversal may move the Vendas cursor. Without
        // going back to it, the deletion below could take another row.
        const quint32 linha = TabelaVendas()->Cursor().registro().numero;
        TPedidoVendaDbf(*this, cupom).EstornaItemPedido(cliente, quantidade, item.GetCodProd());
        TabelaVendas()->Cursor().VaiPara(linha);
        ExcluiRegistro(*TabelaVendas());
    }
}

// The base class's step runs first; if it raises, the row keeps the "N" it was inserted with. An
// item with no row is passed over without an error.
void TDmDBF::ConfirmaItemVenda(int indiceItem)
{
    TDmPdvFisc::ConfirmaItemVenda(indiceItem);
    const TCupomDbf cupom = CupomAtual(*this);
    if (LocalizaItemVenda(*this, cupom.pdv, cupom.coo, NumeroItemDbf(indiceItem)))
        AlteraRegistro(*TabelaVendas(), {{QStringLiteral("FLAG"), QStringLiteral("S")}});
}

// The default is set before the search, so codCliente has a value even when the coupon has no
// closing row. The till number is padded to four digits to match the table: till 3 is sought as
// 0003.
void TDmDBF::BuscaClienteCupom(const QString& cupom, QString& codCliente)
{
    codCliente = ParamsEcf()->ClienteAv();
    if (LocalizaEncerra(*this, Funcoes()->FormataNumeroZeros(Pdv(), 4), cupom))
        codCliente = Texto(TabelaEncerra()->Cursor(), "CodCliente");
}

bool TDmDBF::VerificaCupomGravado(const QString& cupom)
{
    // Only the row's presence counts, not its flag, so a coupon still taking items is reported as
    // recorded too.
    return LocalizaEncerra(*this, Funcoes()->FormataNumeroZeros(Pdv(), 4), cupom);
}

// Table files keep no cancelled coupons: a row present is an active one.
bool TDmDBF::VerificaCupomAtivo(const QString& cupom, const QString& pdv, const QString& /*empresa*/)
{
    return LocalizaEncerra(*this, Funcoes()->PreencheZeros(pdv, 4), cupom);
}

// As the item steps open the closing row ("N") and the closing finalises it: a closing cut
// after the printer closed the coupon is recorded again only while its row is still open.
int TDmDBF::VerificaSituacaoEncerra(const QString& /*empresa*/, const QString& pdv, const QString& cupom)
{
    if (!LocalizaEncerra(*this, Funcoes()->PreencheZeros(pdv, 4), cupom))
        return 0;
    // 0 means no row, 1 a row still open, and 2 a row with any other flag, a blank one included.
    return Texto(TabelaEncerra()->Cursor(), "Flag") == u"N" ? 1 : 2;
}

// Table files hold no cash openings: with no check to pass, every operator may open a coupon.
bool TDmDBF::VerificaCaixaAberto()
{
    return true;
}

// Works in two passes: the first notes the row numbers of the coupon, the second visits each one
// and looks its product up, so the walk does not depend on where those lookups leave the cursors.
// Items whose product is not found, or is refused by MontaProduto, are left out. The list returned
// may be empty but is not null.
std::unique_ptr<TColProdutos> TDmDBF::BuscaItensCupom()
{
    auto itens = std::make_unique<TColProdutos>();
    const TCupomDbf cupom = CupomAtual(*this);
    TTabelaAberta& vendas = *TabelaVendas();
    QList<quint32> linhas;
    const dbf::CursorDbf& c = vendas.Cursor();
    // Starts at the coupon's first item and follows the active tag, so the first row of another
    // till or coupon ends the walk.
    for (bool ok = LocalizaItemVenda(*this, cupom.pdv, cupom.coo); ok; ok = vendas.Cursor().Proximo()) {
        if (Texto(c, "Pdv") != cupom.pdv || Texto(c, "Cupom") != cupom.coo)
            break;
        linhas.append(c.registro().numero);
    }
    for (const quint32 numero : linhas) {
        // The rows are reached by number, with no tag active; one that can no longer be reached is
        // skipped.
        vendas.AtivaTag(QString());
        if (!vendas.Cursor().VaiPara(numero))
            continue;
        // What was sold is copied from the row before the product is built, because MontaProduto
        // fills in zero quantity, zero discount and today's registered price.
        const QString codProd = Texto(c, "Produto");
        const double quantidade = c.Valor(QStringLiteral("QUANTIDADE")).toDouble();
        const double desconto = c.Valor(QStringLiteral("DESCONTO")).toDouble();
        const QString unidade = Texto(c, "Unidade");
        const double preco = c.Valor(QStringLiteral("VLRITEM")).toDouble();
        bool achou = false;
        TTabelaAberta& produto = LocalizaProduto(QStringLiteral("Produto1"), QStringLiteral("CODPROD"), codProd, achou);
        std::unique_ptr<TProduto> item = achou ? MontaProduto(produto) : nullptr;
        if (!item)
            continue;
        item->SetQuantidade(quantidade);
        item->SetVlrDesc(desconto);
        item->SetUnidadeSaida(unidade);
        // Only the selling price is replaced. For an item sold at 9.50 and now registered at
        // 10.00, GetPreco gives 9.50 while the base and table prices stay at 10.00.
        item->SetPreco(preco);
        itens->AdicionaItem(std::move(item));
    }
    return itens;
}

// Table files keep one card per coupon, on its closing row.
std::unique_ptr<TColCartoes> TDmDBF::BuscaCartoesCupom(const QString& cupom)
{
    // The list comes back empty, not null, when the coupon has no closing row, when the row names
    // no administrator, or when BuscaCartao does not return a card for it.
    auto cartoes = std::make_unique<TColCartoes>();
    if (!LocalizaEncerra(*this, Funcoes()->FormataNumeroZeros(Pdv(), 4), cupom))
        return cartoes;
    const dbf::CursorDbf& e = TabelaEncerra()->Cursor();
    // The columns are copied out before BuscaCartao runs, so the values hold even if that search
    // moves a cursor.
    const QString administradora = Texto(e, "CardAdmin");
    const QString rede = Texto(e, "NomeRede");
    const QString documento = Texto(e, "DocTef");
    const QString hora = Texto(e, "HrTransTef");
    const QDate data = e.Valor(QStringLiteral("DTTRANSTEF")).toDate();
    const QString identificacao = Texto(e, "NumTrans");
    const double valor = e.Valor(QStringLiteral("VLRCARTAO")).toDouble();
    // The document is the last two digits of the four-digit till followed by the coupon: till 0012
    // and coupon 000345 give 12000345.
    const QString codDocto = Texto(e, "Pdv").mid(2, 2) + Texto(e, "Cupom");
    if (administradora.trimmed().isEmpty())
        return cartoes;
    std::unique_ptr<TCartao> cartao = BuscaCartao(administradora);
    if (!cartao)
        return cartoes;
    cartao->SetRede(rede);
    cartao->SetNsuDocumento(documento);
    cartao->SetHora(hora);
    // A row without a transaction date yields an invalid QDate, whose text is empty.
    cartao->SetData(data.toString(QStringLiteral("dd/MM/yyyy")));
    cartao->SetIdentificacao(identificacao);
    cartao->SetVlrConvenio(valor);
    cartao->SetDocumento(codDocto);
    cartoes->Add(std::move(cartao));
    return cartoes;
}

// The card taken back at the network no longer pays the coupon: its columns are emptied and
// the receivable its closing wrote for the administrator goes with them, in the caller's
// transaction; one the finance office already settled stays, and is told.
void TDmDBF::CancelaCartaoCupom(const QString& cupom, const QString& /*identificacao*/)
{
    // The coupon is padded to six digits before the search, so 345 is sought as 000345.
    const QString coo = Funcoes()->PreencheZeros(cupom, 6);
    if (!LocalizaEncerra(*this, Funcoes()->FormataNumeroZeros(Pdv(), 4), coo))
        return;
    // The coupon's data and the administrator are taken while the row is still intact: the update
    // below empties CLIENCAR, and without it the receivable could not be found.
    const TCupomDbf gravado = CupomDaLinhaEncerra(*this, coo);
    const QString administradora = TabelaEncerra()->TemColuna(QStringLiteral("CLIENCAR"))
                                       ? Texto(TabelaEncerra()->Cursor(), "ClienCar")
                                       : QString();
    // Emptying CARDADMIN is also what makes BuscaCartoesCupom stop listing the card. The date is
    // cleared with a null value and the amount with zero, as neither is a text column.
    AlteraRegistro(*TabelaEncerra(), {{QStringLiteral("PRAZOCAR"), QString()},
                                      {QStringLiteral("CLIENCAR"), QString()},
                                      {QStringLiteral("CARDADMIN"), QString()},
                                      {QStringLiteral("NUMTRANS"), QString()},
                                      {QStringLiteral("NOMEREDE"), QString()},
                                      {QStringLiteral("HRTRANSTEF"), QString()},
                                      {QStringLiteral("FINALIZAC"), QString()},
                                      {QStringLiteral("NUMCARTAO"), QString()},
                                      {QStringLiteral("DOCTEF"), QString()},
                                      {QStringLiteral("BANDEIRA"), QString()},
                                      {QStringLiteral("DTTRANSTEF"), QVariant()},
                                      {QStringLiteral("VLRCARTAO"), 0.0}});
    // A table without CLIENCAR, or a row with it blank, names no administrator, so no receivable
    // is looked for.
    if (administradora.trimmed().isEmpty())
        return;
    // Returns the receivables left in place because they were already settled. Inside a
    // transaction the notice about them waits for the commit and is dropped if the owner undoes
    // it; outside one it is shown at once.
    const QStringList pagos = TReceberDbf(*this, gravado).ExcluiReceberCartao(administradora);
    if (!pagos.isEmpty())
        AvisaAoConfirmar(QStringLiteral("Receber do cartão já baixado não foi excluído !!!\r") + pagos.join(u'\r')
                         + QStringLiteral("\rAvisar ao setor financeiro"));
}
