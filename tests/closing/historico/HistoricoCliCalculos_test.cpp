// The customer history's figures without a database: purchases, averages, delays,
// interest and currency conversion.
#include "closing/historico/HistoricoCliCalculos.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace historico;

namespace {

#define T QStringLiteral

// A fixed reference date keeps the month counts below independent of the day the tests run.
const QDate kHoje(2026, 6, 30);

TEST(HistoricoCliCalculos, ResumoDeCompras)
{
    EXPECT_TRUE(ResumeCompras({}).vazio) << "no invoiced order: the fields stay cleared";

    // Listed in date order, so the first and last entries are also the earliest and latest
    // purchases. The total is 50 + 120 + 120 + 10 = 300, and 300 / 4 gives the average of 75.
    const QList<TCompra> compras{{QDate(2026, 1, 5), T("1"), 50},
                                 {QDate(2026, 2, 5), T("2"), 120},
                                 {QDate(2026, 3, 5), T("3"), 120},
                                 {QDate(2026, 4, 5), T("4"), 10}};
    const TResumoCompras r = ResumeCompras(compras);
    EXPECT_FALSE(r.vazio);
    EXPECT_EQ(r.primeira.codigo, T("1"));
    EXPECT_EQ(r.ultima.codigo, T("4"));
    EXPECT_EQ(r.maior.codigo, T("2")) << "equal largest purchases: the first one";
    EXPECT_DOUBLE_EQ(r.total, 300);
    EXPECT_EQ(r.quantidade, 4);
    EXPECT_DOUBLE_EQ(r.media, 75);
}

// The total is 90 in four rows, so the divisor shows in the result: 45 days give 1 month and 90,
// while 90 and 95 days give 3 whole months and 30. The 3-month average also gives 30, so there
// only the caption tells which rule was applied.
TEST(HistoricoCliCalculos, MediaMensal)
{
    const struct {
        const char* nome;
        QString tresMeses;
        int diasCadastro;
        double total;
        QString legenda;
        double media;
    } casos[] = {
        {"registered 45 days ago, 3-month switch on: general average over 1 month", T("S"), 45, 90, T("Média Mensal"),
         90},
        {"registered 91 days ago, switch on: 3-month average", T("S"), 91, 90, T("Média (3 meses)"), 30},
        {"registered exactly 90 days ago: not more than 90", T("S"), 90, 90, T("Média Mensal"), 30},
        {"switch off: general average, whole months", T("N"), 95, 90, T("Média Mensal"), 30},
        {"no invoiced order: 0", T("N"), 400, 0, T("Média Mensal"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QDate cadastro = kHoje.addDays(-c.diasCadastro);
        // UsaMedia3Meses decides, and the chosen function gets the same total. The 3-month average
        // takes no dates, since its divisor does not depend on the registration.
        const TMedia m =
            UsaMedia3Meses(c.tresMeses, cadastro, kHoje) ? Media3Meses(c.total) : MediaGeral(c.total, cadastro, kHoje);
        EXPECT_EQ(m.legenda, c.legenda);
        EXPECT_DOUBLE_EQ(m.valor, c.media);
    }
    // A null date must still give a divisor of at least one.
    EXPECT_EQ(MesesDesdeCadastro(QDate(), kHoje), 1) << "no registration date counts as one month";
}

// Interest runs on the days beyond the grace: 40 - 10 = 30 days at 3% a month on 100 is 3.0. When
// the grace equals or exceeds the days the result is 0, not a negative amount. At 30 days simple
// and compound interest agree, so the row with an empty type does not show which of them it
// selects.
TEST(HistoricoCliCalculos, Juros)
{
    const struct {
        const char* nome;
        QString tipo;
        int dias;
        int carencia;
        double juros;
    } casos[] = {
        {"simple, 40 days, grace 10", T("SIMPLES"), 40, 10, 3.0},
        {"grace equal to the days", T("SIMPLES"), 40, 40, 0},
        {"grace above the days", T("S"), 40, 50, 0},
        {"no grace", T(""), 30, 0, 3.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_NEAR(FJuros(c.tipo, 100, 3, c.dias, c.carencia), c.juros, 1e-9);
    }
    // Compound: the monthly rate turned daily, over the days beyond the grace.
    const double esperado = 100 * (std::pow(std::pow(1.03, 1.0 / 30), 30) - 1);
    // Compared with a tolerance, because the daily rate comes from a fractional power and carries
    // rounding.
    EXPECT_NEAR(FJuros(T("COMPOSTO"), 100, 3, 40, 10), esperado, 1e-9);
    EXPECT_NEAR(FJuros(T("C"), 100, 3, 40, 10), 3.0, 1e-9) << "30 days of compound interest are one month's rate";
    // Here the two methods part: 70 - 10 = 60 days compound to 6.09, where simple interest would
    // give 6.00.
    EXPECT_NEAR(FJuros(T("C"), 100, 3, 70, 10), 100 * (1.03 * 1.03 - 1), 1e-9);
}

// The arguments are the movement date, the due date and the last partial payment, null if there
// was none. The last case has a payment 5 days back on a document due in 3 days and still gives 0,
// so a payment date alone does not make a document late.
TEST(HistoricoCliCalculos, DiasDeAtraso)
{
    const QDate mov(2026, 6, 30);
    EXPECT_EQ(DiasAtraso(mov, mov.addDays(-40), QDate()), 40) << "from the due date";
    EXPECT_EQ(DiasAtraso(mov, mov.addDays(-40), mov.addDays(-5)), 5) << "from the last partial payment";
    EXPECT_EQ(DiasAtraso(mov, mov, QDate()), 0) << "due today is not late";
    EXPECT_EQ(DiasAtraso(mov, mov.addDays(3), mov.addDays(-5)), 0) << "not yet due";
}

TEST(HistoricoCliCalculos, Atrasos)
{
    EXPECT_EQ(ResumeAtrasos({}).media, 0);
    // A count of 0 with null sums is a row without late documents; the average must come out as 0
    // rather than divide by that count.
    TLinhasSql vazias{{T("NumeroAtrasos"), T("TotalAtraso"), T("MaiorAtraso")}, {{0, QVariant(), QVariant()}}};
    const TResumoAtrasos nenhum = ResumeAtrasos(vazias);
    EXPECT_EQ(nenhum.media, 0) << "no late document";
    EXPECT_EQ(nenhum.maior, 0);

    // Rows are combined before dividing: (30 + 15) / (2 + 1) = 15, and the largest delay is the
    // greater of 20 and 15.
    TLinhasSql linhas{{T("NumeroAtrasos"), T("TotalAtraso"), T("MaiorAtraso")}, {{2, 30.0, 20.0}, {1, 15.0, 15.0}}};
    const TResumoAtrasos r = ResumeAtrasos(linhas);
    EXPECT_EQ(r.media, 15);
    EXPECT_EQ(r.maior, 20);
    // The document code is cut to its first 15 characters; the separator stays even when both
    // parts are empty.
    EXPECT_EQ(DocumentoMaiorAtraso(T("FI"), T("12345678901234567890")), T("FI/123456789012345"));
    EXPECT_EQ(DocumentoMaiorAtraso({}, {}), T("/"));
}

TEST(HistoricoCliCalculos, ConversaoDeMoeda)
{
    // Currency 05, used below, is absent from both tables, and 04 has a quote of zero.
    const TLinhasSql moedas{{T("CodMoeda"), T("MultDiv")}, {{T("02"), T("M")}, {T("03"), T("D")}, {T("04"), T("M")}}};
    const TLinhasSql cotacoes{{T("CodMoeda"), T("DataCotacao"), T("ValorCotacao")},
                              {{T("02"), QDate(2026, 6, 1), 5.0},
                               {T("02"), QDate(2026, 6, 20), 4.0},
                               {T("02"), QDate(2026, 7, 1), 9.0},
                               {T("03"), QDate(2026, 6, 1), 2.0},
                               {T("04"), QDate(2026, 6, 1), 0.0}}};
    // On this date the 20 June quote of 4.0 applies to currency 02, not the older 5.0 or the later
    // 9.0: 10 * 4 = 40, and the way back is 10 / 4 = 2.5. Currency 03 divides instead: 10 / 2 = 5.
    const QDate data(2026, 6, 30);
    const struct {
        const char* nome;
        QString de;
        QString para;
        double esperado;
    } casos[] = {
        {"\"M\" multiplies by the latest quote on or before the date", T("02"), T("01"), 40},
        {"any other divides", T("03"), T("01"), 5},
        {"a zero quote gives 0", T("04"), T("01"), 0},
        {"no quote gives 0", T("05"), T("01"), 0},
        {"\"01\" passes through", T("01"), T("01"), 10},
        {"a pair without \"01\" gives 0", T("02"), T("03"), 0},
        {"back to the currency undoes the quote", T("01"), T("02"), 2.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(FConvMoeDbx(c.de, c.para, cotacoes, moedas, data, 10), c.esperado);
    }
    // The date lies before the earliest quote, so a later one must not be borrowed.
    EXPECT_DOUBLE_EQ(FConvMoeDbx(T("02"), T("01"), cotacoes, moedas, QDate(2026, 5, 1), 10), 0) << "no quote yet";
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
