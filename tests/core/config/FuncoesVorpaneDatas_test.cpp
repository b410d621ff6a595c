/*
 * Checks the routines that work on dates, taxpayer numbers, due dates, interest and movement
 * codes, mostly through tables of input and expected result. Routines that need nothing from
 * outside run on a bare TFuncoesVorpane, with the clock fixed where today's date could matter.
 * Interest and zero-rate codes depend on the printer, so those tests use the fixture whose fake
 * printer gives the movement date and the codes.
 */
#include "FuncoesVorpaneApoio.h"

#include <gtest/gtest.h>

namespace {

TEST(FuncoesVorpaneDatas, CompletaDataComORelogio)
{
    // Missing parts of a date come from this day: a lone 05 takes month 07 and year 2026.
    FixedClockGuard relogio(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
    TFuncoesVorpane f;
    struct Caso {
        const char* digitado;
        const char* esperado;
    };
    // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950. A single-digit day gains
    // its zero, and a wholly blank date comes back unchanged instead of turning into today.
    const Caso casos[] = {
        {"  /  /    ", "  /  /    "}, {"05/03/    ", "05/03/2026"}, {"05/  /    ", "05/07/2026"},
        {"5 /  /    ", "05/07/2026"}, {"05/03/49  ", "05/03/2049"}, {"05/03/50  ", "05/03/1950"},
        {"05/03/00  ", "05/03/2000"}, {"05/03/99  ", "05/03/1999"}, {"05/03/2031", "05/03/2031"},
    };
    MessageScript script;
    for (const auto& c : casos)
        EXPECT_EQ(f.CompletaData(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.esperado)) << c.digitado;

    // A three-digit year is kept but called suspect.
    script.Expect(QStringLiteral("Atenção Data Suspeita:\r\n05/03/202 "), mtAlerta);
    EXPECT_EQ(f.CompletaData(QStringLiteral("05/03/202 ")), QStringLiteral("05/03/202 "));
    // Letters in the year cannot be converted, so this throws instead of asking the user as the
    // suspect year does.
    EXPECT_THROW(f.CompletaData(QStringLiteral("05/03/AB  ")), ErroConversao);
}

TEST(FuncoesVorpaneDatas, CpfECnpj)
{
    TFuncoesVorpane f;
    struct Caso {
        const char* digitos;
        const char* tipo;
        bool valido;
    };
    // A CPF of eleven equal digits satisfies the check-digit sum, so it has to be refused by a
    // rule of its own. Punctuation and letters are refused as well, but blanks around a CNPJ are
    // tolerated.
    const Caso casos[] = {
        {"52998224725", "F", true},     {"52998224724", "F", false},    {"11144477735", "F", true},
        {"00000000000", "F", false},    {"11111111111", "F", false},    {"", "F", false},
        {"5299822472A", "F", false},    {"529.982.247-25", "F", false}, {"5299822", "F", false},
        {"11222333000181", "J", true},  {"11222333000180", "J", false}, {"00000000000000", "J", false},
        {"77777777777777", "J", false}, {"11222333OOO181", "J", false}, {" 11222333000181 ", "J", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(f.ValidaCpfCnpj(QString::fromUtf8(c.digitos), QString::fromUtf8(c.tipo)), c.valido)
            << c.digitos << " " << c.tipo;
    // Weights 5 4 3 2 9 8 7 6 5 4 3 2 over these twelve digits add up to 102; 102 mod 11 is 3, and
    // 11 - 3 gives 8. The second call takes the number with that 8 appended: its sum is 120, the
    // remainder 10 and the digit 1.
    EXPECT_EQ(f.DigitoCnpj(QStringLiteral("112223330001")), QStringLiteral("8"));
    EXPECT_EQ(f.DigitoCnpj(QStringLiteral("1122233300018")), QStringLiteral("1"));
}

TEST(FuncoesVorpaneDatas, VencimentosSemanalEQuinzenal)
{
    FixedClockGuard relogio(QDateTime(QDate(2030, 1, 1), QTime(8, 0))); // far from the dates given
    TFuncoesVorpane f;
    // 2026-03-05 is a Thursday (5); Friday is 6, Sunday 1.
    EXPECT_EQ(f.ProximoDiaSemana(6, QStringLiteral("05/03/2026")), QStringLiteral("06/03/2026"));
    // Asking for the weekday of the given date moves on a full week and does not return the same
    // day.
    EXPECT_EQ(f.ProximoDiaSemana(5, QStringLiteral("05/03/2026")), QStringLiteral("12/03/2026"));
    EXPECT_EQ(f.ProximoDiaSemana(1, QStringLiteral("05/03/2026")), QStringLiteral("08/03/2026"));

    struct Caso {
        int dia, carencia;
        const char* data;
        const char* esperado;
    };
    // Each due day has a partner 15 days later, so day 10 pairs with 25. For day 20 a date of 18
    // February, already in the second half, aims at day 35, and 35 - 28 gives 7 March. With three
    // grace days the limit for day 10 drops to 7, so 8 March has missed it and gets the 25th.
    const Caso casos[] = {
        {10, 0, "05/03/2026", "10/03/2026"}, // before the day
        {10, 0, "12/03/2026", "25/03/2026"}, // past it, first half
        {10, 0, "20/03/2026", "25/03/2026"}, // second half, before day + 15
        {10, 0, "28/03/2026", "10/04/2026"}, // the month after the given date's
        {10, 0, "28/12/2026", "10/01/2027"}, // across the year
        {20, 0, "18/02/2026", "07/03/2026"}, // day 35 of February carries into March
        {10, 3, "08/03/2026", "25/03/2026"}, // grace days move the limit back
    };
    for (const auto& c : casos)
        EXPECT_EQ(f.CalculaVencimentoQuinzenal(c.dia, c.carencia, QString::fromUtf8(c.data)),
                  QString::fromUtf8(c.esperado))
            << c.dia << " " << c.carencia << " " << c.data;
    // An impossible date given as input throws; only the computed day may run over into the next
    // month.
    EXPECT_THROW(f.ProximoDiaSemana(1, QStringLiteral("31/02/2026")), ErroConversao);
}

TEST_F(FuncoesComFalsos, JurosPelaDataDeMovimentoDaImpressora)
{
    // The printer's date, here with a two-digit year, is the day up to which interest counts, not
    // the computer's clock.
    impressora.dataMovimento = QStringLiteral("31/03/26");
    const QDate vencimento(2026, 3, 1); // 30 days before
    // The rate is for 30 days, so 30 days late at 3 percent turns 100 into 103. The next line
    // takes off 10 days of grace, leaving 20 days, or 2 percent.
    EXPECT_DOUBLE_EQ(funcoes.CalculaJuros(QStringLiteral("S"), 0, vencimento, 3, 100), 103);
    EXPECT_DOUBLE_EQ(funcoes.CalculaJuros(QStringLiteral("S"), 10, vencimento, 3, 100), 102);
    EXPECT_DOUBLE_EQ(funcoes.CalculaJuros(QStringLiteral("C"), 0, vencimento, 3, 100), 103);
    // From 30 January to 31 March is 60 days, two full periods, so compound interest gives 100 *
    // 1.03 * 1.03 = 106.09. Over a single period, as in the line before, it equals simple
    // interest.
    EXPECT_NEAR(funcoes.CalculaJuros(QStringLiteral("C"), 0, QDate(2026, 1, 30), 3, 100), 100 * 1.03 * 1.03, 1e-9);
    // Grace that covers the whole delay, a zero rate and payment on the due date each leave the
    // amount untouched.
    EXPECT_EQ(funcoes.CalculaJuros(QStringLiteral("S"), 30, vencimento, 3, 100), 100);
    EXPECT_EQ(funcoes.CalculaJuros(QStringLiteral("S"), 0, vencimento, 0, 100), 100);
    EXPECT_EQ(funcoes.CalculaJuros(QStringLiteral("S"), 0, QDate(2026, 3, 31), 3, 100), 100);
}

TEST_F(FuncoesComFalsos, AliquotaZeroPelosCodigosDaImpressora)
{
    struct Caso {
        const char* codigo;
        const char* tipo;
    };
    // The first three codes are those the fake printer reports. A plain N must not match NN: codes
    // are compared whole.
    for (const Caso& c : {Caso{"NN", "1"}, Caso{"FF", "2"}, Caso{"II", "3"}, Caso{"T18", ""}, Caso{"N", ""}}) {
        // Passed by reference and set again for each row, as a recognized code zeroes it while an
        // unknown one must leave it at 18.
        double aliquota = 18;
        EXPECT_EQ(funcoes.TipoAliquotaZero(QString::fromUtf8(c.codigo), aliquota), QString::fromUtf8(c.tipo))
            << c.codigo;
        EXPECT_EQ(aliquota, *c.tipo ? 0 : 18) << c.codigo;
    }
}

TEST(FuncoesVorpaneDatas, TiposDeMovimento)
{
    TFuncoesVorpane f;
    // Descriptions are padded to 14 characters, and the fallback text has the same width. The
    // spelling differs between 00 and 09, so the texts are compared exactly.
    EXPECT_EQ(f.DescricaoTipoMovimento(QStringLiteral("00")), QStringLiteral("Devolucao     "));
    EXPECT_EQ(f.DescricaoTipoMovimento(QStringLiteral("09")), QStringLiteral("Devolução     "));
    EXPECT_EQ(f.DescricaoTipoMovimento(QStringLiteral("04")), QStringLiteral("Liq. Total    "));
    EXPECT_EQ(f.DescricaoTipoMovimento(QStringLiteral("10")), QStringLiteral("Indefinido ???"));
    // A code that is neither credit nor debit, known or not, gives one space rather than an empty
    // text.
    const char* naturezas[][2] = {{"00", "C"}, {"04", "C"}, {"05", "C"}, {"07", "C"}, {"01", "D"},
                                  {"06", "D"}, {"08", "D"}, {"02", " "}, {"09", " "}, {"xx", " "}};
    for (const auto& n : naturezas)
        EXPECT_EQ(f.NaturezaTipoMovimento(QLatin1String(n[0])), QLatin1String(n[1])) << n[0];
}

} // namespace
