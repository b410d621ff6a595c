/*
 * Builds and runs the product statement and the searches that rest on it: by code, reference,
 * manufacturer's reference, grade, serial number or a configured order of keys. The statement's
 * text depends on the key column and on whether prices are per branch; it is put together on first
 * use and kept. Its select list follows ColunaProduto, because rows are read by position. The
 * scale label class at the end only cuts and reads bar code text and touches no database.
 */
#include "data/sql/ProdutoSql.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/ModuloComum.h"
#include "data/sql/uDmFireBird.h"

#include <array>
#include <iterator>

namespace sql {
namespace {

// The select list, each text beside its column, in ColunaProduto's order (a list out of
// order does not compile), Preco left out: it comes from the branch's price list when
// prices are per branch. Whether the product is a kit rides along in the
// row, so a sale of a plain product costs one statement. Only the first row is ever used:
// FIRST 1 spares the engine the look for a second one through every join.
struct TextoColuna {
    ColunaProduto coluna;
    const char* texto;
};
constexpr TextoColuna kColunas[] = {
    {ColunaProduto::CodProd, "p.CodProd"},
    {ColunaProduto::Referencia, "p.Referencia"},
    {ColunaProduto::RefFabricante, "p.RefFabricante"},
    {ColunaProduto::Descricao, "p.Descricao"},
    {ColunaProduto::TipoProd, "p.TipoProd"},
    {ColunaProduto::AliqIss, "p.AliqIss"},
    {ColunaProduto::AliqIcmsPdv, "p.AliqIcmsPdv"},
    {ColunaProduto::AliqIcmsReg00, "p.AliqIcmsReg00"},
    {ColunaProduto::BaseIcmsReg00, "p.BaseIcmsReg00"},
    {ColunaProduto::SubsTrib, "p.SubsTrib"},
    {ColunaProduto::Grade, "p.Grade"},
    {ColunaProduto::ControleSerie, "p.controleserie"},
    {ColunaProduto::UnidadeSaida, "p.unidadesaida"},
    {ColunaProduto::Ativo, "p.Ativo"},
    {ColunaProduto::ProdBloqueado, "p.ProdBloqueado"},
    {ColunaProduto::CodProdBaixa, "p.CodProdBaixa"},
    {ColunaProduto::FatorConvBaixa, "p.FatorConvBaixa"},
    {ColunaProduto::MultDivBaixa, "p.multdivbaixa"},
    {ColunaProduto::CodGrupo, "p.CodGrupo"},
    {ColunaProduto::ControleLote, "p.ControleLote"},
    {ColunaProduto::Descricao2, "p.Descricao2"},
    {ColunaProduto::PrecoPromo, "p.PrecoPromo"},
    {ColunaProduto::DataIniPromo, "p.DataIniPromo"},
    {ColunaProduto::DataFimPromo, "p.DataFimPromo"},
    {ColunaProduto::Fracionado, "p.Fracionado"},
    {ColunaProduto::FarmaciaPopular, "p.FarmaciaPopular"},
    {ColunaProduto::PisConfRetido, "cf.PisConfRetido"},
    {ColunaProduto::IsentoOutras, "c.IsentoOutras"},
    {ColunaProduto::AliqICMSEmpresa, "t.AliqICMS as AliqICMSEmpresa"},
    {ColunaProduto::AliqICMSECFEmpresa, "t.AliqICMSECF as AliqICMSECFEmpresa"},
    {ColunaProduto::BaseICMSEmpresa, "t.BaseICMS as BaseICMSEmpresa"},
    {ColunaProduto::SubsTribEmpresa, "t.SubsTrib as SubsTribEmpresa"},
    {ColunaProduto::CodClasFisEmpresa, "t.CodClasFis as CodClasFisEmpresa"},
    // BuscaTipoPisCofins of the company row's class, "R", "N" or empty: the row itself
    // names the class, so the class's own row alone decides, read here rather than by a
    // statement of its own.
    {ColunaProduto::TipoPisCofinsEmpresa, "case when ce.CodClasFis is null then '' when ce.PisConfRetido = '0' then "
                                          "'R' else 'N' end as TipoPisCofinsEmpresa"},
    {ColunaProduto::EhKit,
     "case when exists (select 1 from KitPadrao k where k.CodKit = p.CodProd) then 'S' else 'N' end as EhKit"},
};
// Runs at compile time. Entry i must carry the enumerator of value i, and the table must end just
// before Preco, which MontaSqlProduto appends last. CampoProduto reads by position, so swapping
// the SubsTrib and Grade entries would otherwise return one for the other without any error.
constexpr bool NaOrdemDoEnum()
{
    for (size_t i = 0; i < std::size(kColunas); ++i)
        if (size_t(kColunas[i].coluna) != i)
            return false;
    return std::size(kColunas) == size_t(ColunaProduto::Preco);
}
static_assert(NaOrdemDoEnum(), "one text per column before Preco, in ColunaProduto's order");

QString MontaSqlProduto(ChaveProduto chave, bool precoPorFilial)
{
    QString s = QStringLiteral("select first 1 ");
    for (const TextoColuna& c : kColunas)
        s += QLatin1String(c.texto) + QLatin1String(", ");
    s += precoPorFilial ? QStringLiteral("pf.Preco") : QStringLiteral("p.Preco");
    s += QStringLiteral(" as Preco from Produto p ");
    // An inner join: with prices per branch, a product that has no price row for the company is
    // not found at all.
    if (precoPorFilial)
        s += QStringLiteral("inner join PrecoFilial pf on pf.CodProd = p.CodProd and pf.CodEmpresa = :PCodEmpresa ");
    if (chave == ChaveProduto::Grade)
        s += QStringLiteral("inner join ProdGrade g on g.CodProd = p.CodProd and g.CodGrade = :PCodGrade ");
    // Left joins keep a product whose tax rows are missing, with nulls in their columns. ce is
    // reached through t, so it has to come after it. The company parameter is in the text whatever
    // the settings, which lets Roda bind it every time.
    s += QStringLiteral("left join Cst c on p.CodTribut00 = c.CodTribut "
                        "left join ClasFisc cf on cf.CodClasFis = p.CodClasFis "
                        "left join TributacaoICMSEmpresa t on t.CodEmpresa = :PCodEmpresa and t.CodProd = p.CodProd "
                        "left join ClasFisc ce on ce.CodClasFis = t.CodClasFis ");
    switch (chave) {
    case ChaveProduto::Referencia:
        return s + QStringLiteral("where p.Referencia = :PReferencia");
    case ChaveProduto::RefFabricante:
        return s + QStringLiteral("where p.RefFabricante = :PRefFabricante");
    // A grade search also ends on the product code; the grade itself was already narrowed by the
    // ProdGrade join above.
    case ChaveProduto::CodProd:
    case ChaveProduto::Grade:
        break;
    }
    return s + QStringLiteral("where p.CodProd = :PCodProd");
}

// Must name the parameter that MontaSqlProduto put in the where clause for the same key; the
// default serves both CodProd and Grade.
const char* NomeParametro(ChaveProduto chave)
{
    switch (chave) {
    case ChaveProduto::Referencia:
        return "PReferencia";
    case ChaveProduto::RefFabricante:
        return "PRefFabricante";
    default:
        return "PCodProd";
    }
}

std::unique_ptr<Consulta> Roda(TDmFireBird& dm, ChaveProduto chave, const QString& valor, const QString& grade)
{
    auto q = dm.CriaQuery(SqlProduto(chave, ConfigModulo().ParaFat.PrecoPorFilial));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), EmpresaModulo());
    q->DefineTexto(QString::fromLatin1(NomeParametro(chave)), valor);
    // PCodGrade is in the text only for this key, so it is bound only here.
    if (chave == ChaveProduto::Grade)
        q->DefineTexto(QStringLiteral("PCodGrade"), grade);
    q->AbrePrimeira();
    return q;
}

} // namespace

