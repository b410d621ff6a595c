// The DAVs of a period (quotes, DAV orders taken by a coupon, DAV texts) and the sale
// orders with their items, for the fiscal menu's reports.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classDadosPedido.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Exactly "S" turns a kind of DAV on; an empty or lower-case value leaves it out of the report.
bool Ligado(const QString& valor)
{
    return valor == u"S";
}

// The quote and DAV-text selects carry typed nulls where only an order has printer data,
// so the union has one shape.
const QString kSemEcf = QStringLiteral(
    "cast(null as integer) as CCF, cast(null as varchar(6)) as COO, cast(null as varchar(60)) as NUMSERIE, "
    "cast(null as varchar(10)) as TIPOECF, cast(null as varchar(20)) as MARCA, cast(null as varchar(20)) as MODELO");

} // namespace

// Joins one select per enabled kind with UNION ALL, so the columns must agree in number, order and
// type across the three. Returns an empty text when no kind is enabled, which BuscaDavsEmitidos
// takes as nothing to query.
QString TDmFireBird::MontaSQLDavsEmitidos() const
{
    const TParamTabelaEcf& p = Params().ParamEcf;
    QStringList selects;
    // Quotes and texts get the company in front of the code, such as "01" and "000123" giving
    // "01000123"; orders show the code alone.
    if (Ligado(p.ImportaOrcamento))
        selects << QStringLiteral("select (o.codempresa || o.codorc) as CODIGO, 'ORCAMENTO' as TITULO, "
                                  "o.dataorcamento as DATA, o.totalorcamento as TOTAL, '' as CANCELADO, ")
                       + kSemEcf
                       + QStringLiteral(" from orccabe o where o.codempresa = :PCodEmpresa and o.dataorcamento "
                                        "between :PDataIni and :PDataFim");
    // The inner join on Encerra keeps only orders that a coupon took. The machine is a left join,
    // so an order whose machine is not registered still appears, without printer data. Padding
    // turns a registered "2" into "0002" to match the form in Encerra.
    if (Ligado(p.ImportaPedido))
        selects << QStringLiteral(
            "select p.codpedido as CODIGO, 'PEDIDO' as TITULO, p.datapedido as DATA, p.totalpedido as TOTAL, "
            "p.faturado as CANCELADO, e.ccf as CCF, e.cupom as COO, m.numserie as NUMSERIE, m.tipoecf as TIPOECF, "
            "m.marca as MARCA, m.modelo as MODELO from pedidoc p inner join encerra e on e.codempresa = "
            "p.codempresa and e.coddav = p.codpedido left join PDVFISC m on m.codempresa = p.codempresa and "
            "lpad(m.numeromaquina, 4, '0') = e.maquina where p.codempresa = :PCodEmpresa and p.tipopedido = '55' "
            "and p.datapedido between :PDataIni and :PDataFim");
    if (Ligado(p.ImpDocAuxVenda))
        selects << QStringLiteral("select (d.codempresa || d.coddav) as CODIGO, d.titulodav as TITULO, d.datadav as "
                                  "DATA, d.totaldav as TOTAL, '' as CANCELADO, ")
                       + kSemEcf
                       + QStringLiteral(" from davtxt d where d.codempresa = :PCodEmpresa and d.datadav between "
                                        ":PDataIni and :PDataFim");
    if (selects.isEmpty())
        return {};
    // The sort covers the whole union and goes by position: 3 is DATA and 1 is CODIGO, so moving a
    // column in the selects changes the order of the report.
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3, 1 ");
}

