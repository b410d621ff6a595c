// The day's management reports: totals by product group, by product or (fuel station) by
// group and sub-group with the coupons' discounts, and tax by rate.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classRelGerencial.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Builds the day's sales report and the day's tax report for one company and one fiscal printer,
// each as a collection the caller owns. The SQL texts are joined from the shared fragments below,
// and RelatorioEscolhido picks the sales text from the till's parameters. ConsultaDoDia binds
// company, date and machine and opens the query, so a text passed to it needs the three parameters
// of kFiltroDia. The sales texts must also name their columns Descricao, Quantidade and Total,
// which the reading loop looks up by name. A day without rows gives a null pointer, not an empty
// collection.
constexpr int kLarguraDescricao = 17;

// One row comes out per item, with the coupon's own columns repeated on each. An item whose
// product is not in Produto drops out through the inner join. The blank at both ends lets the
// fragment follow kSomas and precede a join or the filter.
const QString kDoDia = QStringLiteral(
    " from Encerra inner join VendPdv on VendPdv.CodEmpresa = Encerra.CodEmpresa and VendPdv.Pdv = Encerra.Pdv "
    "and VendPdv.Cupom = Encerra.Cupom inner join Produto on Produto.CodProd = VendPdv.CodProd ");
const QString kFiltroDia = QStringLiteral(
    "where Encerra.CodEmpresa = :PCodEmpresa and Encerra.Dt_Movimento = :PData and Encerra.Maquina = :PMaquina ");
// The null test is needed because in SQL null = 'N' is not true: without it, items never marked
// either way would vanish from the sums.
const QString kItemValido = QStringLiteral("and (VendPdv.Cancelado is null or VendPdv.Cancelado = 'N') ");
const QString kSomas = QStringLiteral("Sum(VendPdv.Quantidade) as Quantidade, Sum(VendPdv.TotalItem) as Total");

// The left join keeps items whose group is not in GruProd; they gather in one line with a null
// description.
QString PorGrupo()
{
    return QStringLiteral("select GruProd.Descricao as Descricao, ") + kSomas
           + QStringLiteral(", Sum(Encerra.VlrDesconto) as Desconto") + kDoDia
           + QStringLiteral("left join GruProd on GruProd.CodGrupo = Produto.CodGrupo ") + kFiltroDia + kItemValido
           + QStringLiteral("group by GruProd.Descricao");
}

// Groups by description and not by code, so two products with the same Descricao share a line:
// quantities 2 and 3 show as 5.
QString PorProduto()
{
    return QStringLiteral("select Produto.Descricao as Descricao, ") + kSomas
           + QStringLiteral(", Sum(Encerra.VlrDesconto) as Desconto") + kDoDia + kFiltroDia
           + QStringLiteral("and (Encerra.Cancelado is null or Encerra.Cancelado = 'N') group by Produto.Descricao");
}

// Each coupon's discount counts once, in one line after the groups; joined to the items
// it would count once per item row.
QString Posto()
{
    // The opposite of the SubGrup join in the second select. It keeps an item already counted
    // under its sub-group out of the group and 'NAO DEFINIDO' lines.
    const QString semSubGrupo = QStringLiteral(
        "not exists (select 1 from SubGrup where SubGrup.CodGrupo = Produto.CodGrupo and SubGrup.CodSubGrupo = "
        "Produto.CodSubGrupo) ");
    // Column names come from the first select; the others match it by position. The last select
    // puts the number of discounted coupons under Quantidade and the negated discount under Total,
    // so the lines add up to the net: groups of 100.00 and 50.00 with discounts of 3.00 and 2.00
    // give a line of 2 and -5.00, and 145.00 in all. Its having clause matters because a count
    // without group by returns a row even when nothing matches, and a day without sales would then
    // not look empty.
    return QStringLiteral("select Produto.CodGrupo as codgrupo, Trim(Cast(GruProd.Descricao As VarChar(30))) as "
                          "Descricao, ")
           + kSomas + kDoDia + QStringLiteral("inner join GruProd on GruProd.CodGrupo = Produto.CodGrupo ") + kFiltroDia
           + kItemValido + QStringLiteral("and ") + semSubGrupo + QStringLiteral("group by 1, 2 union all ")
           + QStringLiteral("select Produto.CodGrupo, Trim(Cast(SubGrup.Descricao As VarChar(30))), ") + kSomas + kDoDia
           + QStringLiteral("inner join SubGrup on SubGrup.CodGrupo = Produto.CodGrupo and SubGrup.CodSubGrupo = "
                            "Produto.CodSubGrupo ")
           + kFiltroDia + kItemValido + QStringLiteral("group by 1, 2 union all ")
           + QStringLiteral("select Produto.CodGrupo, 'NAO DEFINIDO', ") + kSomas + kDoDia + kFiltroDia + kItemValido
           + QStringLiteral("and not exists (select 1 from GruProd where GruProd.CodGrupo = Produto.CodGrupo) and ")
           + semSubGrupo + QStringLiteral("group by 1 union all ")
           + QStringLiteral("select 'ZZZ', '(DESCONTOS CUPOM)', count(*), Sum(Encerra.VlrDesconto) * -1 from Encerra ")
           + kFiltroDia
           + QStringLiteral("and (Encerra.Cancelado is null or Encerra.Cancelado = 'N') and Encerra.VlrDesconto > 0 "
                            "and exists (select 1 from VendPdv where VendPdv.CodEmpresa = Encerra.CodEmpresa and "
                            "VendPdv.Pdv = Encerra.Pdv and VendPdv.Cupom = Encerra.Cupom) having count(*) > 0 "
                            "order by 1, 2");
}

