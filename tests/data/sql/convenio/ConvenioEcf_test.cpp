// The printer step of the Convênio generator on small databases: the records computed
// from the coupons, the rows preferred to them (the printer's Sintegra tables, the Z
// reduction's totalizers), the day summary, the cancellations and the till check.
#include "ConvenioBanco.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

using namespace convenio;

namespace {

const QDate kDia{2026, 3, 2};
const QString kSerie = QStringLiteral("ECF0001");

class ConvenioEcf : public ::testing::Test, public ConvenioBanco {
protected:
    double ValorA(const QString& aliquota, const QDate& dia = kDia)
    {
        const Linha60A* a = R().Tipo60A.Localiza({dia.toString(QStringLiteral("yyyyMMdd")), kSerie, aliquota});
        return a ? a->valorTotal : -1;
    }
    const Linha60M* M(const QDate& dia = kDia)
    {
        return R().Tipo60M.Localiza({dia.toString(QStringLiteral("yyyyMMdd")), kSerie});
    }

    MessageScript mensagens;
};

TEST_F(ConvenioEcf, ComputedDayFromTheItems)
{
    // 10.00 at 17 % and 5.00 substituted, a coupon discount of 1.50 shared by value.
    Cupom(kDia, QStringLiteral("000000"), {{QStringLiteral("000001"), 1, 99, 17}}); // never counted
    Cupom(kDia, QStringLiteral("000007"),
          {{QStringLiteral("000001"), 2, 5, 17}, {QStringLiteral("000002"), 1, 5, 0, QStringLiteral("2")}}, 1.5);
    Gera();
    const Linha60M* m = M();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cupomInicial, u"000001"); // "000000" becomes the first number
    EXPECT_EQ(m->cupomFinal, u"000007");
    EXPECT_EQ(m->reducaoZ, u"000001") << "before the first Z, the number of the coming one";
    EXPECT_EQ(m->maquina, u"001");
    EXPECT_EQ(m->reinicioOperacao, u"002") << "the coupon's CRO, 000002, in three digits";
    EXPECT_FALSE(m->ecfGeral);
    EXPECT_DOUBLE_EQ(m->totalizadorGeral, 0);
    EXPECT_NEAR(ValorA(QStringLiteral("1700")), 9, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("F")), 4.5, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("DESC")), 1.5, 1e-9);
    const Linha60D* d = R().Tipo60D.Localiza({QStringLiteral("20260302"), kSerie, QStringLiteral("000001")});
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->quantidade, 2);
    EXPECT_DOUBLE_EQ(d->baseCalc, 9);
    EXPECT_NEAR(d->valorIcms, 1.53, 1e-9);
    ASSERT_EQ(R().Tipo60I.Tamanho(), 2);
    const Linha60I& i = R().Tipo60I.Linhas().begin()->second;
    EXPECT_EQ(i.cupom, u"000007");
    EXPECT_EQ(i.item, u"001");
    EXPECT_EQ(R().Tipo60R.Tamanho(), 2);
    EXPECT_EQ(R().Tipo75.Tamanho(), 2);
    EXPECT_EQ(R().Avisos(),
              QStringList{QStringLiteral("A Redução Z não foi lançada em: 02/03/2026 para o maquina 0001")});
}

// The day's Z stored by the till: the range runs to the Z's own COO (the supply and the Z
// came after the last coupon) and the counter is its CRZ; before the day's Z, the counter
// is the one the coming Z takes, never a coupon number.
TEST_F(ConvenioEcf, FaixaEContadorDaReducaoDoDia)
{
    Cupom(kDia, QStringLiteral("000003"), {{QStringLiteral("000001"), 1, 10, 17}});
    Cupom(kDia.addDays(1), QStringLiteral("000007"), {{QStringLiteral("000001"), 1, 10, 17}});
    const auto reducao = [&](const QDate& dia, const char* crz, const char* coo) {
        banco.Insere(QStringLiteral("reducoesz"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                    {QStringLiteral("maquina"), QStringLiteral("0001")},
                                                    {QStringLiteral("numserie"), kSerie},
                                                    {QStringLiteral("datamovimento"), dia},
                                                    {QStringLiteral("crz"), QString::fromLatin1(crz)},
                                                    {QStringLiteral("coo"), QString::fromLatin1(coo)}}});
    };
    reducao(kDia.addDays(-1), "0011", "000001");
    reducao(kDia, "0012", "000005");
    Gera();
    ASSERT_TRUE(M());
    EXPECT_EQ(M()->cupomFinal, u"000005");
    EXPECT_EQ(M()->reducaoZ, u"000012");
    ASSERT_TRUE(M(kDia.addDays(1)));
    EXPECT_EQ(M(kDia.addDays(1))->cupomFinal, u"000007");
    EXPECT_EQ(M(kDia.addDays(1))->reducaoZ, u"000013");
}

