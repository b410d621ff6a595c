// The record buffers of the Convênio file and their adders, over a product table: rows of
// equal key merge with their amounts rounded to cents first, and the product register
// gets each product once.
#include "core/registros/RegistrosConvenio.h"

#include "ProdutosConvenio.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

using namespace convenio;

namespace {

// GoogleTest builds a new fixture for each test, so rows, warnings and the lookups noted in
// `buscados` don't carry over from one test to the next, and the exact list comparisons below
// depend on that.
class RegistrosConvenio : public ::testing::Test {
protected:
    // The start date must be set before product rows are made: their period runs from it to the
    // end of its month, here 20260201 to 20260228.
    void SetUp() override { r.DefineInicio(QDate(2026, 2, 1)); }

    // Total and base get the same amount, so one argument exercises the merging of both. Calls
    // that differ only in `valor` give the same key, while another rate gives another row.
    static Linha50 Nota50(const QString& aliquota, double valor, const QString& inscricao = QStringLiteral("123"))
    {
        Linha50 l;
        l.dataEmissao = QStringLiteral("20260210");
        l.numNf = QStringLiteral("000123");
        l.serieNf = QStringLiteral("1");
        l.cfop = QStringLiteral("5102");
        l.aliqIcms = aliquota;
        l.cgc = QStringLiteral("11222333000181");
        l.inscricao = inscricao;
        l.vlrTotal = valor;
        l.baseCalc = valor;
        return l;
    }

    SaleEnvironment ambiente;
    ProdutosConvenio produtos;
    // Must stay declared after `produtos`: members are initialised in declaration order, and this
    // one is constructed from the product table.
    TRegistrosConvenio r{produtos};
};

// The amounts 1.004 and 2.006 become 1.00 and 2.01 before they are added, giving 3.01. The third
// note has another rate and so stays a row of its own.
TEST_F(RegistrosConvenio, EqualKeysMergeWithEachAmountRoundedFirst)
{
    r.AdicionaRegistro50(Nota50(QStringLiteral("1700"), 1.004));
    r.AdicionaRegistro50(Nota50(QStringLiteral("1700"), 2.006));
    r.AdicionaRegistro50(Nota50(QStringLiteral("0700"), 5));
    ASSERT_EQ(r.Tipo50.Tamanho(), 2);
    // The amount is not part of the key, so a note of value 0 finds the merged row.
    const Linha50* l = r.Tipo50.Localiza(Nota50(QStringLiteral("1700"), 0).Chave());
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->vlrTotal, 3.01);
    EXPECT_DOUBLE_EQ(l->baseCalc, 3.01);

    Linha61R q;
    q.mesAno = QStringLiteral("022026");
    q.codProd = QStringLiteral("000001");
    q.aliquotaIcms = QStringLiteral("1700");
    q.quantidade = 1.004;
    r.AdicionaRegistro61R(q);
    q.quantidade = 2.006;
    r.AdicionaRegistro61R(q);
    ASSERT_EQ(r.Tipo61R.Tamanho(), 1);
    EXPECT_DOUBLE_EQ(r.Tipo61R.Linhas().begin()->second.quantidade, 3.01);
}

// The first invoice sets both ends of the range. The lower 000120 then moves only the start, and
// 000123 remains the end. The rate, never set here, is stored as "0000".
TEST_F(RegistrosConvenio, Record61KeepsTheLowestAndHighestInvoice)
{
    Linha61 d;
    d.dataEmissao = QStringLiteral("20260210");
    d.modeloNf = QStringLiteral("02");
    d.serieNf = QStringLiteral("D");
    r.AdicionaRegistro61(d, QStringLiteral("000123"));
    ASSERT_EQ(r.Tipo61.Tamanho(), 1);
    EXPECT_EQ(r.Tipo61.Linhas().begin()->second.nfInic, u"000123");
    EXPECT_EQ(r.Tipo61.Linhas().begin()->second.nfFim, u"000123");
    r.AdicionaRegistro61(d, QStringLiteral("000120"));
    const Linha61& l = r.Tipo61.Linhas().begin()->second;
    EXPECT_EQ(l.nfInic, u"000120");
    EXPECT_EQ(l.nfFim, u"000123");
    EXPECT_EQ(l.aliqIcms, u"0000");
}

// Covers one blank, several blanks and a field left at its default, each through a different
// adder.
TEST_F(RegistrosConvenio, BlankRegistrationIsStoredAsExempt)
{
    Linha51 l51;
    l51.inscricao = QStringLiteral("   ");
    Linha53 l53;
    r.AdicionaRegistro50(Nota50(QStringLiteral("1700"), 1, QStringLiteral(" ")));
    r.AdicionaRegistro51(l51);
    r.AdicionaRegistro53(l53);
    EXPECT_EQ(r.Tipo50.Linhas().begin()->second.inscricao, u"ISENTO");
    EXPECT_EQ(r.Tipo51.Linhas().begin()->second.inscricao, u"ISENTO");
    EXPECT_EQ(r.Tipo53.Linhas().begin()->second.inscricao, u"ISENTO");
}

