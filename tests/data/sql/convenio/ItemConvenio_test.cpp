// The arithmetic of one coupon item and one exit-invoice item for the Convênio records,
// on plain numbers: shares, caps, bases, the exempt and others parts and the import
// gross-up.
#include "data/sql/convenio/ItemCupomConvenio.h"
#include "data/sql/convenio/ItemNotaConvenio.h"

#include <gtest/gtest.h>

using namespace sql;

namespace {

// Builds an item taxed at 18%. totalItem is net of the item's own discount, and parte is its
// signed share of the coupon's adjustment.
ItemCupomConvenio Cupom(double totalItem, double parte)
{
    ItemCupomConvenio i;
    i.totalItem = totalItem;
    i.parteCupom = parte;
    i.aliqIcms = 18;
    return i;
}

// A share of -15 on an item of 10 would make the value negative. The discount stops one cent below
// the gross, at 9.99, and leaves 0.01.
TEST(ItemCupomConvenio, DiscountIsCappedBelowTheGross)
{
    const ValoresItemCupom v = CalculaItemCupom(Cupom(10, -15));
    EXPECT_DOUBLE_EQ(v.desconto, 9.99);
    EXPECT_NEAR(v.valor, 0.01, 1e-9);
}

// The item's share of the coupon's adjustment, as every file gives it, goes to its discount
// (negative) or its surcharge, on top of its own discount.
TEST(ItemCupomConvenio, CouponShareIsTheItemsDiscountOrSurcharge)
{
    // The gross is rebuilt from the net value and the item's own discount, 8.5 + 1.5 = 10. The
    // discounts then add up to 1.5 + 0.39 = 1.89, and the value is 10 - 1.89 = 8.11.
    ItemCupomConvenio desconto = Cupom(8.5, -0.39);
    desconto.vlrDesc = 1.5;
    const ValoresItemCupom d = CalculaItemCupom(desconto);
    EXPECT_DOUBLE_EQ(d.bruto, 10);
    EXPECT_DOUBLE_EQ(d.desconto, 1.89);
    EXPECT_DOUBLE_EQ(d.acrescimo, 0);
    EXPECT_NEAR(d.valor, 8.11, 1e-9);
    // A positive share goes to the surcharge and leaves the discount at 0: 45 + 0.24 = 45.24.
    const ValoresItemCupom a = CalculaItemCupom(Cupom(45, 0.24));
    EXPECT_DOUBLE_EQ(a.desconto, 0);
    EXPECT_DOUBLE_EQ(a.acrescimo, 0.24);
    EXPECT_NEAR(a.valor, 45.24, 1e-9);
}

// 18% of 0.02 is 0.0036, which would round to zero; a taxed item still gets the minimum of one
// cent.
TEST(ItemCupomConvenio, TinyTaxedValueStillCarriesOneCentOfIcms)
{
    const ValoresItemCupom v = CalculaItemCupom(Cupom(0.02, 0));
    EXPECT_TRUE(v.tributado);
    EXPECT_DOUBLE_EQ(v.Icms(18), 0.01);
}

// Product type "S" gives ISS whatever the rate. Next the zero code decides, even against a rate of
// 18: 1 is N, 2 is F, 3 is I. Only without one does the rate count, as four digits in hundredths
// (12.5 becomes 1250), and a rate of 0 gives I.
TEST(ItemCupomConvenio, TotalizerCodes)
{
    const struct {
        const char* tipoProd;
        const char* zero;
        double aliquota;
        const char* codigo;
    } casos[] = {{"S", "", 18, "ISS"},  {"R", "1", 18, "N"},  {"R", "2", 0, "F"},      {"R", "3", 0, "I"},
                 {"R", "", 18, "1800"}, {"R", "", 7, "0700"}, {"R", "", 12.5, "1250"}, {"R", "", 0, "I"}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigoTotalizador(QString::fromLatin1(c.tipoProd), QString::fromLatin1(c.zero), c.aliquota),
                  QString::fromLatin1(c.codigo));
    // The leading T is dropped and the rate kept. Blanks, lower case and the digit after F do not
    // matter, and S gives ISS without its rate.
    EXPECT_EQ(SituacaoReducaoZ(QStringLiteral("T1800")), u"1800");
    EXPECT_EQ(SituacaoReducaoZ(QStringLiteral(" f1 ")), u"F");
    EXPECT_EQ(SituacaoReducaoZ(QStringLiteral("S0500")), u"ISS");
}

// Base invoice for the item tests. totalBrutoItens is the divisor of an item's share, so a test
// whose item is the whole invoice must set it to that item's price.
NotaConvenio Nota()
{
    NotaConvenio n;
    n.numero = QStringLiteral("000321");
    n.totalBrutoItens = 100;
    n.geraLivros = QStringLiteral("1");
    n.geraLivroIpi = QStringLiteral("1");
    return n;
}

// baseIcm is a percentage: 100 taxes the full value, 0 leaves it untaxed.
ItemNotaConvenio Item(double preco, double aliquota)
{
    ItemNotaConvenio i;
    i.cfop = QStringLiteral("5102");
    i.quantidade = 1;
    i.precoUnit = preco;
    i.aliqIcm = aliquota;
    i.baseIcm = aliquota > 0 ? 100 : 0;
    return i;
}

// The item is 40 of 100, a share of 0.4, so it takes 4 of the discount of 10. Base and total are
// 40 - 4 = 36, and the ICMS is 36 x 0.17 = 6.12.
TEST(ItemNotaConvenio, DiscountShareAndBases)
{
    NotaConvenio n = Nota();
    n.descontoVlr = 10;
    const ValoresItemNota v = CalculaItemNota(n, Item(40, 17));
    EXPECT_EQ(v.aliquota, u"1700");
    EXPECT_DOUBLE_EQ(v.participacao, 0.4);
    EXPECT_DOUBLE_EQ(v.desconto, 4);
    EXPECT_DOUBLE_EQ(v.baseIcms, 36);
    EXPECT_DOUBLE_EQ(v.icms, 6.12);
    EXPECT_DOUBLE_EQ(v.total, 36);
    EXPECT_DOUBLE_EQ(v.outras + v.isenta, 0);
    // The type 54 value is already net of the discount, so adding the 4 back gives the gross
    // price.
    EXPECT_DOUBLE_EQ(ValorItem54(v) + v.desconto, 40);
}

// The item's isentoOutras comes first, "0" for exempt and "1" for others, even against the books.
// When it is empty, books "0" give exempt, and "1" or "3" give others.
TEST(ItemNotaConvenio, UntaxedPartGoesToExemptOrOthers)
{
    const struct {
        const char* isentoOutras;
        const char* livros;
        double isenta, outras, base;
        const char* aliquota;
    } casos[] = {{"", "0", 10, 0, 0, "0000"},
                 {"", "1", 0, 10, 0, "0000"},
                 {"0", "1", 10, 0, 0, "0000"},
                 {"1", "0", 0, 10, 0, "0000"},
                 {"", "3", 0, 10, 0, "0000"}};
    for (const auto& c : casos) {
        NotaConvenio n = Nota();
        n.geraLivros = QString::fromLatin1(c.livros);
        ItemNotaConvenio i = Item(10, 0);
        i.isentoOutras = QString::fromLatin1(c.isentoOutras);
        n.totalBrutoItens = 10;
        const ValoresItemNota v = CalculaItemNota(n, i);
        EXPECT_DOUBLE_EQ(v.isenta, c.isenta) << c.isentoOutras << "/" << c.livros;
        EXPECT_DOUBLE_EQ(v.outras, c.outras) << c.isentoOutras << "/" << c.livros;
    }
    // Books "3": even the taxed part is others, without rate.
    NotaConvenio n = Nota();
    n.geraLivros = QStringLiteral("3");
    n.totalBrutoItens = 10;
    const ValoresItemNota v = CalculaItemNota(n, Item(10, 17));
    EXPECT_DOUBLE_EQ(v.outras, 10);
    EXPECT_DOUBLE_EQ(v.baseIcms, 0);
    EXPECT_DOUBLE_EQ(v.icms, 0);
    EXPECT_EQ(v.aliquota, u"0000");
}

// Freight of 20 on an item of 100. At the state's rate the base stays 100 while the total is 120,
// and the 20 is not put in others because it is taxed apart.
TEST(ItemNotaConvenio, FreightAtTheStateRateLeavesTheItem)
{
    NotaConvenio n = Nota();
    n.frete = 20;
    n.freteIncideIcms = QStringLiteral("S");
    n.icmsFreteEstado = QStringLiteral("S");
    const ValoresItemNota apart = CalculaItemNota(n, Item(100, 17));
    EXPECT_DOUBLE_EQ(apart.baseIcms, 100);
    EXPECT_DOUBLE_EQ(apart.total, 120);
    EXPECT_DOUBLE_EQ(apart.outras, 0);
    // With the state rate off, the freight joins the item's base, 100 + 20 = 120. The type 54
    // value leaves it out, since freight has a line of its own there.
    n.icmsFreteEstado = QStringLiteral("N");
    const ValoresItemNota junto = CalculaItemNota(n, Item(100, 17));
    EXPECT_DOUBLE_EQ(junto.baseIcms, 120);
    EXPECT_DOUBLE_EQ(ValorItem54(junto), 100);
}

// Amounts on the item are used as they are: base 140, and a total of 100 + 6.8.
TEST(ItemNotaConvenio, SubstitutionFromTheItemOrItsPercentages)
{
    ItemNotaConvenio i = Item(100, 17);
    i.vlrBaseIcmsSt = 140;
    i.vlrIcmsSt = 6.8;
    ValoresItemNota v = CalculaItemNota(Nota(), i);
    EXPECT_DOUBLE_EQ(v.baseSt, 140);
    EXPECT_DOUBLE_EQ(v.total, 106.8);
    // Both amounts must be zero for the percentages to be used. The base is then 140% of 100, and
    // the tax 17% of 140, or 23.8, with the item's own ICMS of 17 not taken off; the type 54 value
    // stays at 100 without it.
    i.vlrBaseIcmsSt = i.vlrIcmsSt = 0;
    i.percBaseSubsTribSaida = 140;
    i.percIcmsSubsTribSaida = 17;
    NotaConvenio n = Nota();
    n.totalIcmsSubstrib = 6.8;
    v = CalculaItemNota(n, i);
    EXPECT_DOUBLE_EQ(v.baseSt, 140);
    EXPECT_DOUBLE_EQ(v.valorSt, 23.8);
    EXPECT_DOUBLE_EQ(ValorItem54(v), 100);
}

// The ICMS is part of its own base in an import, so the value plus IPI is divided by one minus the
// rate. 110 / 0.82 is 134.146, rounded to 134.15, and the tax on it is 24.147.
TEST(ItemNotaConvenio, ImportGrossUpAndItsFailure)
{
    NotaConvenio n = Nota();
    n.calcBaseIcmsImportacao = 1;
    ItemNotaConvenio i = Item(100, 18);
    i.cfop = QStringLiteral("3102");
    i.aliqIpi = 10;
    const ValoresItemNota v = CalculaItemNota(n, i);
    EXPECT_DOUBLE_EQ(v.ipi, 10);
    EXPECT_DOUBLE_EQ(v.baseIcms, 134.15); // (100 + 10) / 0.82
    EXPECT_NEAR(v.total, 100 + 10 + 24.147, 1e-2);
    // CalculaIpiItem completes the result it is handed, so it works on a copy and v keeps the ICMS
    // figures.
    ValoresItemNota ipi = v;
    CalculaIpiItem(n, i, ipi);
    EXPECT_DOUBLE_EQ(ipi.baseIpi, 100);
    // With a gross total of zero no share or base can be worked out; the error must name invoice
    // 000321.
    n.totalBrutoItens = 0;
    try {
        CalculaItemNota(n, i);
        FAIL() << "an import invoice without item value has no base";
    } catch (const ErroNotaConvenio& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("000321")), -1) << e.what();
    }
}

// Without an IPI rate the value of 100 goes to the IPI others and the base is 0. With 5% it
// becomes the base, and books "0" do not turn it into exempt.
TEST(ItemNotaConvenio, IpiRecordParts)
{
    NotaConvenio n = Nota();
    ItemNotaConvenio i = Item(100, 17);
    ValoresItemNota v = CalculaItemNota(n, i);
    CalculaIpiItem(n, i, v);
    EXPECT_DOUBLE_EQ(v.ipiOutras, 100);
    EXPECT_DOUBLE_EQ(v.baseIpi, 0);
    i.aliqIpi = 5;
    n.geraLivroIpi = QStringLiteral("0");
    // CalculaItemNota has to run again before CalculaIpiItem, because the second call builds on
    // the result of the first and the old one was made without a rate.
    v = CalculaItemNota(n, i);
    CalculaIpiItem(n, i, v);
    EXPECT_DOUBLE_EQ(v.ipi, 5);
    EXPECT_DOUBLE_EQ(v.ipiIsenta, 0);
    EXPECT_DOUBLE_EQ(v.baseIpi, 100);
}

} // namespace
