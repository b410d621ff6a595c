// The queries of the period sales file: each answers an open cursor the caller owns.
// The day's totalisers are the Z reduction's own; an item is worth what the printer
// registered for it (its total after the item discount, nothing when cancelled) and a
// coupon its net total, so every register adds up to the paper.
#include "data/sql/uDmFireBird.h"

#include "core/config/classFuncoesVorpane.h"
#include "data/sql/kit/AjusteCupom.h"
#include "data/sql/kit/CursorConsulta.h"
#include "data/sql/kit/TotalCupom.h"

namespace {

// The file's dates come typed "dd/mm/yyyy" or as "dd.mm.yyyy"; both are bound as dates.
QDate DataDoTexto(const QString& texto)
{
    QString t = texto;
    return LeDataBr(t.replace(QLatin1Char('.'), QLatin1Char('/')));
}

const QString kItensDoPeriodo = QStringLiteral(
    " from vendpdv v inner join encerra e on v.pdv = e.pdv and v.cupom = e.cupom and v.codempresa = e.codempresa");

// The period's items with their share of their coupon's discount or surcharge (r.parte).
const QString kItensLiquidosDoPeriodo =
    kItensDoPeriodo + QStringLiteral(" left join ") + sql::TabelaParteAjusteCupom()
    + QStringLiteral(" r on r.codempresa = v.codempresa and r.pdv = v.pdv and r.cupom = v.cupom and r.item = v.item");

const QString kPisCofins = QStringLiteral("%1 * 0.0065 as VL_PIS, %1 * 0.03 as VL_COFINS");

const QString kNaoCancelado = QStringLiteral("coalesce(%1.cancelado, 'N') <> 'S'");

// An item cancelled by itself or with its whole coupon: the printer counted it under
// Can-T and in no other totaliser.
const QString kItemCancelado = QStringLiteral("(coalesce(v.cancelado, 'N') = 'S' or coalesce(e.cancelado, 'N') = 'S')");

// What the printer registered for the item: its total after the item discount with its
// share of the coupon's discount or surcharge, nothing once cancelled.
const QString kValorItem = QStringLiteral("case when ") + kItemCancelado
                           + QStringLiteral(" then 0 else v.totalitem + coalesce(r.parte, 0) end");

// What the item's line on the paper holds: its total before its own discount, cut to the
// cent as the printer cut it. Price times quantity is not, and a period's sum of it drifts
// from the paper's by the fractions of a cent of every weighed item.
const QString kBrutoItem = QStringLiteral("(v.totalitem + coalesce(v.vlrdesc, 0))");

// One printer's day: company, machine and date lead the index on Encerra.
const QString kDaMaquina = QStringLiteral(" where e.codempresa = :codEmp and e.maquina = :PMaquina and "
                                          "e.dt_movimento between :PDataIni and :PDataFim");

} // namespace

bool TDmFireBird::EncerraTemVlrCtf()
{
    auto q = CriaQuery(QStringLiteral("select count(*) as N from RDB$RELATION_FIELDS where "
                                      "RDB$RELATION_NAME = 'ENCERRA' and RDB$FIELD_NAME = 'VLRCTF'"));
    q->Abre();
    return q->CampoPorNome(QStringLiteral("N")).Inteiro() > 0;
}