// The reduction is 100 minus the base, written as five digits with two decimals: 41.67 gives
// 58.33, so "05833", and 0 gives "10000". A base above 100 gives zero, not a negative reduction.
TEST_F(RegistrosConvenio, BaseReductionOfRecord75)
{
    const struct {
        double base;
        const char* reducao;
    } casos[] = {{100, "00000"}, {41.67, "05833"}, {120, "00000"}, {0, "10000"}};
    int n = 0;
    for (const auto& c : casos) {
        // A new code for each case, because a product that already has its row would not get a
        // second one with the changed base.
        const QString codigo = QStringLiteral("10000%1").arg(n++);
        Produto75 p = produtos.produtos.value(QStringLiteral("000001"));
        p.baseIcmsReg00 = c.base;
        produtos.produtos.insert(codigo, p);
        r.AdicionaRegistro75(codigo);
        const Linha75* l = r.Tipo75.Localiza({codigo});
        ASSERT_TRUE(l) << codigo.toStdString();
        EXPECT_EQ(l->reducaoBase, QString::fromLatin1(c.reducao)) << c.base;
    }
}

// Both the item record and the monthly summary add the product's row themselves. The second finds
// it already there, so the table is searched once. The description keeps its inner and trailing
// blanks.
TEST_F(RegistrosConvenio, ProductRowIsMadeOnceWithTheRegisterFields)
{
    Linha54 item;
    item.numNf = QStringLiteral("000001");
    item.item = QStringLiteral("001");
    item.codProd = QStringLiteral("000001");
    r.AdicionaRegistro54(item);
    Linha61R q;
    q.mesAno = QStringLiteral("022026");
    q.codProd = QStringLiteral("000001");
    r.AdicionaRegistro61R(q);
    ASSERT_EQ(r.Tipo75.Tamanho(), 1);
    const Linha75& l = r.Tipo75.Linhas().begin()->second;
    EXPECT_EQ(l.dtInic, u"20260201");
    EXPECT_EQ(l.dtFim, u"20260228");
    EXPECT_EQ(l.descricao, u"ARROZ  TIPO  1 ");
    EXPECT_EQ(l.unidade, u"KG");
    EXPECT_EQ(l.cst, u"000");
    EXPECT_EQ(l.codNcm, u"10063021");
    EXPECT_EQ(l.aliqIpi, u"0000");
    EXPECT_EQ(l.aliqIcms, u"1700");
    EXPECT_EQ(l.baseSubst, u"0000000000000");
    EXPECT_EQ(produtos.buscados, QStringList{QStringLiteral("000001")});
}

// The product is searched as "P00001", but the row's key is the full "P0000199". The row carries
// the generic description and unit instead of those copied from product 000001.
TEST_F(RegistrosConvenio, LongCodeIsLookedUpBySixAndStoredWhole)
{
    Produto75 avulso = produtos.produtos.value(QStringLiteral("000001"));
    avulso.percBaseSubsTribSaida = 1.4;
    avulso.preco = 10;
    produtos.produtos.insert(QStringLiteral("P00001"), avulso);
    r.AdicionaRegistro75(QStringLiteral("P0000199"));
    EXPECT_EQ(produtos.buscados, QStringList{QStringLiteral("P00001")});
    const Linha75* l = r.Tipo75.Localiza({QStringLiteral("P0000199")});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->descricao, u"PRODUTO AVULSO");
    EXPECT_EQ(l->unidade, u"UND");
    EXPECT_EQ(l->baseSubst, u"0000000000014");
}

// The blank code is passed over silently: it leaves neither a row nor a warning.
TEST_F(RegistrosConvenio, MissingProductWarnsAndAddsNoRow)
{
    r.AdicionaRegistro75(QStringLiteral("999999"));
    r.AdicionaRegistro75(QStringLiteral("999999")); // one warning per code
    r.AdicionaRegistro75(QStringLiteral("  "));
    EXPECT_EQ(r.Tipo75.Tamanho(), 0);
    EXPECT_EQ(r.Avisos(), QStringList{QStringLiteral("Produto 999999 Não Encontrado !!!")});
}

// Unlike record 50, equal keys do not merge here. The higher number is added first to show that
// the order comes from the key, while the quantities 1 and 2 show that insertion order decides
// between equal keys.
TEST_F(RegistrosConvenio, RowsFollowTheirKeyAsTextAndEqualKeysKeepTheirOrder)
{
    for (const char* numero : {"000200", "000100"}) {
        Linha54 item;
        item.numNf = QString::fromLatin1(numero);
        item.item = QStringLiteral("001");
        item.codProd = QStringLiteral("000001");
        item.quantidade = 1;
        r.AdicionaRegistro54(item);
        item.quantidade = 2; // same key: after the first
        r.AdicionaRegistro54(item);
    }
    QStringList ordem;
    for (const auto& [chave, l] : r.Tipo54.Linhas())
        ordem << l.numNf + QLatin1Char(':') + QString::number(l.quantidade);
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("000100:1"), QStringLiteral("000100:2"), QStringLiteral("000200:1"),
                                  QStringLiteral("000200:2")}));
}

// The dates cover a year's last month and February with and without a leap day. The convention
// code changes from 2 to 3 between the end of December 2003 and the end of January 2004.
TEST(DatasConvenio, LastDayOfMonthAndConventionCode)
{
    EXPECT_EQ(UltimoDiaMes(QDate(2025, 12, 5)), QDate(2025, 12, 31));
    EXPECT_EQ(UltimoDiaMes(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(UltimoDiaMes(QDate(2026, 2, 10)), QDate(2026, 2, 28));
    EXPECT_EQ(CodigoConvenio(QDate(2002, 12, 31)), 1);
    EXPECT_EQ(CodigoConvenio(QDate(2003, 12, 31)), 2);
    EXPECT_EQ(CodigoConvenio(QDate(2004, 1, 31)), 3);
}

} // namespace
