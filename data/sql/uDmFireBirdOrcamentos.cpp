// Quotes of the back office: the importable ones of a period, one quote after its checks,
// its items as sale items, and the payments it carries into the closing record.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classKit.h"
#include "core/registros/classProduto.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/ImportacaoDav.h"
#include "data/sql/kit/ModuloComum.h"

using sql::Numero;
using sql::Texto;

namespace {

// Shows the message and nothing more; the caller still has to return its null result.
void Recusa(const QString& texto)
{
    MostraMensagem(texto, mtAlerta, mbOk);
}

} // namespace

// The optional conditions are added to the text first, and their parameters are bound later under
// the same tests. A condition added in one place needs its twin in the other.
QAbstractItemModel* TDmFireBird::PesquisaOrcamentos(const QString& dataInicial, const QString& dataFinal,
                                                    const QString& codCliente, const QString& empresa)
{
    // The period is built around the fiscal printer's movement date, not the computer's clock.
    const QDate movimento = ImpressoraFiscal()->DataMovimento();
    const TParamsEcf& p = Params();
    const QString feed = p.Importacao.CODIGOFEEDECF;
    // A null CANCELADO counts as 'N' through coalesce; compared directly, null <> 'S' would not be
    // true and the row would drop out of the list.
    QString sql = QStringLiteral(
        "select ORCCABE.CODORC, ORCCABE.DATAORCAMENTO, ORCCABE.TOTALORCAMENTO, CLIENTE.NOME AS NOMECLIENTE, "
        "ORCCABE.CONTATO from ORCCABE inner join CLIENTE on CLIENTE.CODCLIENTE = ORCCABE.CODCLIENTE "
        "where ORCCABE.DATAORCAMENTO between :PDataIni and :PDataFim and ORCCABE.CODEMPRESA = :PCodEmpresa "
        "and ORCCABE.VENDATROCA = 'V' and coalesce(ORCCABE.CANCELADO, 'N') <> 'S'");
    // Three cases: with a feed code configured, just the quotes carrying it; without one and with
    // ImpOrcFechado other than S, just the quotes with a null or empty code; with S, no condition
    // on the code.
    if (!feed.isEmpty())
        sql += QStringLiteral(" and ORCCABE.CODIGOFEED = :PCodigoFeed");
    else if (p.ParamEcf.ImpOrcFechado != u"S")
        sql += QStringLiteral(" and (ORCCABE.CODIGOFEED is null or ORCCABE.CODIGOFEED = '')");
    if (!codCliente.isEmpty())
        sql += QStringLiteral(" and ORCCABE.CODCLIENTE = :PCodCliente");
    // The sort comes last because the conditions above still extend the where clause.
    sql += QStringLiteral(" order by ORCCABE.CODORC descending");
    TDataSetPesquisa& ds = AbrePesquisa(QStringLiteral("PesquisaOrcamentos"), sql);
    sql::Consulta& q = ds.Comando();
    // The start passed along is two days before the movement date: for a movement on the 10th the
    // pair is the 8th and the 10th, and "between" includes both ends.
    q.DefineData(QStringLiteral("PDataIni"), sql::DataDaPesquisa(dataInicial, movimento.addDays(-2)));
    q.DefineData(QStringLiteral("PDataFim"), sql::DataDaPesquisa(dataFinal, movimento));
    q.DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaOuPadrao(empresa));
    // PCodigoFeed is in the text under this same test, so it must not be bound when the code is
    // empty.
    if (!feed.isEmpty())
        q.DefineTexto(QStringLiteral("PCodigoFeed"), feed);
    if (!codCliente.isEmpty())
        q.DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    ds.Abre();
    return &ds;
}