QString SqlProduto(ChaveProduto chave, bool precoPorFilial)
{
    static std::array<QString, 8> textos; // the module runs on the user-interface thread only
    // Two slots per key, the odd one for prices per branch: RefFabricante is 2, so its slots are 4
    // and 5. Four keys fill the eight places; a new ChaveProduto needs a larger array.
    QString& t = textos[size_t(int(chave) * 2 + (precoPorFilial ? 1 : 0))];
    if (t.isEmpty())
        t = MontaSqlProduto(chave, precoPorFilial);
    return t;
}

std::unique_ptr<Consulta> AbreProduto(TDmFireBird& dm, ChaveProduto chave, const QString& valor)
{
    return Roda(dm, chave, valor, QString());
}

std::unique_ptr<Consulta> AbreProdutoGrade(TDmFireBird& dm, const QString& codProd, const QString& codGrade)
{
    return Roda(dm, ChaveProduto::Grade, codProd, codGrade);
}

std::unique_ptr<Consulta> AbreGrade(TDmFireBird& dm, const QString& codProd, const QString& codGrade, int tipoGrade)
{
    const QString precos = QStringLiteral("pg.PrecoGrade, p.Preco as PrecoProduto from ProdGrade pg "
                                          "inner join Produto p on p.CodProd = pg.CodProd ");
    const QString chave = QStringLiteral("where pg.CodProd = :PCodProd and pg.CodGrade = :PCodGrade");
    std::unique_ptr<Consulta> q;
    // Kind 3 splits the code into two pairs of characters: "0512" looks up sub-grades "05" and
    // "12" and joins their descriptions with a space. Every other kind takes the description from
    // Grade. The joins are inner, so a missing description row leaves the statement without rows.
    if (tipoGrade == 3) {
        q = dm.CriaQuery(QStringLiteral("select s1.DescSubGrade || ' ' || s2.DescSubGrade as DescGrade, ") + precos
                         + QStringLiteral("inner join SubGrade s1 on s1.CodSubGrade = :PCodSubGrade1 "
                                          "inner join SubGrade s2 on s2.CodSubGrade = :PCodSubGrade2 ")
                         + chave);
        q->DefineTexto(QStringLiteral("PCodSubGrade1"), codGrade.left(2));
        q->DefineTexto(QStringLiteral("PCodSubGrade2"), codGrade.mid(2, 2));
    } else {
        q = dm.CriaQuery(QStringLiteral("select gr.Descricao as DescGrade, ") + precos
                         + QStringLiteral("inner join Grade gr on gr.CodGrade = pg.CodGrade ") + chave);
    }
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineTexto(QStringLiteral("PCodGrade"), codGrade);
    q->Abre();
    return q;
}

