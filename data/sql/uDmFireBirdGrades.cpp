// Grades of a product with their prices, the phone operators' price lists and the
// product groups of an imported document.
#include "data/sql/uDmFireBird.h"

#include "core/registros/classProduto.h"
#include "data/firebird/DataSetPesquisa.h"

namespace {

// A grade with its own price shows that price, one without shows the product's.
const QString kGrades = QStringLiteral(
    "select Grade.CodGrade as Codigo, Grade.Descricao as Grade, ProdGrade.PrecoGrade from Produto "
    "inner join ProdGrade on (ProdGrade.CodProd = Produto.CodProd) "
    "inner join Grade on (Grade.CodGrade = ProdGrade.CodGrade) "
    "where Produto.CodProd = :PCodProd and ProdGrade.PrecoGrade > 0 %1"
    "union "
    "select Grade.CodGrade as Codigo, Grade.Descricao as Grade, Produto.Preco from Produto "
    "inner join ProdGrade on (ProdGrade.CodProd = Produto.CodProd) "
    "inner join Grade on (Grade.CodGrade = ProdGrade.CodGrade) "
    "where Produto.CodProd = :PCodProd and (ProdGrade.PrecoGrade = 0 or ProdGrade.PrecoGrade is null) %1");

// Here the grade code is a pair: characters 1-2 name the first sub-grade and 3-4 the second. With
// 02 described as M and 03 as Azul, the code 0203 is listed as 0203 with the description M-Azul.
// Both joins are inner, so a pair with either half unregistered is not listed. As in kGrades, the
// two halves of the union split on the price, so a grade row falls in just one of them.
const QString kSubGrades = QStringLiteral(
    "select SubGrade1.CodSubGrade || SubGrade2.CodSubGrade as Codigo, "
    "SubGrade1.DescSubgrade || '-' || SubGrade2.DescSubgrade as Grade, ProdGrade.PrecoGrade from Produto "
    "inner join ProdGrade on (ProdGrade.CodProd = Produto.CodProd) "
    "inner join SubGrade SubGrade1 on (SubGrade1.CodSubGrade = substring(ProdGrade.CodGrade from 1 for 2)) "
    "inner join SubGrade SubGrade2 on (SubGrade2.CodSubGrade = substring(ProdGrade.CodGrade from 3 for 2)) "
    "where Produto.CodProd = :PCodProd and ProdGrade.PrecoGrade > 0 %1"
    "union "
    "select SubGrade1.CodSubGrade || SubGrade2.CodSubGrade as Codigo, "
    "SubGrade1.DescSubgrade || '-' || SubGrade2.DescSubgrade as Grade, Produto.Preco from Produto "
    "inner join ProdGrade on (ProdGrade.CodProd = Produto.CodProd) "
    "inner join SubGrade SubGrade1 on (SubGrade1.CodSubGrade = substring(ProdGrade.CodGrade from 1 for 2)) "
    "inner join SubGrade SubGrade2 on (SubGrade2.CodSubGrade = substring(ProdGrade.CodGrade from 3 for 2)) "
    "where Produto.CodProd = :PCodProd and (ProdGrade.PrecoGrade = 0 or ProdGrade.PrecoGrade is null) %1");

// For each combination of reference, sale type, instalments, table, promotion and service, only
// the newest price already in force on PData is taken. With prices starting on 1 January, 1 March
// and 1 June, a date of 15 April gets the one of 1 March. The inner select does not test the
// price, so a newest row priced zero removes the line instead of bringing the older price back.
// The closing blank separates whatever AbrePrecosOperadora appends.
const QString kPrecosOperadora = QStringLiteral(
    "select PrecoOperadora.Referencia, PrecoOperadora.CodTVenda, TipoVenda.Descricao, PrecoOperadora.Preco, "
    "TipoVenda.TipoPlano, PrecoOperadora.CodPromo, PrecoOperadora.ChipGratis from PrecoOperadora "
    "inner join TipoVenda on (TipoVenda.CodTVenda = PrecoOperadora.CodTVenda and "
    "coalesce(TipoVenda.desativado, 'N') <> 'S') "
    "where PrecoOperadora.Referencia = :PReferencia and PrecoOperadora.Preco > 0 and "
    "PrecoOperadora.NumeroParcelas = :PTipoPreco and PrecoOperadora.Tabela = :PTabela and "
    "PrecoOperadora.CodServ = :PCodServ and PrecoOperadora.InicioVigencia = ("
    "select max(PrecoOp2.InicioVigencia) from PrecoOperadora PrecoOp2 "
    "where PrecoOp2.Referencia = PrecoOperadora.Referencia and PrecoOp2.CodTVenda = PrecoOperadora.CodTVenda and "
    "PrecoOp2.NumeroParcelas = PrecoOperadora.NumeroParcelas and PrecoOp2.Tabela = PrecoOperadora.Tabela and "
    "PrecoOp2.CodPromo = PrecoOperadora.CodPromo and PrecoOp2.CodServ = PrecoOperadora.CodServ and "
    "PrecoOp2.InicioVigencia <= :PData) ");

} // namespace