// A Z whose printer's driver reads none of its data, as the till stores it: no counter, its own
// COO after the last coupon and the printer's grand total. The 60M takes both, the counter
// stays the coming one, and the warning says why, not that no Z was taken; a day with no Z
// stored still says that.
TEST_F(ConvenioEcf, ReducaoSemDadosDaImpressoraDaOCooEOGrandeTotal)
{
    Cupom(kDia, QStringLiteral("000006"), {{QStringLiteral("000001"), 1, 10, 17}});
    Cupom(kDia.addDays(1), QStringLiteral("000012"), {{QStringLiteral("000001"), 1, 10, 17}});
    banco.Insere(QStringLiteral("ReducaoZ_C"), {{{QStringLiteral("NumSerie"), kSerie},
                                                 {QStringLiteral("DataReducao"), kDia},
                                                 {QStringLiteral("Maquina"), QStringLiteral("0001")},
                                                 {QStringLiteral("COOFinal"), QStringLiteral("000010")},
                                                 {QStringLiteral("TotalizadorGeral"), 190.22}}});
    Gera();
    ASSERT_TRUE(M());
    EXPECT_EQ(M()->cupomFinal, u"000010") << "the Z's own COO";
    EXPECT_TRUE(M()->ecfGeral) << "its grand total stands";
    EXPECT_DOUBLE_EQ(M()->totalizadorGeral, 190.22);
    EXPECT_EQ(M()->reducaoZ, u"000001");
    ASSERT_TRUE(M(kDia.addDays(1)));
    EXPECT_EQ(M(kDia.addDays(1))->cupomFinal, u"000012");
    EXPECT_FALSE(M(kDia.addDays(1))->ecfGeral);
    EXPECT_EQ(R().Avisos(),
              (QStringList{QStringLiteral("A Redução Z de 02/03/2026 da máquina 0001 foi emitida, mas o "
                                          "driver da impressora não lê os seus dados: o contador de "
                                          "reduções (CRZ) do registro 60M não é o da impressora."),
                           QStringLiteral("A Redução Z não foi lançada em: 03/03/2026 para o maquina 0001")}));
}

TEST_F(ConvenioEcf, DaySummaryFromEcfGeralOrTheReductionMap)
{
    Cupom(kDia, QStringLiteral("000010"), {{QStringLiteral("000001"), 1, 10, 17}});
    Cupom(kDia.addDays(1), QStringLiteral("000020"), {{QStringLiteral("000001"), 1, 10, 17}}, 1);
    banco.Insere(QStringLiteral("ECFGeral"), {{{QStringLiteral("Pdv"), QStringLiteral("0001")},
                                               {QStringLiteral("DtUltRed"), kDia},
                                               {QStringLiteral("NumUltRed"), QStringLiteral("33")},
                                               {QStringLiteral("GradTotal"), 1234.5},
                                               {QStringLiteral("TotVendLiq"), 10.0}}});
    Executa(QStringLiteral("insert into ParaLiv (Id, EmiteMapaResumo) values (1, 'S')"));
    banco.Insere(QStringLiteral("ReducaoZ_C"), {{{QStringLiteral("NumSerie"), kSerie},
                                                 {QStringLiteral("DataReducao"), kDia.addDays(1)},
                                                 {QStringLiteral("TotalizadorGeral"), 999.0},
                                                 {QStringLiteral("MapaResumo"), 0}}});
    banco.Insere(QStringLiteral("ReducaoZ_I"), {{{QStringLiteral("NumSerie"), kSerie},
                                                 {QStringLiteral("DataReducao"), kDia.addDays(1)},
                                                 {QStringLiteral("ICMS"), QStringLiteral("T1800")},
                                                 {QStringLiteral("ValorICMS"), 7.0}},
                                                {{QStringLiteral("NumSerie"), kSerie},
                                                 {QStringLiteral("DataReducao"), kDia.addDays(1)},
                                                 {QStringLiteral("ICMS"), QStringLiteral("F1")},
                                                 {QStringLiteral("ValorICMS"), 3.0}}});
    Gera();
    ASSERT_TRUE(M());
    EXPECT_TRUE(M()->ecfGeral);
    EXPECT_EQ(M()->reducaoZ, u"000033");
    EXPECT_DOUBLE_EQ(M()->totalizadorGeral, 1234.5);
    const Linha60M* m2 = M(kDia.addDays(1));
    ASSERT_TRUE(m2);
    EXPECT_TRUE(m2->ecfGeral);
    EXPECT_DOUBLE_EQ(m2->totalizadorGeral, 999);
    EXPECT_EQ(m2->reducaoZ, u"000001") << "no Z stored yet: the first";
    // The day with the map takes its totals from the reduction.
    EXPECT_NEAR(ValorA(QStringLiteral("1800"), kDia.addDays(1)), 7, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("F"), kDia.addDays(1)), 3, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("1700"), kDia.addDays(1)), -1, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("DESC"), kDia.addDays(1)), 1, 1e-9); // the discount still from the items
    EXPECT_EQ(R().Avisos(),
              QStringList{QStringLiteral("O Mapa resumo não foi emitido em: 03/03/2026 para o maquina 0001")});
}

