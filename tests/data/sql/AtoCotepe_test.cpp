// The period sales file's queries on real rows: exact figures per register.
#include "MovimentoTeste.h"

#include "data/sql/kit/CursorConsulta.h"
#include "harness/GeradorMovimento.h"

#include <gtest/gtest.h>

#include <algorithm>

using sql::teste::LinhasDoCursor;
using sql::teste::MovimentoTeste;
using L = std::vector<std::string>;

namespace {

// Runs the queries behind the period sales file on small sets of rows and compares the rows they
// return with exact figures, written as column=value text. The fixture adds fiscal products and
// invoices to the sale helpers of its base; each test inserts its coupons, items and sometimes a
// Z, then asks the data module for one or more registers. Several tests read the same rows through
// different queries, since the registers of a day must agree with each other and with the
// printer's totalisers. The last test does so on generated sales of two machines.
class AtoCotepe : public ::testing::Test, public MovimentoTeste {
protected:
    // Registers a product with the rate and type the queries read from the register. An item
    // carries its own rate, so a test can sell a product at a rate other than the one registered
    // here. Type S marks a service.
    void ProdutoFiscal(const QString& codigo, double aliquota, const QString& tipo = QStringLiteral("V"))
    {
        Produto(codigo, {{QStringLiteral("AliqIcmsReg00"), aliquota},
                         {QStringLiteral("TipoProd"), tipo},
                         {QStringLiteral("CodTribut00"), QStringLiteral("000")},
                         {QStringLiteral("SubsTrib"), QStringLiteral("N")}});
    }
    // Inserts an invoice with one item. The item is 4 times 25.00, or 100.00, and the header holds
    // 95.00 after its discount of 5.00, so the goods value has to be rebuilt as 95 plus 5. The
    // item's own discount of 1.50 is kept apart from the header's. A null cancelado is stored as
    // NULL, which is not the same as N.
    void Nota(const QString& numero, const QVariant& cancelado)
    {
        banco.Insere(QStringLiteral("NFSAIDC"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                  {QStringLiteral("NUMNF"), numero},
                                                  {QStringLiteral("SERIE"), QStringLiteral("1")},
                                                  {QStringLiteral("DT_EMISSAO"), dia},
                                                  {QStringLiteral("TOTALNF"), 95.0},
                                                  {QStringLiteral("DESCONTOVLR"), 5.0},
                                                  {QStringLiteral("CANCELADO"), cancelado}}});
        banco.Insere(QStringLiteral("NFSAIDI"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                  {QStringLiteral("NUMNF"), numero},
                                                  {QStringLiteral("SERIE"), QStringLiteral("1")},
                                                  {QStringLiteral("ITEM"), 1},
                                                  {QStringLiteral("CODPROD"), QStringLiteral("A")},
                                                  {QStringLiteral("QUANTIDADE"), 4.0},
                                                  {QStringLiteral("PRECOUNIT"), 25.0},
                                                  {QStringLiteral("DESCONTOVLR"), 1.5},
                                                  {QStringLiteral("ALIQICM"), 17.0},
                                                  {QStringLiteral("BASEICM"), 0.0},
                                                  {QStringLiteral("CFOP"), QStringLiteral("5102")}}});
    }
};

// Two units at 10.00 make 20.00 in all three registers. ICMS at 17% gives 3.40, and the 0.13 and
// 0.60 are 0.65% and 3% of the same value.
TEST_F(AtoCotepe, ItemDeCupomEResumoPorAliquotaValemPrecoVezesQuantidade)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    Cupom(QStringLiteral("000010"));
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 2, 10.0, 17);

    auto c470 = dm.BuscaItensCupomDia(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000010"), Dia());
    EXPECT_EQ(LinhasDoCursor(*c470, {"VL_ITEM", "ValorICMS", "VL_PIS", "VL_COFINS", "QTD_CANC", "CFOP"}),
              L{"VL_ITEM=20.00 ValorICMS=3.40 VL_PIS=0.13 VL_COFINS=0.60 QTD_CANC=0.00 CFOP=5102"});
    auto c495 = dm.BuscaResumoAliquotas(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*c495, {"codprod", "VL_ITEM", "VL_BC_ICMS", "VL_ICMS"}),
              L{"codprod=A VL_ITEM=20.00 VL_BC_ICMS=20.00 VL_ICMS=3.40"});
    auto h010 = dm.BuscaItensInventario(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*h010, {"QTD", "VL_UNIT", "VL_ITEM"}), L{"QTD=2.00 VL_UNIT=10.00 VL_ITEM=20.00"});
}