// Kinds 1 and 2 are grades, 3 pairs of sub-grades; any other kind has no statement.
QString TDmFireBird::StatementGrades(int tipoGrade, bool comGrade) const
{
    // The filter goes into both halves of the union, since arg replaces each occurrence of the
    // marker. Its trailing blank is needed: the word union follows the marker directly and would
    // otherwise merge with the parameter name.
    const QString filtro = comGrade ? QStringLiteral("and ProdGrade.CodGrade = :PCodGrade ") : QString();
    if (tipoGrade == 1 || tipoGrade == 2)
        return kGrades.arg(filtro);
    if (tipoGrade == 3)
        return kSubGrades.arg(filtro);
    throw sql::ErroBanco(QStringLiteral("Tipo de grade sem comando: %1").arg(tipoGrade));
}

// Lists the product's grades for a search grid, ordered by code. The order is given by column
// number because the statement is a union, whose result is not sorted by the columns of either
// table. An unsupported kind throws while the statement is being built, before the search is
// opened.
QAbstractItemModel* TDmFireBird::PesquisaGrades(const QString& codProd, int tipoGrade)
{
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("Grades"), StatementGrades(tipoGrade, false) + QStringLiteral(" order by 1"));
    ds.Comando().DefineTexto(QStringLiteral("PCodProd"), codProd);
    ds.DefineMascara(QStringLiteral("PrecoGrade"), QStringLiteral("#,##0.00"));
    ds.Abre();
    return &ds;
}

// With a grade, its own price: the list's price column holds the product's price for a
// grade without one, which must leave the item at its base price.
void TDmFireBird::CarregaGradesProduto(QStringList& grades, const QString& grade, TProduto& item)
{
    // The method has two modes. With a grade it puts that grade and its price on the item and
    // leaves the list untouched; without one it fills the list and leaves the item untouched.
    if (!grade.isEmpty()) {
        auto q = CriaQuery(QStringLiteral("select PrecoGrade from ProdGrade where CodProd = :PCodProd and "
                                          "CodGrade = :PCodGrade"));
        q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
        q->DefineTexto(QStringLiteral("PCodGrade"), grade);
        q->Abre();
        item.SetCodGrade(grade);
        // A missing row, a zero and a negative price are treated alike. With a base price of
        // 50.00, a grade priced 45.00 sets 45.00, and a grade priced 0 sets 50.00.
        const double preco = q->Eof() ? 0.0 : q->CampoPorNome(QStringLiteral("PrecoGrade")).Double();
        item.SetPreco(preco > 0 ? preco : item.GetPrecoBase());
        return;
    }
    const int tipo = item.GetGrade();
    // Sub-grade pairs are sorted by their description, the other kinds by code. A kind
    // StatementGrades does not know throws here, before the caller's list is cleared.
    auto q = CriaQuery(StatementGrades(tipo, false)
                       + (tipo == 3 ? QStringLiteral(" order by 2") : QStringLiteral(" order by 1")));
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->Abre();
    grades.clear();
    // Each entry is the code, a hyphen and the description, such as 0203-M-Azul. A sub-grade
    // description contains a hyphen of its own, so code that takes an entry apart should cut at
    // the first one, not the last.
    for (; !q->Eof(); q->Proximo())
        grades << q->CampoPorNome(QStringLiteral("Codigo")).Texto() + u'-'
                      + q->CampoPorNome(QStringLiteral("Grade")).Texto();
}

// Shared by the two operator price searches. The operation names the search and the complement is
// added to the end of the statement, so it may hold further conditions, which must start with
// "and", followed by an order by.
QAbstractItemModel* TDmFireBird::AbrePrecosOperadora(const QString& operacao, const QString& complemento,
                                                     const QString& referencia, const QString& tabelaPreco,
                                                     const QString& codServico, int tipoPreco, const QDate& data,
                                                     int promocao)
{
    TDataSetPesquisa& ds = AbrePesquisa(operacao, kPrecosOperadora + complemento);
    sql::Consulta& q = ds.Comando();
    q.DefineTexto(QStringLiteral("PReferencia"), referencia);
    q.DefineInteiro(QStringLiteral("PTipoPreco"), tipoPreco);
    q.DefineTexto(QStringLiteral("PTabela"), tabelaPreco);
    q.DefineTexto(QStringLiteral("PCodServ"), codServico);
    q.DefineData(QStringLiteral("PData"), data);
    // The base statement has no promotion parameter; it exists only when the complement names it,
    // so it is bound only then. A complement that uses another name would leave its parameter
    // unbound.
    if (complemento.contains(u":PCodPromo"))
        q.DefineInteiro(QStringLiteral("PCodPromo"), promocao);
    ds.Abre();
    return &ds;
}

