// Readings of a stored coupon (its customer, the order it imported, its items again as
// products, a product's lots) and the customer moves of the finalisation.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "data/sql/LotesVenda.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Any setting other than "S" counts as not grouped. When grouping is on, ClienteDoCupom answers
// the ClienteAv parameter without a query and the two customer updates below leave their tables
// alone.
bool AgrupaVendas()
{
    return ParamsEcf()->ParamEcf.AgruparVendas == u"S";
}

// Grade 0 gives an empty text without a query, and so does a procedure call that returns no row.
// The codes are read from the item, so AplicaLinha must set CodProd and CodGrade before calling
// this.
QString DescricaoGradeItem(TDmFireBird& dm, const TProduto& item)
{
    if (item.GetGrade() == 0)
        return {};
    auto q = dm.CriaQuery(QStringLiteral("select DESCRICAOGRADE from pdescricaograde(:PCodProd, :PCodGrade)"));
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
    q->Abre();
    return q->Eof() ? QString() : q->CampoPorNome(QStringLiteral("DESCRICAOGRADE")).Texto();
}

// The stored row over the product as the lookup built it.
void AplicaLinha(TDmFireBird& dm, const sql::Consulta& q, const QString& empresa, TProduto& item)
{
    auto campo = [&q](const char* nome) { return q.CampoPorNome(QLatin1String(nome)); };
    item.SetCodProd(campo("CodProd").Texto());
    item.SetCodGrade(campo("CodGrade").Texto());
    const double quantidade = campo("Quantidade").Double();
    const double desconto = campo("VlrDesc").Double();
    const double unitario = campo("VlrUnit").Double();
    item.SetQuantidade(quantidade);
    item.SetVlrDesc(desconto);
    const QString serie = campo("NumSerie").Texto();
    // The looked-up product may come without a serial object, so one is made before the number is
    // written into it.
    if (!item.GetSerial())
        item.SetSerial(std::make_unique<TSerial>());
    item.GetSerial()->SetNumSerie(serie);
    item.SetCancelado(campo("Cancelado").Texto() == u"S");
    item.SetUnidadeSaida(campo("UnidadeSaida").Texto());
    // The full unit price stays in Preco, and PrecoBase takes off the row's discount spread over
    // its quantity: 4 units at 10.00 with 2.00 off give 10.00 - 2.00 / 4 = 9.50.
    item.SetPreco(unitario);
    // A row of quantity 0 has no discount per unit to take off.
    item.SetPrecoBase(quantidade == 0 ? unitario : unitario - desconto / quantidade);
    item.SetControleSerie(serie.isEmpty() ? QStringLiteral("N") : QStringLiteral("S"));
    // Reads the code set above, so it has to follow SetCodProd. This and the grade description run
    // queries of their own, while q stays on the current row.
    item.SetLotes(dm.BuscaLotesProduto(empresa, item.GetCodProd()));
    item.SetDescGrade(DescricaoGradeItem(dm, item));
}

} // namespace

void TDmFireBird::BuscaClienteCupom(const QString& cupom, QString& codCliente)
{
    codCliente = ClienteDoCupom(sql::ChavesDoPdv(cupom));
}

// A coupon with no row in Encerra gets the ClienteAv parameter, the same answer as grouped sales.
QString TDmFireBird::ClienteDoCupom(const sql::ChavesCupom& c)
{
    if (AgrupaVendas())
        return ParamsEcf()->ClienteAv();
    auto q = CriaQuery(QStringLiteral("select CodCliente from Encerra where CodEmpresa = :PCodEmpresa and Pdv = :PPdv "
                                      "and Cupom = :PCupom"));
    sql::DefineChaves(*q, c);
    q->Abre();
    return q->Eof() ? ParamsEcf()->ClienteAv() : q->CampoPorNome(QStringLiteral("CodCliente")).Texto();
}

// clienteCupomCancelado_ must already hold the coupon's customer, since it is part of the filter.
// When no type 56 row matches the company, document and customer, the answer is null, so callers
// must test the pointer.
std::unique_ptr<TPedido> TDmFireBird::BuscaPedidoImportadoCupom()
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q = CriaQuery(QStringLiteral(
        "select codpedidoimportado, codempresaimportado, tipopedidoimportado from pedidoc where CodEmpresa = "
        ":PCodEmpresa and TipoPedido = '56' and CodPedido = :PCodPedido and CodCliente = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PCodPedido"), sql::DocumentoCupom(c));
    q->DefineTexto(QStringLiteral("PCodCliente"), clienteCupomCancelado_);
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto pedido = std::make_unique<TPedido>();
    pedido->SetCodEmpresa(q->CampoPorNome(QStringLiteral("codempresaimportado")).Texto());
    pedido->SetTipoDav(q->CampoPorNome(QStringLiteral("tipopedidoimportado")).Texto());
    pedido->SetCodigo(q->CampoPorNome(QStringLiteral("codpedidoimportado")).Texto());
    return pedido;
}