// Fills the header of the quote; its items are read apart by BuscaItensOrcamento. A quote not
// found or refused gives one message and a null pointer, which the caller has to test.
std::unique_ptr<TOrcamento> TDmFireBird::BuscaOrcamento(const QString& codOrcamento, const QString& empresa)
{
    auto q = CriaQuery(QStringLiteral(
        "select CodEmpresa, codorc, codcliente, NomeCliente, CodVendedor, dataorcamento, descontovalor, "
        "descontoperc, descontodevol, Frete, TaxaServico, Observacao, CodPrazo, CodPrazo2, CodigoFeed, "
        "TotalOrcamento, CodForma, Cancelado, CodTVenda from OrcCabe where CodEmpresa = :PCodEmpresa and "
        "Codorc = :PCodOrc"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaOuPadrao(empresa));
    // The code is filled with zeros to eight places before the search, so "123" looks for
    // "00000123". BuscaItensOrcamento does no such filling and needs the code as stored, which is
    // what SetCodigo receives below.
    q->DefineTexto(QStringLiteral("PCodOrc"), sql::FuncoesModulo().PreencheZeros(codOrcamento, 8));
    q->Abre();
    if (q->Eof()) {
        Recusa(QStringLiteral("Não foi possível encontrar o Orçamento!"));
        return nullptr;
    }
    const TParamsEcf& p = Params();
    const QString feed = Texto(*q, "CodigoFeed");
    QString recusa;
    // The first test that applies decides the message, so a cancelled quote is reported as
    // cancelled even when its feed code would be refused too. The record is built only after the
    // tests have passed.
    if (Texto(*q, "Cancelado") == u"S")
        recusa = QStringLiteral("Este orçamento está cancelado!");
    else if (p.ParamEcf.ImpOrcFechado == u"N" && feed == p.ParaCad.CodigoFeed1)
        recusa = QStringLiteral("Este orçamento já foi importado!");
    else if (!p.Importacao.CODIGOFEEDECF.isEmpty() && feed != p.Importacao.CODIGOFEEDECF)
        recusa = QStringLiteral("Orçamento não habilitado para gerar ECF");
    if (!recusa.isEmpty()) {
        Recusa(recusa);
        return nullptr;
    }
    auto o = std::make_unique<TOrcamento>();
    o->SetCodEmpresa(Texto(*q, "CodEmpresa"));
    o->SetCodigo(Texto(*q, "codorc"));
    o->SetCodCliente(Texto(*q, "codcliente"));
    o->SetNomeCliente(Texto(*q, "NomeCliente"));
    o->SetCodVendedor(Texto(*q, "CodVendedor"));
    o->SetData(Texto(*q, "dataorcamento"));
    // Two stored discounts become one: 10.00 of descontovalor and 5.00 of descontodevol give
    // 15.00.
    o->SetDesconto(Numero(*q, "descontovalor") + Numero(*q, "descontodevol"));
    o->SetPercDesconto(Numero(*q, "descontoperc"));
    o->SetTaxaServico(Numero(*q, "TaxaServico"));
    o->SetFrete(Numero(*q, "Frete"));
    o->SetCodPrazo2(Texto(*q, "CodPrazo2"));
    o->SetCodPrazo(Texto(*q, "CodPrazo"));
    // The record keeps the first 50 characters of the note; the stored text is not changed.
    o->SetObservacao(Texto(*q, "Observacao").left(50));
    o->SetCodForma(Texto(*q, "CodForma"));
    o->SetCancelado(Texto(*q, "Cancelado"));
    o->SetCodTVenda(Texto(*q, "CodTVenda"));
    o->SetTotal(Numero(*q, "TotalOrcamento"));
    return o;
}

// Older back-office databases keep no unit on the quote's items: the product's own is read.
std::unique_ptr<TColProdutos> TDmFireBird::BuscaItensOrcamento(const QString& codOrcamento, const QString& empresa)
{
    const bool unidadeNoItem = ColunasTabela(QStringLiteral("ORCITEM")).contains(QStringLiteral("UNIDADESAIDA"));
    // Either form of the query names its last column UnidadeSaida, so ItemOrcamento reads it
    // without knowing which table it came from. The product is joined only when the unit has to
    // come from there.
    auto q = CriaQuery(
        QStringLiteral("select i.codprod, i.precounit, i.quantidade, i.descontovlr, i.CodGrade, %1 "
                       "from OrcItem i%2 where i.CodEmpresa = :PCodEmpresa and i.Codorc = :PCodOrc "
                       "order by i.Sequencia")
            .arg(unidadeNoItem ? QStringLiteral("i.UnidadeSaida") : QStringLiteral("p.UnidadeSaida"),
                 unidadeNoItem ? QString() : QStringLiteral(" inner join Produto p on p.CodProd = i.CodProd")));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaOuPadrao(empresa));
    q->DefineTexto(QStringLiteral("PCodOrc"), codOrcamento);
    q->Abre();
    // The list is created with the first usable item. A null result therefore means that the quote
    // has no rows, that none could be sold, or that reading failed.
    std::unique_ptr<TColProdutos> itens;
    try {
        for (; !q->Eof(); q->Proximo()) {
            // A row that cannot be sold is left out and the others still go in.
            auto item = ItemOrcamento(*q);
            if (!item)
                continue;
            if (!itens)
                itens = std::make_unique<TColProdutos>();
            itens->AdicionaItem(std::move(item));
        }
    } catch (const std::exception& e) {
        // An exception drops the items already gathered as well: if the third of five rows throws,
        // the caller gets null, not the first two.
        Recusa(QStringLiteral("Não Foi Possível Importar o Orçamento : \n") + QString::fromUtf8(e.what()));
        return nullptr;
    }
    return itens;
}