TEST_F(ConvenioEcf, PrinterSintegraRowsWinButCancellationsStay)
{
    Cupom(kDia, QStringLiteral("000001"), {{QStringLiteral("000001"), 1, 10, 17}}, 2);
    Cupom(kDia, QStringLiteral("000002"), {{QStringLiteral("000001"), 1, 4, 17}}, 0, 0, QStringLiteral("S"));
    Cupom(kDia, QStringLiteral("000003"),
          {{QStringLiteral("000003"), 1, 6, 7}, {QStringLiteral("000001"), 1, 1, 17, {}, QStringLiteral("S")}});
    banco.Insere(QStringLiteral("SINTEGRA60A"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                  {QStringLiteral("NUMSERIE"), kSerie},
                                                  {QStringLiteral("DATAEMISSAO"), kDia},
                                                  {QStringLiteral("ALIQICM"), QStringLiteral("1700")},
                                                  {QStringLiteral("VALORTOTAL"), 8.0}}});
    Gera();
    EXPECT_NEAR(ValorA(QStringLiteral("1700")), 8, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("0700")), -1, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("DESC")), -1, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("CANC")), 5, 1e-9); // the cancelled coupon and the cancelled item
    EXPECT_EQ(R().Tipo60I.Tamanho(), 2);                  // cancelled items and coupons are not sales
}

TEST_F(ConvenioEcf, CouponNettingZeroTakesNoShare)
{
    Cupom(kDia, QStringLiteral("000001"), {{QStringLiteral("000001"), 1, 10, 17, {}, QStringLiteral("N"), 10}}, 5, 3);
    Gera();
    const Linha60I& i = R().Tipo60I.Linhas().begin()->second;
    // No share of the coupon's amounts; the item's own discount is capped below its value.
    EXPECT_NEAR(i.valorTotal, 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(i.valorIcms, 0.01);
}

// Items that do not keep their place in the printer's table (no two-digit code): each rate
// still takes its own share of the coupon's discount as the printer's totalisers do, cut to
// the cent with the cents left to the largest (17 %: 10,00 -> -0,39; 7 %: 10,01 -> -0,40
// and the 0,02 left; exempt 2 x 2,50 -> -0,19), not as one total with the exempt items.
TEST_F(ConvenioEcf, RatesWithoutTheirPlaceKeepTheirOwnShare)
{
    Cupom(kDia, QStringLiteral("000001"),
          {{QStringLiteral("000001"), 1, 10, 17},
           {QStringLiteral("000003"), 1, 10.01, 7},
           {QStringLiteral("000002"), 1, 2.5, 0},
           {QStringLiteral("000002"), 1, 2.5, 0}},
          1);
    Gera();
    EXPECT_NEAR(ValorA(QStringLiteral("1700")), 9.61, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("0700")), 9.59, 1e-9);
    EXPECT_NEAR(ValorA(QStringLiteral("I")), 4.81, 1e-9);
}

TEST_F(ConvenioEcf, UnregisteredTillIsReportedOnce)
{
    Cupom(kDia, QStringLiteral("000001"), {{QStringLiteral("000001"), 1, 10, 17}}, 0, 0, QStringLiteral("N"),
          QStringLiteral("0009"));
    Cupom(kDia, QStringLiteral("000002"), {{QStringLiteral("000001"), 1, 10, 17}}, 0, 0, QStringLiteral("N"),
          QStringLiteral("0009"));
    mensagens.Expect(
        QStringLiteral("Número de série da máquina 0009 não encontrado.\rVerifique as configurações do ECF."),
        mtInformacao);
    Gera();
    EXPECT_EQ(R().Tipo60M.Tamanho(), 0);
}

TEST_F(ConvenioEcf, WithoutCompanyColumnCancellationsComeFromTheDaySummary)
{
    Cupom(kDia, QStringLiteral("000001"), {{QStringLiteral("000001"), 1, 10, 17}});
    Cupom(kDia, QStringLiteral("000002"), {{QStringLiteral("000001"), 1, 4, 17}}, 0, 0, QStringLiteral("S"));
    banco.Insere(QStringLiteral("ECFGeral"), {{{QStringLiteral("Pdv"), QStringLiteral("0001")},
                                               {QStringLiteral("DtUltRed"), kDia},
                                               {QStringLiteral("NumUltRed"), QStringLiteral("5")},
                                               {QStringLiteral("Cancelamento"), 4.0}}});
    Executa(QStringLiteral("alter table PdvFisc drop constraint PK_PDVFISC"));
    Executa(QStringLiteral("alter table PdvFisc drop CodEmpresa"));
    Gera();
    EXPECT_NEAR(ValorA(QStringLiteral("CANC")), 4, 1e-9);
    // Nothing filters cancelled coupons out of the sales any more.
    EXPECT_NEAR(ValorA(QStringLiteral("1700")), 14, 1e-9);
}

TEST_F(ConvenioEcf, MissingProductBecomesTheLooseProduct)
{
    Cupom(kDia, QStringLiteral("000001"), {{QStringLiteral("000001"), 1, 10, 17}});
    EXPECT_EQ(Gera().VerificaProdutoCadastrado(QStringLiteral("777")), u"P00001");
    EXPECT_EQ(R().Avisos().last(), u"Produto 777 Não Encontrado !!!\rSera gerado como PRODUTO AVULSO");
}

} // namespace
