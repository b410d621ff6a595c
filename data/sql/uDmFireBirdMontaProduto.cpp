// A product filled from the current row of the product statement: prices by the till's
// rounding, the company's tax row over the product's own columns, and the tax code the
// printer knows it by.
#include "data/sql/uDmFireBird.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "data/sql/ProdutoSql.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

// The columns' names are brought in by each function: at file scope they would reach
// the sources a unity build compiles together with this one.
using sql::ColunaProduto;

// The product statement's row; a company column that is null falls back to the product's.
class Linha {
public:
    // Keeps a reference and copies no values: the statement must outlive this object, and moving
    // its cursor changes what later reads return.
    explicit Linha(const sql::Consulta& q) : q_(q) {}
    QString Texto(ColunaProduto c) const { return Campo(c).Texto(); }
    double Numero(ColunaProduto c) const { return Campo(c).Double(); }
    bool Sim(ColunaProduto c) const { return Texto(c) == QLatin1String("S"); }
    // The fallback depends on null, not on emptiness: an empty text in the company's column still
    // wins over the product's.
    QString Texto(ColunaProduto empresa, ColunaProduto produto) const
    {
        return Campo(empresa).Nulo() ? Texto(produto) : Texto(empresa);
    }
    // A company value of 0 counts as set: with 0 there and 18 on the product the result is 0; the
    // 18 is used only when the company's column is null.
    double Numero(ColunaProduto empresa, ColunaProduto produto) const
    {
        return Campo(empresa).Nulo() ? Numero(produto) : Numero(empresa);
    }
    sql::Campo Campo(ColunaProduto c) const { return sql::CampoProduto(q_, c); }

private:
    const sql::Consulta& q_;
};

// Has to run first in MontaProduto: the type set here decides the tax letter, and the code set
// here serves the warning and the kit search.
void Identidade(TProduto& p, const Linha& l, const TParamsEcf& cfg)
{
    using enum ColunaProduto;
    const TFuncoesVorpane& f = sql::FuncoesModulo();
    p.SetCodProd(l.Texto(CodProd));
    p.SetReferencia(l.Texto(Referencia));
    p.SetRefFabricante(l.Texto(RefFabricante));
    p.SetDescricao(l.Texto(Descricao));
    // One adjusted price fills the selling, base and table prices, so the three start out equal;
    // the promotional price is adjusted separately in Complementos.
    const double preco = f.AjustaValor(l.Numero(Preco));
    p.SetPreco(preco);
    p.SetPrecoBase(preco);
    p.SetPrecoTabela(preco);
    p.SetGrade(l.Campo(Grade).Inteiro());
    // The product's own serial control counts only when the configuration turns it on; otherwise
    // it is forced to "N".
    p.SetControleSerie(cfg.ParaFat.ControleSerie == QLatin1String("S") ? l.Texto(ControleSerie) : QStringLiteral("N"));
    p.SetUnidadeSaida(l.Texto(UnidadeSaida));
    p.SetCodProdBaixa(l.Texto(CodProdBaixa));
    p.SetFatorConvBaixa(l.Numero(FatorConvBaixa));
    p.SetMultDivBaixa(l.Texto(MultDivBaixa));
    p.SetTipoProd(l.Texto(TipoProd));
}

// Situation and rate follow the letter, the substitution and the two rates in this order.
void Tributacao(TProduto& p, const Linha& l, const QString& letra)
{
    using enum ColunaProduto;
    const double base = l.Numero(BaseICMSEmpresa, BaseIcmsReg00);
    const QString subst = l.Texto(SubsTribEmpresa, SubsTrib);
    const double aliqEcf = l.Numero(AliqICMSECFEmpresa, AliqIcmsPdv);
    const double aliqRegular = l.Numero(AliqICMSEmpresa, AliqIcmsReg00);
    const QString isento = l.Texto(IsentoOutras);
    // The first match wins: substitution gives "2" even with a rate of 18. With both rates zero,
    // the exemption text is used if present; failing that, a base of 100 gives "0" and a base of 0
    // keeps "1". The letter plays no part here.
    QString situacao = QStringLiteral("1");
    if (subst == QLatin1String("S"))
        situacao = QStringLiteral("2");
    else if (aliqRegular > 0 || aliqEcf > 0)
        situacao = QStringLiteral("3");
    else if (!isento.isEmpty())
        situacao = isento;
    else if (base > 0)
        situacao = QStringLiteral("0");
    // A service takes its ISS rate before substitution is looked at. Otherwise substitution zeroes
    // the rate, and a positive printer rate beats the regular one: 18 regular with 12 for the
    // printer gives 12, while 18 with 0 gives 18.
    double aliquota = aliqRegular;
    if (letra == QLatin1String("S"))
        aliquota = l.Numero(AliqIss);
    else if (subst == QLatin1String("S"))
        aliquota = 0;
    else if (aliqEcf > 0)
        aliquota = aliqEcf;
    p.SetPercBaseIcms(base);
    p.SetSubsTrib(subst);
    p.SetTipoAliquota(letra);
    p.SetSitTributaria(situacao);
    p.SetAliquota(aliquota);
}