// Without a complement the promotions are not filtered: each one brings its own current price, in
// no promised order. The final 0 is not used, because no promotion parameter is present.
QAbstractItemModel* TDmFireBird::RetornaDsPrecosOperadora(const QString& referencia, const QString& tabelaPreco,
                                                          const QString& codServico, int tipoPreco, const QDate& data)
{
    return AbrePrecosOperadora(QStringLiteral("PrecosOperadora"), QString(), referencia, tabelaPreco, codServico,
                               tipoPreco, data, 0);
}

QAbstractItemModel* TDmFireBird::RetornaDsPrecosOperadoraPromocao(const QString& referencia, const QString& tabelaPreco,
                                                                  const QString& codServico, int promocao,
                                                                  int tipoPreco, const QDate& data)
{
    // Zero means prices outside any promotion. Only the branch for a real promotion names
    // :PCodPromo, and that is what makes AbrePrecosOperadora bind the number.
    const QString complemento =
        promocao != 0 ? QStringLiteral("and PrecoOperadora.CodPromo = :PCodPromo order by PrecoOperadora.Referencia")
                      : QStringLiteral("and (PrecoOperadora.CodPromo is null or PrecoOperadora.CodPromo = 0) "
                                       "order by PrecoOperadora.Referencia");
    return AbrePrecosOperadora(QStringLiteral("PrecosOperadoraPromocao"), complemento, referencia, tabelaPreco,
                               codServico, tipoPreco, data, promocao);
}

QAbstractItemModel* TDmFireBird::RetornaDsPrecosPromocao(const QString& referencia, const QString& tabelaPreco,
                                                         int promocao)
{
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("PrecosPromocao"),
        QStringLiteral(
            "select PrecoOperadora.Referencia, PrecoOperadora.CodTVenda, TipoVenda.Descricao, PrecoOperadora.Preco, "
            "TipoVenda.TipoPlano, PrecoOperadora.Tabela, PrecoOperadora.ChipGratis from PrecoOperadora "
            "inner join TipoVenda on (TipoVenda.CodTVenda = PrecoOperadora.CodTVenda) "
            "where PrecoOperadora.Referencia = :PReferencia and PrecoOperadora.Preco > 0 and "
            "PrecoOperadora.NumeroParcelas = 0 and PrecoOperadora.InicioVigencia > '01.01.1900' and "
            "PrecoOperadora.Tabela = :PTabela and PrecoOperadora.CodPromo = :PCodPromo and TipoVenda.TipoPlano = '4' "
            "order by PrecoOperadora.Referencia"));
    ds.Comando().DefineTexto(QStringLiteral("PReferencia"), referencia);
    ds.Comando().DefineTexto(QStringLiteral("PTabela"), tabelaPreco);
    ds.Comando().DefineInteiro(QStringLiteral("PCodPromo"), promocao);
    ds.Abre();
    return &ds;
}

// Returns the distinct group descriptions as one text, each followed by "; ", the last one too:
// two groups give "Bebidas; Limpeza; ". Products without a registered group add nothing.
void TDmFireBird::BuscaGruposProdutos(TColProdutos& itens, QString& grupos)
{
    grupos.clear();
    // An empty collection must stop here: it would produce "in ()", which is not valid SQL.
    if (itens.NumeroItens() == 0)
        return;
    QStringList marcadores;
    // One parameter per item, numbered from zero: three items give :PProd0, :PProd1, :PProd2. The
    // binding loop below rebuilds the same names, so the two have to change together. A product
    // sold twice is simply bound twice.
    for (int i = 0; i < itens.NumeroItens(); ++i)
        marcadores << QStringLiteral(":PProd%1").arg(i);
    auto q = CriaQuery(QStringLiteral("select distinct GruProd.Descricao from Produto "
                                      "inner join GruProd on (GruProd.CodGrupo = Produto.CodGrupo) "
                                      "where Produto.CodProd in (%1)")
                           .arg(marcadores.join(QStringLiteral(", "))));
    for (int i = 0; i < itens.NumeroItens(); ++i)
        q->DefineTexto(QStringLiteral("PProd%1").arg(i), itens.GetItem(i)->GetCodProd());
    q->Abre();
    for (; !q->Eof(); q->Proximo())
        grupos += q->CampoPorNome(QStringLiteral("Descricao")).Texto() + QStringLiteral("; ");
}