// A weighed item is worth the total its line printed, cut to the cent: four lines of "0,735 KG
// X 49,90 ... 36,68" hold 146,72, where price times weight summed over the period gives
// 146,71, and a base that is not that value less the discount.
TEST_F(AtoCotepe, PesadoValeOTotalImpressoDoItem)
{
    // One item is 0.735 times 49.90, or 36.6765, printed as 36.68. Four printed lines make 146.72,
    // while four exact products make 146.706, which would round to 146.71. Each coupon holds one
    // such line so that the sum has to run over printed totals.
    ProdutoFiscal(QStringLiteral("Q"), 17);
    for (const char* cupom : {"000010", "000011", "000012", "000013"}) {
        // Only the last coupon has a discount. The names are wrapped in QLatin1String because
        // comparing two const char pointers would compare addresses, not text. TotalItem is stored
        // after the discount, 35.68 here, so the gross value is that total plus the discount.
        const double desconto = QLatin1String(cupom) == QLatin1String("000013") ? 1.0 : 0.0;
        Cupom(QLatin1String(cupom));
        Item(QLatin1String(cupom), QStringLiteral("001"), QStringLiteral("Q"), 0.735, 49.90, 17,
             {{QStringLiteral("VlrDesc"), desconto},
              {QStringLiteral("TotalItem"), 36.68 - desconto},
              {QStringLiteral("UnidadeSaida"), QStringLiteral("KG")}});
    }
    auto c495 = dm.BuscaResumoAliquotas(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    // The base is 146.72 less 1.00, and 17% of 145.72 is 24.7724, shown as 24.77.
    EXPECT_EQ(LinhasDoCursor(*c495, {"VL_ITEM", "VL_DESC", "VL_CANC", "VL_BC_ICMS", "VL_ICMS"}),
              L{"VL_ITEM=146.72 VL_DESC=1.00 VL_CANC=0.00 VL_BC_ICMS=145.72 VL_ICMS=24.77"});
    auto h005 = dm.BuscaValorInventario(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    // The inventory counts the value before the discount, so the 1.00 is not taken off here.
    EXPECT_EQ(LinhasDoCursor(*h005, {"VL_INV"}), L{"VL_INV=146.72"});
    auto h010 = dm.BuscaItensInventario(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    // The quantity is the sum of the four weights, 2.94. Multiplying it by the unit price would
    // give 146.71, so the item value can't be derived from the other two columns.
    EXPECT_EQ(LinhasDoCursor(*h010, {"QTD", "VL_UNIT", "VL_ITEM"}), L{"QTD=2.94 VL_UNIT=49.90 VL_ITEM=146.72"});
}

// The day's totalisers are the Z's, coded as the printer codes them; the products are
// worth what the printer registered: after the item discount, without cancelled items or
// the items of a cancelled coupon, each under the totaliser it was sold in.
TEST_F(AtoCotepe, TotalizadoresDoDiaSaoOsDaReducaoEProdutosOQueAImpressoraRegistrou)
{
    // The Z as the printer closed it. The order matters: a taxed totaliser takes its position in
    // this table as a prefix, 01 to 03 here. Can-T is the 99.00 item plus the 5.00 coupon
    // cancelled below, and DT is the one item discount of 1.50.
    DetalheReducao(QStringLiteral("0001"), QStringLiteral("SERIE1"), dia,
                   {{QStringLiteral("T1700"), 8.5},
                    {QStringLiteral("T0700"), 10.0},
                    {QStringLiteral("T1250"), 8.0},
                    {QStringLiteral("F"), 3.0},
                    {QStringLiteral("Can-T"), 104.0},
                    {QStringLiteral("DT"), 1.5},
                    {QStringLiteral("AT"), 0.5},
                    {QStringLiteral("OPNF"), 10.0}});
    Cupom(QStringLiteral("000010"));
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17,
         {{QStringLiteral("VlrDesc"), 1.5}, {QStringLiteral("TotalItem"), 8.5}});
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("B"), 2, 5.0, 7);
    Item(QStringLiteral("000010"), QStringLiteral("003"), QStringLiteral("C"), 1, 8.0, 12.5);
    // A zero rate doesn't say which totaliser an item went to; TipoAliqZero does, and 2 puts this
    // one under F.
    Item(QStringLiteral("000010"), QStringLiteral("004"), QStringLiteral("D"), 1, 3.0, 0,
         {{QStringLiteral("TipoAliqZero"), QStringLiteral("2")}});
    Item(QStringLiteral("000010"), QStringLiteral("005"), QStringLiteral("A"), 1, 99.0, 17,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    // Only the coupon is marked as cancelled, not its item. A query that looked at the item's mark
    // alone would add 5.00 to product A, so the coupon's mark has to be checked as well.
    Cupom(QStringLiteral("000011"), {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    Item(QStringLiteral("000011"), QStringLiteral("001"), QStringLiteral("A"), 1, 5.0, 17);

    auto c420 = dm.BuscaTotalizadoresDia(QStringLiteral("01"), QStringLiteral("0001"), Dia());
    EXPECT_EQ(LinhasDoCursor(*c420, {"COD_TOT", "VL_TOT"}),
              (L{"COD_TOT=01T1700 VL_TOT=8.50", "COD_TOT=02T0700 VL_TOT=10.00", "COD_TOT=03T1250 VL_TOT=8.00",
                 "COD_TOT=F1 VL_TOT=3.00", "COD_TOT=Can-T VL_TOT=104.00", "COD_TOT=DT VL_TOT=1.50",
                 "COD_TOT=AT VL_TOT=0.50", "COD_TOT=OPNF VL_TOT=10.00"}))
        << "F is the first of its kind, though fourth in the table";
    // Product A shows 8.50 for quantity 1: the item after its discount, without the cancelled
    // 99.00 item or the one in the cancelled coupon.
    auto c425 = dm.BuscaVendasProdutoDia(QStringLiteral("01"), QStringLiteral("0001"), Dia());
    EXPECT_EQ(LinhasDoCursor(*c425, {"codprod", "COD_TOT", "QTD", "VL_ITEM"}),
              (L{"codprod=A COD_TOT=01T1700 QTD=1.00 VL_ITEM=8.50", "codprod=B COD_TOT=02T0700 QTD=2.00 VL_ITEM=10.00",
                 "codprod=C COD_TOT=03T1250 QTD=1.00 VL_ITEM=8.00", "codprod=D COD_TOT=F1 QTD=1.00 VL_ITEM=3.00"}))
        << "each product under the code of the Z's totaliser its items went to";
    // Unlike the sales by product, the coupon's item list keeps the cancelled item, with its
    // quantity under QTD_CANC and a value of zero.
    auto c470 = dm.BuscaItensCupomDia(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000010"), Dia());
    EXPECT_EQ(LinhasDoCursor(*c470, {"codprod", "QTD_CANC", "VL_ITEM"}),
              (L{"codprod=A QTD_CANC=0.00 VL_ITEM=8.50", "codprod=A QTD_CANC=1.00 VL_ITEM=0.00",
                 "codprod=B QTD_CANC=0.00 VL_ITEM=10.00", "codprod=C QTD_CANC=0.00 VL_ITEM=8.00",
                 "codprod=D QTD_CANC=0.00 VL_ITEM=3.00"}));
    // One C490 per situation, CFOP and rate, adding up to the rate's totaliser.
    auto c490 = dm.BuscaCuponsItensPeriodo(QStringLiteral("01"), QStringLiteral("0001"), DiaDigitado(), DiaDigitado());
    // Rows come from the highest rate to the lowest. ICMS is rounded to the cent, so 17% of 8.50,
    // 1.445, shows as 1.45. The substituted item counts in VL_OPR but has no base and no tax.
    EXPECT_EQ(LinhasDoCursor(*c490, {"aliqicmsreg00", "VL_OPR", "VL_BC_ICMS", "VL_ICMS"}),
              (L{"aliqicmsreg00=17.00 VL_OPR=8.50 VL_BC_ICMS=8.50 VL_ICMS=1.45",
                 "aliqicmsreg00=12.50 VL_OPR=8.00 VL_BC_ICMS=8.00 VL_ICMS=1.00",
                 "aliqicmsreg00=7.00 VL_OPR=10.00 VL_BC_ICMS=10.00 VL_ICMS=0.70",
                 "aliqicmsreg00=0.00 VL_OPR=3.00 VL_BC_ICMS=0.00 VL_ICMS=0.00"}));
}

// A product's net value stands under the one base its totaliser on the printer names, taxed
// at the rate it was sold at, whatever the product's register says today.
TEST_F(AtoCotepe, ResumoPorAliquotaPoeCadaItemSobABaseDoSeuTotalizador)
{
    // All four products are registered at 17%, a rate none of the items below is sold at, so a
    // query that took the rate from the register would fail on each row.
    for (const char* codigo : {"F", "I", "N", "T"})
        ProdutoFiscal(QString::fromLatin1(codigo), 17);
    Cupom(QStringLiteral("000010"));
    // For items at rate zero, TipoAliqZero picks the column: 2 goes to substitution, 0 to exempt
    // and 1 to not taxed. The last item is taxed, at 12% of 10.00, and leaves those three at zero.
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("F"), 1, 3.0, 0,
         {{QStringLiteral("TipoAliqZero"), QStringLiteral("2")}});
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("I"), 1, 4.0, 0,
         {{QStringLiteral("TipoAliqZero"), QStringLiteral("0")}});
    Item(QStringLiteral("000010"), QStringLiteral("003"), QStringLiteral("N"), 1, 5.0, 0,
         {{QStringLiteral("TipoAliqZero"), QStringLiteral("1")}});
    Item(QStringLiteral("000010"), QStringLiteral("004"), QStringLiteral("T"), 1, 10.0, 12);

    auto c495 = dm.BuscaResumoAliquotas(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(
        LinhasDoCursor(*c495, {"codprod", "aliqicmsreg00", "VL_BC_ICMS", "VL_ICMS", "VL_ISEN", "VL_NT", "VL_ICMS_ST"}),
        (L{"codprod=F aliqicmsreg00=0.00 VL_BC_ICMS=0.00 VL_ICMS=0.00 VL_ISEN=0.00 VL_NT=0.00 VL_ICMS_ST=3.00",
           "codprod=I aliqicmsreg00=0.00 VL_BC_ICMS=0.00 VL_ICMS=0.00 VL_ISEN=4.00 VL_NT=0.00 VL_ICMS_ST=0.00",
           "codprod=N aliqicmsreg00=0.00 VL_BC_ICMS=0.00 VL_ICMS=0.00 VL_ISEN=0.00 VL_NT=5.00 VL_ICMS_ST=0.00",
           "codprod=T aliqicmsreg00=12.00 VL_BC_ICMS=10.00 VL_ICMS=1.20 VL_ISEN=0.00 VL_NT=0.00 "
           "VL_ICMS_ST=0.00"}));
}

// A coupon's discount spread as the printer spreads it, over its totalisers first (the cent
// left to the largest), then over each totaliser's items: each rate's items add up to what
// the Z holds for the rate, where a spread item by item would hand the cent to the larger
// item, under the other rate.
TEST_F(AtoCotepe, DescontoDoCupomRepartidoPorTotalizadorComoNaReducao)
{
    // The coupon is 10.00 with a discount of 1.00. By totaliser, 6.66 at 17% takes 0.67 and 3.34
    // at 12% takes 0.33, leaving 5.99 and 3.01. Spread item by item, each would take 0.33 and the
    // spare cent would go to the 3.34 item, leaving 6.00 and 3.00.
    ProdutoFiscal(QStringLiteral("A"), 17);
    ProdutoFiscal(QStringLiteral("B"), 12);
    Cupom(QStringLiteral("000010"), {{QStringLiteral("VlrDesconto"), 1.0}});
    for (const char* item : {"001", "002"})
        Item(QStringLiteral("000010"), QLatin1String(item), QStringLiteral("A"), 1, 3.33, 17,
             {{QStringLiteral("CodAliqICMS"), QStringLiteral("01")}});
    Item(QStringLiteral("000010"), QStringLiteral("003"), QStringLiteral("B"), 1, 3.34, 12,
         {{QStringLiteral("CodAliqICMS"), QStringLiteral("02")}});
    auto c490 = dm.BuscaCuponsItensPeriodo(QStringLiteral("01"), QStringLiteral("0001"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*c490, {"aliqicmsreg00", "VL_OPR"}),
              (L{"aliqicmsreg00=17.00 VL_OPR=5.99", "aliqicmsreg00=12.00 VL_OPR=3.01"}));
    auto c470 = dm.BuscaItensCupomDia(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000010"), Dia());
    L itens = LinhasDoCursor(*c470, {"codprod", "VL_ITEM"});
    // Which of the two equal items takes the rate's odd cent is left open, so the rows are sorted
    // before they are compared.
    std::sort(itens.begin(), itens.end());
    EXPECT_EQ(itens, (L{"codprod=A VL_ITEM=2.99", "codprod=A VL_ITEM=3.00", "codprod=B VL_ITEM=3.01"}))
        << "the rate's cent to one of its items";
}

// The coupon's value comes from what was paid: 50 less 10 of change, plus 20, 5 and 1, is 66.00.
// Discount and surcharge are filled in to show that they don't change it, since the payments
// already include them; applying them again would give 65.00.
TEST_F(AtoCotepe, CupomDoDiaValeSeuTotalLiquido)
{
    Cupom(QStringLiteral("000010"), {{QStringLiteral("VlrDinheiro"), 50.0},
                                     {QStringLiteral("VlrTroco"), 10.0},
                                     {QStringLiteral("VlrCartao"), 20.0},
                                     {QStringLiteral("VlrTicket"), 5.0},
                                     {QStringLiteral("VlrCartaFrete"), 1.0},
                                     {QStringLiteral("VlrDesconto"), 3.0},
                                     {QStringLiteral("VlrAcrescimo"), 2.0}});
    auto c460 = dm.BuscaCuponsDia(QStringLiteral("01"), QStringLiteral("0001"), Dia());
    EXPECT_EQ(LinhasDoCursor(*c460, {"cupom", "valorTotal"}), L{"cupom=000010 valorTotal=66.00"});
}

// In SQL a comparison with NULL is not true, so a plain test for cancelado different from S would
// drop invoice 100, whose mark is NULL. That invoice must be listed, and 101, marked S, must not.
TEST_F(AtoCotepe, NotaSemMarcaDeCanceladaEntraNosRegistrosDeNota)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    Nota(QStringLiteral("100"), QVariant());
    Nota(QStringLiteral("101"), QStringLiteral("S"));

    auto c350 = dm.BuscaNotasSaidaPeriodo(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*c350, {"numnf", "VL_MERC", "VL_DESC"}), L{"numnf=100 VL_MERC=100.00 VL_DESC=5.00"});
    auto c370 = dm.BuscaItensNotaSaida(QStringLiteral("01"), DiaDigitado(), QStringLiteral("100"));
    // The item's value is given before any discount, with its own 1.50 and the invoice's 5.00 in
    // separate columns.
    EXPECT_EQ(LinhasDoCursor(*c370, {"COD_ITEM", "VL_ITEM", "VL_DESC", "VL_DESC_NF"}),
              L{"COD_ITEM=A VL_ITEM=100.00 VL_DESC=1.50 VL_DESC_NF=5.00"});
    auto c390 = dm.BuscaTotaisNotaSaida(QStringLiteral("01"), DiaDigitado(), QStringLiteral("100"));
    // The item's tax base is zero, so the whole 100.00 appears as the reduction of the base.
    EXPECT_EQ(LinhasDoCursor(*c390, {"cfop", "VL_OPR", "VL_RED_BC"}), L{"cfop=5102 VL_OPR=100.00 VL_RED_BC=100.00"});
    // Invoice 101 has an item row like the other, so an empty cursor here comes from the
    // cancellation and not from missing data.
    auto cancelada = dm.BuscaItensNotaSaida(QStringLiteral("01"), DiaDigitado(), QStringLiteral("101"));
    EXPECT_TRUE(cancelada->Eof());
}

// Product A is sold twice and must give one row. The item type comes from the product's type: 09
// for a service, 00 for goods.
TEST_F(AtoCotepe, ProdutosVendidosUmaLinhaPorProduto)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    ProdutoFiscal(QStringLiteral("S"), 0, QStringLiteral("S"));
    Cupom(QStringLiteral("000010"));
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17);
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("A"), 1, 10.0, 17);
    Item(QStringLiteral("000010"), QStringLiteral("003"), QStringLiteral("S"), 1, 10.0, 0);
    auto r0200 = dm.BuscaProdutosVendidos(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*r0200, {"CodProd", "tipo_item"}),
              (L{"CodProd=A tipo_item=00", "CodProd=S tipo_item=09"}));
}