// Null stands for two cases the caller cannot tell apart: no kind of DAV enabled, and no DAV found
// in the period.
std::unique_ptr<TColDAVEmitidos> TDmFireBird::BuscaDavsEmitidos(const QString& dataInicial, const QString& dataFinal)
{
    const QString sql = MontaSQLDavsEmitidos();
    if (sql.isEmpty())
        return nullptr;
    auto q = CriaQuery(sql);
    // The local variable sql does not hide the namespace here, because a name before :: is looked
    // up among namespaces and types only. Each name is bound once, though the union may repeat it
    // in three selects.
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineData(QStringLiteral("PDataIni"), LeDataBr(dataInicial));
    q->DefineData(QStringLiteral("PDataFim"), LeDataBr(dataFinal));
    q->Abre();
    auto lista = std::make_unique<TColDAVEmitidos>();
    for (; !q->Eof(); q->Proximo()) {
        auto dav = std::make_unique<TDAVEmitidos>();
        dav->SetCodigo(q->CampoPorNome(QStringLiteral("CODIGO")).Texto());
        dav->SetTitulo(q->CampoPorNome(QStringLiteral("TITULO")).Texto().trimmed());
        dav->SetData(q->CampoPorNome(QStringLiteral("DATA")).Data());
        dav->SetTotal(q->CampoPorNome(QStringLiteral("TOTAL")).Double());
        // Orders bring their faturado column under this name, and "X" marks a cancelled one;
        // quotes and texts select an empty text, so they come out as not cancelled.
        dav->SetCancelado(q->CampoPorNome(QStringLiteral("CANCELADO")).Texto() == u"X");
        dav->SetCCF(q->CampoPorNome(QStringLiteral("CCF")).Texto());
        dav->SetCOO(q->CampoPorNome(QStringLiteral("COO")).Texto());
        const QString serie = q->CampoPorNome(QStringLiteral("NUMSERIE")).Texto();
        // The stored serial number goes through DecodificaIni together with a third of its length:
        // 60 characters pass 20, and an empty text passes 0.
        dav->SetNumSerie(Funcoes()->DecodificaIni(serie, int(serie.size() / 3)));
        dav->SetMarca(q->CampoPorNome(QStringLiteral("MARCA")).Texto());
        dav->SetModelo(q->CampoPorNome(QStringLiteral("MODELO")).Texto());
        lista->Add(std::move(dav));
    }
    return lista->Count() > 0 ? std::move(lista) : nullptr;
}

// Counts quotes and orders that carry a coupon number, whatever the import settings say, so the
// figure need not equal the length of the list from BuscaDavsEmitidos.
int TDmFireBird::ContaDavsPeriodo(const QString& dataInicial, const QString& dataFinal)
{
    auto q = CriaQuery(QStringLiteral(
        "select sum(TOTAL) as TOTALREGISTRO from (select count(*) as TOTAL from ORCCABE where CODEMPRESA = "
        ":PCODEMPRESA and DATAORCAMENTO between :PDATAINI and :PDATAFIM and NUMCUPOM is not null UNION ALL "
        "select count(*) as TOTAL from PEDIDOC where CODEMPRESA = :PCODEMPRESA and DATAPEDIDO between :PDATAINI "
        "and :PDATAFIM and NUMCUPOM is not null)"));
    q->DefineTexto(QStringLiteral("PCODEMPRESA"), sql::ChavesDoPdv().empresa);
    q->DefineData(QStringLiteral("PDATAINI"), LeDataBr(dataInicial));
    q->DefineData(QStringLiteral("PDATAFIM"), LeDataBr(dataFinal));
    q->Abre();
    // A sum without group by gives exactly one row, and the two counts under it are never null, so
    // the value is read without an end test.
    return q->CampoPorNome(QStringLiteral("TOTALREGISTRO")).Inteiro();
}