std::unique_ptr<Consulta> BuscaPorChaves(TDmFireBird& dm, const QString& texto)
{
    QString ordem = ConfigModulo().ParaPesq.Chave3;
    // A setting of fewer than three letters is replaced as a whole, not completed: "R" alone
    // becomes code, reference, manufacturer's reference.
    if (ordem.size() < 3)
        ordem = QStringLiteral("CRF");
    for (const QChar letra : ordem.left(3)) {
        std::unique_ptr<Consulta> q;
        // The code search is skipped for empty texts and those over six characters, since codes
        // are searched at six. A skipped or unknown letter leaves q null and the loop goes on to
        // the next one.
        if (letra == u'C' && !texto.isEmpty() && texto.size() <= 6)
            q = AbreProduto(dm, ChaveProduto::CodProd, FuncoesModulo().PreencheZeros(texto, 6));
        else if (letra == u'R')
            q = AbreProduto(dm, ChaveProduto::Referencia, texto);
        else if (letra == u'F')
            q = AbreProduto(dm, ChaveProduto::RefFabricante, texto);
        // The statement is returned already on its row, so the caller reads it without opening it
        // again.
        if (q && !q->Eof())
            return q;
    }
    return nullptr;
}

std::unique_ptr<TProduto> BuscaPorSerie(TDmFireBird& dm, const QString& numSerie)
{
    // Finds only the code: the serial must be the company's current movement, of a type sorting
    // below '50' as text, and its product must be under serial control. The product itself is then
    // read by the ordinary statement, so it is built like any other.
    auto s = dm.CriaQuery(
        QStringLiteral("select first 1 cs.CodProd from ContSer cs inner join Produto p on p.CodProd = cs.CodProd "
                       "where cs.CodEmpresa = :PCodEmpresa and cs.NumSerie = :PNumSerie and cs.TipoMov < '50' "
                       "and cs.MovAtual = 'S' and p.ControleSerie = 'S'"));
    s->DefineTexto(QStringLiteral("PCodEmpresa"), EmpresaModulo());
    s->DefineTexto(QStringLiteral("PNumSerie"), numSerie);
    s->Abre();
    if (s->Eof())
        return nullptr;
    const QString codigo = s->CampoPorNome(QStringLiteral("CodProd")).Texto();
    auto q = AbreProduto(dm, ChaveProduto::CodProd, FuncoesModulo().PreencheZeros(codigo, 6));
    if (q->Eof())
        return nullptr;
    auto produto = dm.MontaProduto(*q);
    // MontaProduto may answer null; the serial is set only on a product that exists.
    if (produto)
        produto->GetSerial()->SetNumSerie(numSerie);
    return produto;
}

// The settings are texts; one that is no number becomes 0. For the two widths that makes Reconhece
// refuse every text, for the decimals it means the value field is read as it stands.
EtiquetaBalanca::EtiquetaBalanca(const TParamTabelaPdv& p)
    : marca_(p.IdenBalancaCodBarra), digsRef_(p.DigsRefCodBarra.trimmed().toInt()),
      digsValor_(p.DigsValorCodBarra.trimmed().toInt()), decimais_(p.DecimaisCodBarra.trimmed().toInt()),
      porValor_(p.TipoCodBarra == QLatin1String("V"))
{
}

bool EtiquetaBalanca::Reconhece(const QString& texto) const
{
    if (marca_.isEmpty() || marca_ == QLatin1String("?") || digsRef_ <= 0 || digsValor_ <= 0)
        return false;
    // The marker is part of the first digsRef_ characters, and the 1 is a closing character that
    // is never read. Widths of 6 and 5 therefore take texts of exactly 12 characters.
    return texto.size() == digsRef_ + digsValor_ + 1 && texto.startsWith(marca_);
}

// Expects a text that Reconhece accepted. With widths 6 and 5 and two decimals, "200123012345"
// gives the field "01234", cut into "012" and "34" and read as "012,34", that is 12.34.
double EtiquetaBalanca::Valor(const QString& texto) const
{
    const QString campo = texto.mid(digsRef_, digsValor_);
    if (decimais_ <= 0)
        return LeNumeroBr(campo);
    // Held at zero when there are more decimals than digits, because left() with a negative count
    // would return the whole field.
    const int inteiros = qMax(0, campo.size() - decimais_);
    return LeNumeroBr(campo.left(inteiros) + u',' + campo.mid(inteiros));
}

} // namespace sql