std::unique_ptr<TCursorLinhas> TDmFireBird::AbreCursorPeriodo(const QString& sql, const QString& empresa,
                                                              const QString& dataIni, const QString& dataFim,
                                                              const QString& maquina)
{
    auto q = CriaQuery(sql);
    q->DefineTexto(QStringLiteral("codEmp"), empresa);
    if (!maquina.isNull())
        q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->DefineData(QStringLiteral("PDataIni"), DataDoTexto(dataIni));
    if (!dataFim.isNull())
        q->DefineData(QStringLiteral("PDataFim"), DataDoTexto(dataFim));
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

// The units of the file: the sold items' (C425, C470, C495, H010), their products' (0200)
// and the invoices' items' (C370). A unit the table lacks is declared under its own code, so
// no register names a unit the file does not declare.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaUnidades(const QString& empresa, const QString& dataInicial,
                                                          const QString& dataFinal)
{
    const QString doPeriodo = QStringLiteral(" where e.codempresa = :codEmp and e.dt_movimento between :PDataIni and "
                                             ":PDataFim");
    return AbreCursorPeriodo(
        QStringLiteral("select u.unidade, u.descricao, 0 as ordem from unidades u union all select d.unidade, "
                       "d.unidade, 1 from (select trim(v.unidadesaida) as unidade")
            + kItensDoPeriodo + doPeriodo + QStringLiteral(" union select trim(p.unidadesaida)") + kItensDoPeriodo
            + QStringLiteral(" inner join produto p on p.codprod = v.codprod") + doPeriodo
            + QStringLiteral(" union select trim(i.unidadesaida) from nfsaidc n inner join nfsaidi i on "
                             "n.codempresa = i.codempresa and n.numnf = i.numnf and n.serie = i.serie where "
                             "n.codempresa = :codEmp and n.dt_emissao between :PDataIni and :PDataFim and ")
            + kNaoCancelado.arg(QStringLiteral("n"))
            + QStringLiteral(") d where d.unidade <> '' and not exists (select 1 from unidades t where "
                             "trim(t.unidade) = d.unidade) order by 3, 1"),
        empresa, dataInicial, dataFinal);
}

// One row per product sold, "09" for services and "00" for goods: the register describes
// each product once. The products come from the period's items, so the cost follows the
// month's sales and not the catalogue; a per-product test of the items would scan them
// once for every product registered, sold or not.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaProdutosVendidos(const QString& empresa, const QString& dataInicial,
                                                                  const QString& dataFinal)
{
    return AbreCursorPeriodo(
        QStringLiteral("select p.CodProd, p.Descricao, p.referencia, p.UnidadeSaida, "
                       "case when p.TipoProd = 'S' then '09' else '00' end as tipo_item, c.CodigoNCM, p.CodGeneroItem, "
                       "s.codtiposervico, p.AliqIcmsReg00 from (select distinct v.codprod")
            + kItensDoPeriodo
            + QStringLiteral(" where e.codempresa = :codEmp and e.dt_movimento between :PDataIni and :PDataFim) d "
                             "inner join Produto p on p.codprod = d.codprod "
                             "left join tiposervicoproduto s on p.codprod = s.codprod "
                             "left join ClasFisc c on p.CodClasFis = c.CodClasFis order by p.CodProd"),
        empresa, dataInicial, dataFinal);
}