namespace {

std::unique_ptr<TDadosPedido> NovoPedido(const sql::Consulta& q)
{
    auto pedido = std::make_unique<TDadosPedido>();
    const QString tipo = q.CampoPorNome(QStringLiteral("tipopedido")).Texto();
    const QString codigo = q.CampoPorNome(QStringLiteral("codpedido")).Texto();
    pedido->SetData(q.CampoPorNome(QStringLiteral("datapedido")).Data());
    pedido->SetTipo(tipo == u"55" ? QStringLiteral("DAV") : QStringLiteral("ECF"));
    // Type 55 shows company plus code. The other type shows "0000" and up to six characters of the
    // code after the first two, so "02123456" becomes "0000123456".
    pedido->SetNumero(tipo == u"55" ? q.CampoPorNome(QStringLiteral("codempresa")).Texto() + codigo
                                    : QStringLiteral("0000") + codigo.mid(2, 6));
    pedido->SetTotal(q.CampoPorNome(QStringLiteral("totalpedido")).Double());
    pedido->SetCancelado(q.CampoPorNome(QStringLiteral("faturado")).Texto() == u"X");
    return pedido;
}

// Reads the item half of the same joined row from which NovoPedido takes the header, and leaves
// the query on that row.
std::unique_ptr<TDadoItem> NovoItem(const sql::Consulta& q)
{
    auto item = std::make_unique<TDadoItem>();
    item->SetReferencia(q.CampoPorNome(QStringLiteral("referencia")).Texto());
    item->SetDescricao(q.CampoPorNome(QStringLiteral("descricao")).Texto());
    item->SetUnidade(q.CampoPorNome(QStringLiteral("unidadesaida")).Texto());
    item->SetQuantidade(q.CampoPorNome(QStringLiteral("quantidade")).Double());
    item->SetPrecoUnitario(q.CampoPorNome(QStringLiteral("precounit")).Double());
    item->SetDesconto(q.CampoPorNome(QStringLiteral("descontovlr")).Double());
    return item;
}

} // namespace

// Ordered by company, type and code, so each order's items arrive together.
std::unique_ptr<TColecaoPedidos> TDmFireBird::BuscaPedidosPeriodo(bool comCupons, bool comDavs,
                                                                  const QDate& dataInicial, const QDate& dataFinal)
{
    // Only these two literals can reach the in (...) list. With both flags off the list would be
    // empty and the SQL invalid, hence the early null.
    QStringList tipos;
    if (comCupons)
        tipos << QStringLiteral("'56'");
    if (comDavs)
        tipos << QStringLiteral("'55'");
    if (tipos.isEmpty())
        return nullptr;
    // Because of the inner joins, an order without items, or an item whose product is not
    // registered, does not show. There is no company filter, so the company has to be part of the
    // sort and of the key.
    auto q = CriaQuery(
        QStringLiteral(
            "select c.codempresa, c.codpedido, c.tipopedido, c.datapedido, p.referencia, p.descricao, i.unidadesaida, "
            "i.quantidade, i.descontovlr, i.precounit, c.totalpedido, c.faturado from PEDIDOI i inner join PRODUTO p "
            "on "
            "p.codprod = i.codprod inner join PEDIDOC c on c.codempresa = i.codempresa and c.tipopedido = i.tipopedido "
            "and c.codpedido = i.codpedido and c.codcliente = i.codcliente where c.datapedido between :PDATAINI and "
            ":PDATAFIM and c.tipopedido in (%1) order by c.codempresa, c.tipopedido, c.codpedido")
            .arg(tipos.join(QStringLiteral(", "))));
    q->DefineData(QStringLiteral("PDATAINI"), dataInicial);
    q->DefineData(QStringLiteral("PDATAFIM"), dataFinal);
    q->Abre();
    auto pedidos = std::make_unique<TColecaoPedidos>();
    QString chaveAtual;
    TDadosPedido* atual = nullptr;
    for (; !q->Eof(); q->Proximo()) {
        // The bar keeps the parts apart: without it, company 1, type 55, code 5512 and company
        // 155, type 55, code 12 would both read 1555512.
        const QString chave = q->CampoPorNome(QStringLiteral("codempresa")).Texto() + QLatin1Char('|')
                              + q->CampoPorNome(QStringLiteral("tipopedido")).Texto() + QLatin1Char('|')
                              + q->CampoPorNome(QStringLiteral("codpedido")).Texto();
        // A change of key starts a new order, which is enough because the sort brings equal keys
        // together. The test on atual covers the first row.
        if (!atual || chave != chaveAtual) {
            chaveAtual = chave;
            // The collection owns the order; atual merely points into it so that the following
            // rows can add their items.
            atual = pedidos->GetItem(pedidos->Add(NovoPedido(*q)));
        }
        atual->GetItens()->Add(NovoItem(*q));
    }
    return pedidos->Count() > 0 ? std::move(pedidos) : nullptr;
}