// TipoRelGerencial is tested first, so a fuel station with a value other than 0 there gets the
// product report and not the station one.
QString RelatorioEscolhido(const TParamsEcf& p)
{
    if (p.ParamEcf.TipoRelGerencial != 0)
        return PorProduto();
    return p.ParamEcf.UsaPosto == u"S" ? Posto() : PorGrupo();
}

// Returns the query already open, so the caller tests Eof before reading. The machine number is
// asked of the printer on each call, which limits the report to coupons recorded under that
// number.
std::unique_ptr<sql::Consulta> ConsultaDoDia(TDmFireBird& dm, const QString& sql, const QString& data)
{
    QString maquina;
    ImpressoraFiscal()->RetornaNumeroECF(maquina);
    auto q = dm.CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineData(QStringLiteral("PData"), LeDataBr(data));
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->Abre();
    return q;
}

} // namespace

std::unique_ptr<TColRelGerencData> TDmFireBird::BuscaRelGerencialDia(const QString& data)
{
    const TParamsEcf& p = *ParamsEcf();
    auto q = ConsultaDoDia(*this, RelatorioEscolhido(p), data);
    if (q->Eof())
        return nullptr;
    // Follows UsaPosto alone, so a station's product report has its totals cut to two decimals
    // too.
    const bool posto = p.ParamEcf.UsaPosto == u"S";
    auto linhas = std::make_unique<TColRelGerencData>();
    for (; !q->Eof(); q->Proximo()) {
        auto linha = std::make_unique<TRelGerencData>();
        linha->Descricao.SetLargura(kLarguraDescricao);
        linha->Descricao.SetTexto(q->CampoPorNome(QStringLiteral("Descricao")).Texto());
        linha->Quantidade.SetQuantidade(q->CampoPorNome(QStringLiteral("Quantidade")).Double());
        const double total = q->CampoPorNome(QStringLiteral("Total")).Double();
        linha->Valor.SetValor(posto ? Funcoes()->TruncaDecimais(2, total) : total);
        linhas->Add(std::move(linha));
    }
    return linhas;
}

std::unique_ptr<TColRelGerencAliquota> TDmFireBird::BuscaRelGerencialAliquotas(const QString& data)
{
    // An item's base is quantity times price less its own discount: 2 x 10.00 - 1.00 = 19.00,
    // which at 18% gives a tax of 3.42. Items with a zero or null rate are left out. Grouping also
    // goes by rate and BaseICMS, neither of them selected, so one CodAliqICMS may come back on
    // several lines.
    const QString sql =
        QStringLiteral(
            "select VendPdv.CodAliqICMS, Sum((VendPdv.Quantidade * VendPdv.VlrUnit) - VendPdv.VlrDesc) as BaseImposto, "
            "Sum(((VendPdv.Quantidade * VendPdv.VlrUnit) - VendPdv.VlrDesc) * VendPdv.AliqICMS / 100) as ValorImposto "
            "from Encerra inner join VendPdv on VendPdv.CodEmpresa = Encerra.CodEmpresa and VendPdv.Pdv = Encerra.Pdv "
            "and VendPdv.Cupom = Encerra.Cupom ")
        + kFiltroDia + kItemValido
        + QStringLiteral("and VendPdv.AliqICMS > 0 group by VendPdv.CodAliqICMS, VendPdv.AliqICMS, "
                         "VendPdv.BaseICMS");
    auto q = ConsultaDoDia(*this, sql, data);
    if (q->Eof())
        return nullptr;
    auto linhas = std::make_unique<TColRelGerencAliquota>();
    for (; !q->Eof(); q->Proximo()) {
        auto linha = std::make_unique<TRelGerencAliquota>();
        linha->SetCodAliqICMS(q->CampoPorNome(QStringLiteral("CodAliqICMS")).Texto());
        linha->SetBaseImposto(q->CampoPorNome(QStringLiteral("BaseImposto")).Double());
        linha->SetValorImposto(q->CampoPorNome(QStringLiteral("ValorImposto")).Double());
        linhas->Add(std::move(linha));
    }
    return linhas;
}