void Complementos(TProduto& p, const Linha& l, const TParamsEcf& cfg)
{
    using enum ColunaProduto;
    const TFuncoesVorpane& f = sql::FuncoesModulo();
    p.SetCodGrupo(l.Texto(CodGrupo));
    // Quantity type, discount type and decimal places come from the till's local configuration,
    // not from the product's row.
    p.SetTipoQuant(cfg.LocalConfig.TIPOQUANT);
    p.SetTipoDesc(cfg.LocalConfig.TIPODESC);
    p.SetNDecimaisValor(cfg.LocalConfig.NDECIMAISVALOR);
    p.SetControleLote(l.Texto(ControleLote));
    p.SetDescricao2(l.Texto(Descricao2));
    p.SetPrecoPromo(f.AjustaValor(l.Numero(PrecoPromo)));
    p.SetDataIniPromo(l.Campo(DataIniPromo).Data());
    p.SetDataFimPromo(l.Campo(DataFimPromo).Data());
    p.SetFracionado(l.Sim(Fracionado));
    p.SetFarmaciaPopular(l.Sim(FarmaciaPopular));
    // A portability service has its operation and sale type set from here; other products keep
    // what TProduto started with.
    if (p.EhServPortabilidade(cfg.ParaWEB.ServPortabilidade)) {
        p.SetOperacao(opServicosOperadora);
        p.SetCodTVenda(cfg.ParaWEB.TipoVendaServTim);
    }
}

} // namespace

// Reads the row the statement stands on and does not move it. The caller owns the result and must
// test it, since null comes back when the tax code is refused.
std::unique_ptr<TProduto> TDmFireBird::MontaProduto(const sql::Consulta& produto)
{
    using enum ColunaProduto;
    const TParamsEcf& cfg = Params();
    const Linha l(produto);
    auto p = std::make_unique<TProduto>();
    Identidade(*p, l, cfg);
    QString letra;
    // The service type is tested first. Next, a non-empty CodClasFisEmpresa marks that the company
    // has its own tax row, whose letter is then used. Failing both, PisConfRetido "0" gives "R"
    // and anything else "N".
    if (p->GetTipoProd() == QLatin1String("S"))
        letra = QStringLiteral("S");
    else if (!l.Texto(CodClasFisEmpresa).isEmpty())
        letra = l.Texto(TipoPisCofinsEmpresa);
    else
        letra = l.Texto(PisConfRetido) == QLatin1String("0") ? QStringLiteral("R") : QStringLiteral("N");
    Tributacao(*p, l, letra);
    QString codigo;
    // Looks the code up from the product itself, so Tributacao must already have set its letter,
    // situation and rate.
    RetornaAliquotaProduto(*p, codigo);
    p->SetCodAliquota(codigo);
    Complementos(*p, l, cfg);
    // The code "xx" means no registered rate fits: the operator is warned with the rate and
    // letter, and the filled product is discarded.
    if (codigo == QLatin1String("xx")) {
        MostraMensagem(QStringLiteral("O Produto ") + p->GetCodProd()
                           + QStringLiteral(" está com a Aliquota Inválida\n") + QStringLiteral("Alíquota ")
                           + TextoGeralBr(p->GetAliquota()) + QStringLiteral(" - ") + letra
                           + QStringLiteral(" não Cadastrada!!!"),
                       mtAlerta, mbOk);
        return nullptr;
    }
    // Components are fetched after the tax check, so a refused product never reaches this search.
    if (l.Sim(EhKit))
        p->SetComponentesKit(BuscaComponentesKit(p->GetCodProd()));
    return p;
}