// Only rows still under the ClienteAv customer are moved to the sale's customer; rows already
// under another code keep it. Finding no row is not an error, as the result of Executa is not
// looked at.
void TDmFireBird::AtualizaClienteMvGeral()
{
    if (AgrupaVendas())
        return;
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q = CriaQuery(QStringLiteral(
        "update MvGeral set CodigoAgente = :PCliente where CodEmpresa = :PCodEmpresa and Dt_Movimento = "
        ":PDtMovimento and TipoAgente = 'C' and CodigoAgente = :PClienteAv and TipoMov = '56' and Documento = "
        ":PDocumento"));
    q->DefineTexto(QStringLiteral("PCliente"), sql::ClienteDaVenda());
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineData(QStringLiteral("PDtMovimento"), c.movimento);
    q->DefineTexto(QStringLiteral("PClienteAv"), ParamsEcf()->ClienteAv());
    q->DefineTexto(QStringLiteral("PDocumento"), sql::CodigoPedidoVenda(c));
    sql::ComContexto(QStringLiteral("Ocorreu um erro durante a atualização do Cliente na MvGeral\n"),
                     [&] { return q->Executa(); });
}

void TDmFireBird::AtualizaClienteContSer()
{
    // Only the exact value "N" turns this update off; an empty or different setting lets it run
    // unless sales are grouped.
    if (ParamsEcf()->ParaFat.ControleSerie == u"N" || AgrupaVendas())
        return;
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    // Unlike the MvGeral update, this has no test on the old customer or the date: each type 56
    // row of the document takes the sale's customer, whatever it held.
    auto q = CriaQuery(QStringLiteral("update ContSer set CODIGOAGENTE = :PCliente where CODEMPRESA = :PCodEmpresa "
                                      "and TIPOMOV = '56' and DOCUMENTO = :PDocumento"));
    q->DefineTexto(QStringLiteral("PCliente"), sql::ClienteDaVenda());
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PDocumento"), sql::CodigoPedidoVenda(c));
    sql::ComContexto(QStringLiteral("Ocorreu um erro durante a atualização do cliente na ContSer\n"),
                     [&] { return q->Executa(); });
}

// A row whose product the lookup no longer gives is left out: the lookup has already
// said which product it could not find.
std::unique_ptr<TColProdutos> TDmFireBird::BuscaItensCupom()
{
    return BuscaItensCupom(sql::ChavesDoCupom());
}

// Cancelled rows are left out by the select, and without an order by the items come in whatever
// order the database gives. A coupon without rows yields an empty list, not null.
std::unique_ptr<TColProdutos> TDmFireBird::BuscaItensCupom(const sql::ChavesCupom& c)
{
    auto itens = std::make_unique<TColProdutos>();
    auto q = CriaQuery(QStringLiteral(
        "select CodProd, CodGrade, Quantidade, VlrDesc, NumSerie, Cancelado, UnidadeSaida, VlrUnit from VendPdv "
        "where CodEmpresa = :PCodEmpresa and Pdv = :PPdv and Cupom = :PCupom and Cancelado = 'N'"));
    sql::DefineChaves(*q, c);
    q->Abre();
    for (; !q->Eof(); q->Proximo()) {
        // The lookup supplies the product as it is registered now; AplicaLinha then puts the
        // stored quantity, prices and serial number over it, so the item shows what was sold.
        auto item = BuscaProduto(q->CampoPorNome(QStringLiteral("CodProd")).Texto());
        if (!item)
            continue;
        AplicaLinha(*this, *q, c.empresa, *item);
        itens->AdicionaItem(std::move(item));
    }
    return itens;
}

// Lots come by expiry date, earliest first. The filter does not look at QtdeBaixada, so a lot is
// returned whatever that column holds, and choosing among them is left to the caller.
std::unique_ptr<TColLotes> TDmFireBird::BuscaLotesProduto(const QString& empresa, const QString& codProd)
{
    auto q = CriaQuery(QStringLiteral(
        "select CodEmpresa, TipoMov, CodFornec, Documento, CodProd, CodLote, Dt_Fabricacao, Dt_Validade, "
        "Quantidade, Preco, QtdeBaixada from Lotes where CodEmpresa = :PCodEmpresa and CodProd = :PCodProd "
        "order by Dt_Validade"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    return sql::LeLotes(*q);
}