// The register reads its products from the period's items instead of testing each
// product against them; on a catalogue with products sold once, twice, with a cancelled
// item only, on another day, by another company, never, and a sold code no product has,
// it answers the rows the per-product test answered, column for column.
TEST_F(AtoCotepe, ProdutosVendidosOsMesmosDoTesteProdutoAProduto)
{
    // Only A has a fiscal class and a reference, and only S has a service type, so the optional
    // tables match some products and not others. Products without a match must still be listed,
    // with those columns empty.
    banco.Insere(QStringLiteral("ClasFisc"), {{{QStringLiteral("CodClasFis"), QStringLiteral("01")},
                                               {QStringLiteral("CodigoNCM"), QStringLiteral("22021000")}}});
    banco.Insere(QStringLiteral("tiposervicoproduto"), {{{QStringLiteral("codprod"), QStringLiteral("S")},
                                                         {QStringLiteral("codtiposervico"), QStringLiteral("0107")}}});
    Produto(QStringLiteral("A"), {{QStringLiteral("AliqIcmsReg00"), 17.0},
                                  {QStringLiteral("TipoProd"), QStringLiteral("V")},
                                  {QStringLiteral("CodClasFis"), QStringLiteral("01")},
                                  {QStringLiteral("referencia"), QStringLiteral("R-A")}});
    ProdutoFiscal(QStringLiteral("S"), 0, QStringLiteral("S"));
    // C has only a cancelled item, D is sold on the next day, E by company 02, and U is never
    // sold.
    for (const char* codigo : {"C", "D", "E", "U"})
        ProdutoFiscal(QString::fromLatin1(codigo), 12);
    Cupom(QStringLiteral("000010"));
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17);
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("A"), 2, 10.0, 17);
    Item(QStringLiteral("000010"), QStringLiteral("003"), QStringLiteral("S"), 1, 10.0, 0);
    Item(QStringLiteral("000010"), QStringLiteral("004"), QStringLiteral("C"), 1, 10.0, 12,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    // This code has no product row, so it must add nothing to a register of products.
    Item(QStringLiteral("000010"), QStringLiteral("005"), QStringLiteral("SEM-CADASTRO"), 1, 10.0, 12);
    Cupom(QStringLiteral("000011"), {{QStringLiteral("Dt_Movimento"), dia.addDays(1)}});
    Item(QStringLiteral("000011"), QStringLiteral("001"), QStringLiteral("D"), 1, 10.0, 12);
    Cupom(QStringLiteral("000012"), {{QStringLiteral("CodEmpresa"), QStringLiteral("02")}});
    Item(QStringLiteral("000012"), QStringLiteral("001"), QStringLiteral("E"), 1, 10.0, 12,
         {{QStringLiteral("CodEmpresa"), QStringLiteral("02")}});

    const QStringList colunas = {"CodProd",   "Descricao",     "referencia",     "UnidadeSaida", "tipo_item",
                                 "CodigoNCM", "CodGeneroItem", "codtiposervico", "AliqIcmsReg00"};
    // The reference answer: for each product, a subquery looks for an item sold by company 01 in
    // the period. It sorts by product code, so the register has to return its rows in that order
    // too. Cancelled items are not filtered out.
    auto q = std::make_unique<sql::Consulta>(
        banco.con(),
        QStringLiteral(
            "select p.CodProd, p.Descricao, p.referencia, p.UnidadeSaida, "
            "case when p.TipoProd = 'S' then '09' else '00' end as tipo_item, c.CodigoNCM, p.CodGeneroItem, "
            "s.codtiposervico, p.AliqIcmsReg00 from Produto p "
            "left join tiposervicoproduto s on p.codprod = s.codprod "
            "left join ClasFisc c on p.CodClasFis = c.CodClasFis "
            "where exists (select 1 from vendpdv v inner join encerra e on e.pdv = v.pdv and e.cupom = v.cupom "
            "and e.codempresa = v.codempresa where v.codprod = p.codprod and e.codempresa = '01' "
            "and e.dt_movimento between :I and :F) order by p.CodProd"));
    q->DefineData(QStringLiteral("I"), dia);
    q->DefineData(QStringLiteral("F"), dia);
    sql::CursorConsulta produtoAProduto(std::move(q));
    const L esperadas = LinhasDoCursor(produtoAProduto, colunas);
    // The three rows are A, C and S. Fixing the number keeps two empty answers from passing as
    // equal and makes the read of the first row below valid.
    ASSERT_EQ(esperadas.size(), 3u);

    auto r0200 = dm.BuscaProdutosVendidos(QStringLiteral("01"), DiaDigitado(), DiaDigitado());
    EXPECT_EQ(LinhasDoCursor(*r0200, colunas), esperadas);
    // One row is also spelled out in full, so that the comparison doesn't rest on the reference
    // query alone.
    EXPECT_EQ(esperadas[0], "CodProd=A Descricao=Produto A referencia=R-A UnidadeSaida=PC tipo_item=00 "
                            "CodigoNCM=22021000 CodGeneroItem= codtiposervico= AliqIcmsReg00=17.00");
}