namespace {

QString ColunasNota()
{
    return QStringLiteral(
        "n.serie, n.subserie, n.numnf, n.dt_emissao, substring(c.cgccpf from 1 for 14) as CPFCNPJ, "
        "(n.totalnf + n.descontovlr) as VL_MERC, n.totalnf as VL_DOC, %1, (n.totalnf * 0.0065) as VL_PIS, "
        "(n.totalnf * 0.03) as VL_COFINS");
}

const QString kNotaComItens = QStringLiteral(
    " from nfsaidc n inner join nfsaidi i on n.codempresa = i.codempresa and n.numnf = i.numnf "
    "and n.serie = i.serie left join cliente c on c.codcliente = n.codcliente where n.codempresa = :codEmp "
    "and n.dt_emissao = :PDataIni and n.numnf = :numnf and coalesce(n.cancelado, 'N') <> 'S'");

std::unique_ptr<TCursorLinhas> AbreCursorNota(std::unique_ptr<sql::Consulta> q, const QString& empresa,
                                              const QString& data, const QString& numero)
{
    q->DefineTexto(QStringLiteral("codEmp"), empresa);
    q->DefineData(QStringLiteral("PDataIni"), DataDoTexto(data));
    q->DefineTexto(QStringLiteral("numnf"), numero);
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

} // namespace

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaNotasSaidaPeriodo(const QString& empresa, const QString& dataInicial,
                                                                   const QString& dataFinal)
{
    return AbreCursorPeriodo(
        QStringLiteral("select ") + ColunasNota().arg(QStringLiteral("n.descontovlr as VL_DESC"))
            + QStringLiteral(" from nfsaidc n left join cliente c on c.codcliente = n.codcliente "
                             "where n.codempresa = :codEmp and n.dt_emissao between :PDataIni and :PDataFim and ")
            + kNaoCancelado.arg(QStringLiteral("n")),
        empresa, dataInicial, dataFinal);
}

// The invoice's discount is VL_DESC_NF; VL_DESC is the item's, the one the item register wants.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaItensNotaSaida(const QString& empresa, const QString& data,
                                                                const QString& numero)
{
    auto q = CriaQuery(QStringLiteral("select ") + ColunasNota().arg(QStringLiteral("n.descontovlr as VL_DESC_NF"))
                       + QStringLiteral(", i.codprod as COD_ITEM, i.quantidade as QTD, i.unidadesaida as UNID, "
                                        "(i.precounit * i.quantidade) as VL_ITEM, i.descontovlr as VL_DESC")
                       + kNotaComItens);
    return AbreCursorNota(std::move(q), empresa, data, numero);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaTotaisNotaSaida(const QString& empresa, const QString& data,
                                                                 const QString& numero)
{
    auto q = CriaQuery(
        QStringLiteral("select '000' as CST_ICMS, i.cfop, i.aliqicm, sum(i.precounit * i.quantidade) as VL_OPR, "
                       "sum(i.baseicm) as VL_BC_ICMS, sum((i.aliqicm * i.baseicm) / 100) as VL_ICMS, "
                       "sum(case when coalesce(i.baseicm, 0) = 0 then i.precounit * i.quantidade else 0 end) "
                       "as VL_RED_BC")
        + kNotaComItens + QStringLiteral(" group by 1, 2, 3"));
    return AbreCursorNota(std::move(q), empresa, data, numero);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaReducoesZPeriodo(const QString& empresa, const QString& numSerie,
                                                                  const QString& data)
{
    auto q = CriaQuery(QStringLiteral(
        "select z.datamovimento, z.cro, z.crz, z.coo, c.totalizadorgeral, z.vendabrutadiaria, "
        "z.vendabrutadiaria * 0.0065 as ValorPis, z.vendabrutadiaria * 0.03 as ValorCofins from reducoesz z "
        "inner join reducaoz_c c on c.numserie = z.numserie and c.datareducao = z.datamovimento "
        "where z.codempresa = :codEmp and z.numserie = :numserie and c.datareducao between :PDataIni and :PDataFim"));
    q->DefineTexto(QStringLiteral("codEmp"), empresa);
    q->DefineTexto(QStringLiteral("numserie"), numSerie);
    q->DefineData(QStringLiteral("PDataIni"), DataDoTexto(data));
    q->DefineData(QStringLiteral("PDataFim"), DataDoTexto(data));
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaVendasProdutoDia(const QString& empresa, const QString& maquina,
                                                                  const QString& data)
{
    // COD_TOT: the totaliser of the day's Z the product's items went to, coded as C420
    // codes it; null when the day has no Z detail.
    return AbreCursorPeriodo(
        QStringLiteral("select e.dt_movimento, v.codprod, v.unidadesaida, ")
            + sql::ExpressaoCodigoTotalizador(QStringLiteral("d"))
            + QStringLiteral(" as COD_TOT, sum(v.quantidade) as QTD, sum(") + kValorItem
            + QStringLiteral(") as VL_ITEM, ")
            + kPisCofins.arg(QStringLiteral("sum(") + kValorItem + QStringLiteral(")")) + kItensLiquidosDoPeriodo
            + QStringLiteral(" left join produto p on p.codprod = v.codprod left join detalhereducoesz d on "
                             "d.codempresa = e.codempresa and d.maquina = e.maquina and d.datamovimento = "
                             "e.dt_movimento and ")
            + sql::CondicaoTotalizadorDoItem(QStringLiteral("d"), kItemCancelado) + kDaMaquina
            + QStringLiteral(" and not ") + kItemCancelado + QStringLiteral(" group by 1, 2, 3, 4 order by 1, 2"),
        empresa, data, data, maquina);
}

// Every totaliser the printer's Z reported that day, coded as the movement file's R03
// codes it: the index before a rate (01T1700), after an untaxed letter, the others as
// they are (Can-T, DT).
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaTotalizadoresDia(const QString& empresa, const QString& maquina,
                                                                  const QString& data)
{
    return AbreCursorPeriodo(
        QStringLiteral("select ") + sql::ExpressaoCodigoTotalizador(QStringLiteral("d"))
            + QStringLiteral(
                " as COD_TOT, d.valoracumulado as VL_TOT from detalhereducoesz d "
                "where d.codempresa = :codEmp and d.maquina = :PMaquina and d.datamovimento between :PDataIni and "
                ":PDataFim order by d.sequencia"),
        empresa, data, data, maquina);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaCuponsDia(const QString& empresa, const QString& maquina,
                                                           const QString& data)
{
    const QString total =
        sql::ExpressaoTotalLiquidoCupom(QStringLiteral("e"), EncerraTemVlrCtf(), ItensTemCancelamentoItem());
    auto q =
        CriaQuery(QStringLiteral("select e.cupom, e.cancelado, e.dt_movimento, %1 as valorTotal, "
                                 "%1 * 0.0065 as pis, %1 * 0.03 as cofins, c.cgccpf, c.nome from encerra e "
                                 "left join cliente c on c.codcliente = e.codcliente "
                                 "where e.codempresa = :codEmp and e.maquina = :PMaquina and e.dt_movimento = :PData "
                                 "order by e.dt_movimento, e.cupom")
                      .arg(total));
    q->DefineTexto(QStringLiteral("codEmp"), empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->DefineData(QStringLiteral("PData"), DataDoTexto(data));
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

namespace {

const QString kCfop = QStringLiteral("case when p.tipoprod = 'S' then '5933' else '5102' end as CFOP");

} // namespace

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaItensCupomDia(const QString& empresa, const QString& maquina,
                                                               const QString& cupom, const QString& data)
{
    auto q = CriaQuery(
        QStringLiteral("select v.codprod, v.quantidade, v.unidadesaida, case when ") + kItemCancelado
        + QStringLiteral(" then v.quantidade else 0 end as QTD_CANC, ") + kValorItem
        + QStringLiteral(" as VL_ITEM, p.codtribut00, ") + kCfop + QStringLiteral(", v.aliqicms as aliqicmsreg00, ((")
        + kValorItem + QStringLiteral(") * v.aliqicms / 100) as ValorICMS, ")
        + kPisCofins.arg(QStringLiteral("(") + kValorItem + QStringLiteral(")")) + kItensLiquidosDoPeriodo
        + QStringLiteral(" left join produto p on p.codprod = v.codprod where e.codempresa = :codEmp "
                         "and e.maquina = :PMaquina and e.cupom = :cupom and e.dt_movimento = :PDataIni "
                         "order by e.dt_movimento, e.cupom, "
                         "v.codprod"));
    q->DefineTexto(QStringLiteral("codEmp"), empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->DefineTexto(QStringLiteral("cupom"), cupom);
    q->DefineData(QStringLiteral("PDataIni"), DataDoTexto(data));
    q->DefineData(QStringLiteral("PDataFim"), DataDoTexto(data));
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaCuponsItensPeriodo(const QString& empresa, const QString& maquina,
                                                                    const QString& dataInicial,
                                                                    const QString& dataFinal)
{
    // One row per tax situation, CFOP and rate with what the printer registered under it,
    // so the rows of a rate add up to its totaliser on the Z; services pay ISS, not ICMS.
    const QString valor = QStringLiteral("(") + kValorItem + QStringLiteral(")");
    return AbreCursorPeriodo(
        QStringLiteral("select p.codtribut00, ") + kCfop
            + QStringLiteral(", v.aliqicms as aliqicmsreg00, sum(%1) as VL_OPR, "
                             "sum(case when v.aliqicms > 0 then %1 else 0 end) as VL_BC_ICMS, "
                             "sum(%1 * v.aliqicms / 100) as VL_ICMS")
                  .arg(valor)
            + kItensLiquidosDoPeriodo + QStringLiteral(" left join produto p on p.codprod = v.codprod") + kDaMaquina
            + QStringLiteral(" and not ") + kItemCancelado + QStringLiteral(" and coalesce(p.tipoprod, 'N') <> 'S'")
            + QStringLiteral(" group by 1, 2, 3 order by 3 desc, 1, 2"),
        empresa, dataInicial, dataFinal, maquina);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaResumoAliquotas(const QString& empresa, const QString& dataInicial,
                                                                 const QString& dataFinal)
{
    // The item's gross value splits into its discounts (its own and its share of the
    // coupon's), its share of the coupon's surcharge, its cancellation and the net value
    // under the one base its totaliser on the printer names: the rate it was taxed at, F
    // under substitution, N not taxed, I exempt (the product's register may have changed
    // since, and its tax code does not tell the three untaxed kinds apart).
    const QString& bruto = kBrutoItem;
    const QString valor = QStringLiteral("(") + kValorItem + QStringLiteral(")");
    const QString tributado = QStringLiteral("v.aliqicms > 0");
    const QString semIcms = QStringLiteral("coalesce(v.aliqicms, 0) <= 0 and ");
    const QString se = QStringLiteral("sum(case when %1 then %2 else 0 end) as %3");
    return AbreCursorPeriodo(
        QStringLiteral("select v.aliqicms as aliqicmsreg00, v.codprod, v.unidadesaida, sum(v.quantidade) as QTD, ")
            + se.arg(kItemCancelado, QStringLiteral("v.quantidade"), QStringLiteral("QTD_CANC"))
            + QStringLiteral(", sum(%1) as VL_ITEM, ").arg(bruto)
            + se.arg(QStringLiteral("not ") + kItemCancelado,
                     QStringLiteral("coalesce(v.vlrdesc, 0) + case when r.parte < 0 then -r.parte else 0 end"),
                     QStringLiteral("VL_DESC"))
            + QStringLiteral(", ")
            + se.arg(QStringLiteral("not ") + kItemCancelado,
                     QStringLiteral("case when r.parte > 0 then r.parte else 0 end"), QStringLiteral("VL_ACMO"))
            + QStringLiteral(", ") + se.arg(kItemCancelado, bruto, QStringLiteral("VL_CANC")) + QStringLiteral(", ")
            + se.arg(tributado, valor, QStringLiteral("VL_BC_ICMS")) + QStringLiteral(", ")
            + se.arg(tributado, valor + QStringLiteral(" * v.aliqicms / 100"), QStringLiteral("VL_ICMS"))
            + QStringLiteral(", ")
            + se.arg(semIcms + QStringLiteral("coalesce(v.tipoaliqzero, '0') not in ('1', '2')"), valor,
                     QStringLiteral("VL_ISEN"))
            + QStringLiteral(", ")
            + se.arg(semIcms + QStringLiteral("v.tipoaliqzero = '1'"), valor, QStringLiteral("VL_NT"))
            + QStringLiteral(", ")
            + se.arg(semIcms + QStringLiteral("v.tipoaliqzero = '2'"), valor, QStringLiteral("VL_ICMS_ST"))
            + kItensLiquidosDoPeriodo
            + QStringLiteral(" inner join produto p on p.codprod = v.codprod where e.codempresa = :codEmp and "
                             "e.dt_movimento between :PDataIni and :PDataFim and coalesce(p.tipoprod, 'N') <> 'S' "
                             "group by 1, 2, 3"),
        empresa, dataInicial, dataFinal);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaValorInventario(const QString& empresa, const QString& dataInicial,
                                                                 const QString& dataFinal)
{
    return AbreCursorInventario(QStringLiteral("select e.dt_movimento, sum%1 as VL_INV").arg(kBrutoItem)
                                    + kItensDoPeriodo + QStringLiteral(" %1 group by 1"),
                                empresa, dataInicial, dataFinal);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaItensInventario(const QString& empresa, const QString& dataInicial,
                                                                 const QString& dataFinal)
{
    return AbreCursorInventario(
        QStringLiteral("select v.CodProd, v.unidadesaida, sum(v.quantidade) as QTD, case when sum(v.quantidade) = 0 "
                       "then 0 else sum%1 / sum(v.quantidade) end as VL_UNIT, sum%1 as VL_ITEM")
                .arg(kBrutoItem)
            + kItensDoPeriodo + QStringLiteral(" inner join Produto p on p.Codprod = v.CodProd %1 group by 1, 2"),
        empresa, dataInicial, dataFinal);
}

std::unique_ptr<TCursorLinhas> TDmFireBird::AbreCursorInventario(const QString& sql, const QString& empresa,
                                                                 const QString& dataIni, const QString& dataFim)
{
    auto q = CriaQuery(sql.arg(
        QStringLiteral("where e.CodEmpresa = :PCodEmpresa and e.Dt_Movimento between :PDataIni and :PDataFim")));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineData(QStringLiteral("PDataIni"), DataDoTexto(dataIni));
    q->DefineData(QStringLiteral("PDataFim"), DataDoTexto(dataFim));
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}