// One stored row as a sale item; nil (after a message) when it cannot be sold.
std::unique_ptr<TProduto> TDmFireBird::ItemOrcamento(const sql::Consulta& linha)
{
    auto item = BuscaProduto(sql::CodigoComGrade(Texto(linha, "codprod"), Texto(linha, "CodGrade")));
    if (!item)
        return nullptr;
    const double quantidade = Numero(linha, "quantidade");
    // Refused here, before the quantity goes into the price calculation below.
    if (quantidade == 0) {
        sql::AvisaQuantidadeZero(*item);
        return nullptr;
    }
    item->SetQuantidade(sql::FuncoesModulo().AjustaQuantidade(quantidade));
    // The prices are worked out from the quantity as stored in the row, not from the adjusted one
    // just set on the item, since the stored price and discount belong to that row.
    sql::PrecosDaLinha(*item, Numero(linha, "precounit"), quantidade, Numero(linha, "descontovlr"));
    const QString unidade = Texto(linha, "UnidadeSaida").trimmed();
    // The conversion comes before the stock check, so that VerificaEstoqueItem receives the item
    // with the unit and factor of the quote already on it.
    if (unidade != item->GetUnidadeSaida())
        ConverteUnidade(*item, unidade);
    if (!VerificaEstoqueItem(*item)) {
        Recusa(QStringLiteral("O Produto ") + item->GetCodProd() + QStringLiteral(" - ") + item->GetDescricao()
               + QStringLiteral("\nnão possui estoque suficiente!"));
        return nullptr;
    }
    // Components are looked up last, when the item has passed the other checks.
    if (VerificaKit(item->GetCodProd()))
        item->SetComponentesKit(BuscaComponentesKit(item->GetCodProd()));
    return item;
}

// Unit, factor and the multiply-or-divide mark are set together from one ProdUnid row, so they
// stay consistent with each other. A unit without a row for this product leaves the item with its
// own unit, and no message is shown.
void TDmFireBird::ConverteUnidade(TProduto& item, const QString& unidade)
{
    auto q = CriaQuery(QStringLiteral("select FatorConversao, MultDivide from ProdUnid where CodProd = :PCodProd "
                                      "and Unidade = :PUnidade"));
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PUnidade"), unidade);
    q->Abre();
    if (q->Eof())
        return;
    item.SetUnidadeSaida(unidade);
    item.SetFatorConvBaixa(Numero(*q, "FatorConversao"));
    item.SetMultDivBaixa(Texto(*q, "MultDivide"));
}