// Two printers number their coupons alike: each day operation answers the asked
// printer's rows only, so one printer's day never lists the other's sales.
TEST_F(AtoCotepe, OperacoesDoDiaLeemSoAMaquinaPedida)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    ProdutoFiscal(QStringLiteral("B"), 7);
    Cupom(QStringLiteral("000010"));
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17);
    // These columns replace the machine and till on both the second coupon and its item.
    // Everything that identifies the first coupon otherwise, number, day and company, is the same,
    // so only the machine can tell the two sales apart.
    const TestDatabase::Linha outra{{QStringLiteral("Pdv"), QStringLiteral("0002")},
                                    {QStringLiteral("Maquina"), QStringLiteral("0002")}};
    Cupom(QStringLiteral("000010"), outra);
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("B"), 3, 5.0, 7, outra);

    struct Caso {
        const char* maquina;
        L cupons, itens, totalizadores, produtos, periodo;
    };
    // Each machine's totaliser is named after the machine itself, so a row from the wrong Z shows
    // in its code. Each is the first in its own table, hence the 01 prefix on both.
    for (const QString& maquina : {QStringLiteral("0001"), QStringLiteral("0002")})
        DetalheReducao(maquina, QStringLiteral("SERIE") + maquina, dia, {{QStringLiteral("T") + maquina, 1.0}});
    // Machine 0001 sold one A at 10.00 and 0002 sold three B at 5.00, so no value is shared
    // between them. 0003 has no rows and must give cursors with no lines; the checks dereference
    // the results, so a null would not do.
    const Caso casos[] = {
        {"0001",
         {"cupom=000010"},
         {"codprod=A VL_ITEM=10.00"},
         {"COD_TOT=01T0001"},
         {"codprod=A VL_ITEM=10.00"},
         {"aliqicmsreg00=17.00 VL_OPR=10.00"}},
        {"0002",
         {"cupom=000010"},
         {"codprod=B VL_ITEM=15.00"},
         {"COD_TOT=01T0002"},
         {"codprod=B VL_ITEM=15.00"},
         {"aliqicmsreg00=7.00 VL_OPR=15.00"}},
        {"0003", {}, {}, {}, {}, {}},
    };
    const QString e = QStringLiteral("01");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maquina);
        const QString m = QString::fromLatin1(c.maquina);
        EXPECT_EQ(LinhasDoCursor(*dm.BuscaCuponsDia(e, m, Dia()), {"cupom"}), c.cupons);
        EXPECT_EQ(LinhasDoCursor(*dm.BuscaItensCupomDia(e, m, QStringLiteral("000010"), Dia()), {"codprod", "VL_ITEM"}),
                  c.itens);
        EXPECT_EQ(LinhasDoCursor(*dm.BuscaTotalizadoresDia(e, m, Dia()), {"COD_TOT"}), c.totalizadores);
        EXPECT_EQ(LinhasDoCursor(*dm.BuscaVendasProdutoDia(e, m, Dia()), {"codprod", "VL_ITEM"}), c.produtos);
        EXPECT_EQ(LinhasDoCursor(*dm.BuscaCuponsItensPeriodo(e, m, DiaDigitado(), DiaDigitado()),
                                 {"aliqicmsreg00", "VL_OPR"}),
                  c.periodo);
    }
}

// The sum of a column, leaving out the rows whose COD_TOT is one of `fora`.
double Soma(TCursorLinhas& c, const QString& campo, const QStringList& fora = {})
{
    double soma = 0;
    // The cursor is read forward to its end and not rewound, so a second sum needs a new query.
    // COD_TOT is only looked at when there is something to leave out.
    for (; !c.Eof(); c.Next())
        if (fora.isEmpty() || !fora.contains(c.FieldByName(QStringLiteral("COD_TOT")).toString()))
            soma += c.FieldByName(campo).toDouble();
    return soma;
}

// On generated days of two machines, with cancelled coupons and items, every taxed,
// untaxed and service code: the totalisers of a day but its cancellations and discounts, and its
// products, add up to what was sold that day.
TEST_F(AtoCotepe, DiaGeradoTotalizadoresEProdutosSomamOVendido)
{
    // The sales start on the fixture's day and cover two days, so a query that let one day run
    // into the next would break the sums.
    gerador::OpcoesMovimento opcoes;
    opcoes.inicio = dia;
    opcoes.dias = 2;
    opcoes.cuponsPorDia = 40;
    opcoes.produtos = 80;
    // The generator writes the rows and returns what was sold on each day. That figure is the
    // reference, worked out apart from the queries under test.
    const gerador::ResumoMovimento resumo = gerador::GeraMovimento(banco.con(), opcoes);
    ASSERT_EQ(resumo.vendidoPorDia.size(), 2u);
    for (const auto& [data, vendido] : resumo.vendidoPorDia) {
        const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
        SCOPED_TRACE(texto.toStdString());
        double totalizadores = 0, produtos = 0;
        // The reference is for the whole day while the queries answer for one machine, so the
        // machines are added up before comparing.
        for (const QString& m : gerador::Maquinas()) {
            // Can-T and DT hold amounts cancelled or discounted, money that was not sold. Adding
            // them would raise the sum above the day's sales.
            totalizadores += Soma(*dm.BuscaTotalizadoresDia(QStringLiteral("01"), m, texto), QStringLiteral("VL_TOT"),
                                  {QStringLiteral("Can-T"), QStringLiteral("DT")});
            produtos += Soma(*dm.BuscaVendasProdutoDia(QStringLiteral("01"), m, texto), QStringLiteral("VL_ITEM"));
        }
        // Half a cent of tolerance absorbs the error of adding many doubles, while a difference of
        // a single cent still fails.
        EXPECT_NEAR(totalizadores, vendido, 0.005);
        EXPECT_NEAR(produtos, vendido, 0.005);
    }
}

} // namespace
