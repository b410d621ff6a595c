/*
 * Checks the decimal arithmetic with exact equality, so a result one unit off in the last place of
 * a double already fails. Rounding sends ties away from zero judging by the stored binary value,
 * while cutting goes by the value's short decimal text; tables of chosen values pin down both. The
 * generated tests then build texts with Decimal, read them through LeNumeroBr and work out the
 * expected answer in integers. The last tests cover masks, reading, and the same routines reached
 * through TFuncoesVorpane, whose answers change once DefineParams has been called.
 */
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct Caso {
    const char* nome;
    int casas;
    double valor;
    double esperado;
};

TEST(FuncoesNumeros, CasosConhecidosDeArredondamentoECorte)
{
    // 2.125 is a sum of powers of two, so it is a true tie and goes up; 2.675 is stored slightly
    // below its text and goes down. The row for -0.004 cannot tell 0 from -0.0, since the two
    // compare equal.
    const Caso arredonda[] = {
        {"2,125 exato sobe", 2, 2.125, 2.13},
        {"2,675 guardado abaixo desce", 2, 2.675, 2.67},
        {"-2,125 afasta do zero", 2, -2.125, -2.13},
        {"1,235", 2, 1.235, 1.24},
        {"1,15 fica", 2, 1.15, 1.15},
        {"0,005 guardado acima", 2, 0.005, 0.01},
        {"1,005 guardado abaixo", 2, 1.005, 1.0},
        {"0,5 sem casas", 0, 0.5, 1},
        {"-0,5 sem casas", 0, -0.5, -1},
        {"-0,004 vira zero", 2, -0.004, 0},
        {"9,995 guardado abaixo", 2, 9.995, 9.99},
        {"99,9996 vai a 100", 3, 99.9996, 100},
        {"grande inteiro", 2, 1e20, 1e20},
    };
    for (const auto& c : arredonda)
        EXPECT_EQ(ArredondaDecimais(c.casas, c.valor), c.esperado) << "ArredondaDecimais " << c.nome;

    // These rows fail if the cut is made on the scaled double: 0.29 * 100 gives
    // 28.999999999999996, which would lose a cent. Noise on the other side, as in 0.1 + 0.2 =
    // 0.30000000000000004, has to vanish too.
    const Caso trunca[] = {
        {"1,239", 2, 1.239, 1.23},
        {"-1,239", 2, -1.239, -1.23},
        {"3 x 1,1 não perde um centavo", 2, 3 * 1.1, 3.3},
        {"0,1 + 0,2", 2, 0.1 + 0.2, 0.3},
        {"0,29 x 100 / 100", 2, 0.29 * 100 / 100, 0.29},
        {"expoente 0,0000123", 2, 0.0000123, 0},
        {"expoente 0,0000123 em 6", 6, 0.0000123, 0.000012},
        {"1,15 fica", 2, 1.15, 1.15},
        {"inteiro fica", 2, 10, 10},
        {"sem casas", 0, 7.9, 7},
    };
    for (const auto& c : trunca)
        EXPECT_EQ(TruncaDecimais(c.casas, c.valor), c.esperado) << "TruncaDecimais " << c.nome;

    // Anything left past the last kept place adds one unit to it, and a value that already fits
    // stays. 3.3349 guards against going up twice: rounding gives 3.335, and adding a unit after
    // that would give 3.336.
    const Caso acima[] = {
        {"3,33388", 3, 3.33388, 3.334}, {"3,3331", 3, 3.3331, 3.334}, {"3,3349 não pula para 3,336", 3, 3.3349, 3.335},
        {"10,5 fica", 3, 10.5, 10.5},   {"10 fica", 3, 10, 10},       {"1234,567 fica", 3, 1234.567, 1234.567},
        {"9,9991", 3, 9.9991, 10},
    };
    for (const auto& c : acima)
        EXPECT_EQ(ArredondaAcimaDecimais(c.casas, c.valor), c.esperado) << "ArredondaAcima " << c.nome;
}

// Exact comparison of the stored double with the decimal k / 10^casas, on integers:
// negative, zero or positive as |x| lies below, on or above |k| / 10^casas.
int ComparaComDecimal(double x, long long k, int casas)
{
    int expoente = 0;
    // frexp returns a fraction in [0.5, 1) and a double has 53 significant bits, so scaling by
    // 2^53 gives a whole number and the cast loses nothing. Zero gives mantissa 0 and exponent 0,
    // which still compares correctly.
    const double fracao = std::frexp(std::fabs(x), &expoente);
    const auto mantissa = static_cast<__int128>(std::ldexp(fracao, 53));
    const int e = expoente - 53; // |x| = mantissa · 2^e, e < 0 for these values
    __int128 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // Both sides are multiplied by 10^casas and 2^-e, which removes the fractions and leaves no
    // rounding in the comparison. With four decimals the left side needs up to 67 bits, hence the
    // 128-bit type.
    const __int128 esquerda = mantissa * escala;
    const __int128 direita = static_cast<__int128>(std::llabs(k)) << -e;
    return esquerda < direita ? -1 : esquerda > direita ? 1 : 0;
}

QString Decimal(long long k, int casas)
{
    // Padding to casas + 1 digits leaves at least one digit before the comma: k = 5 with three
    // decimals becomes 0005 and then 0,005.
    const QString digitos = QString::number(std::llabs(k)).rightJustified(casas + 1, QLatin1Char('0'));
    return (k < 0 ? QStringLiteral("-") : QString()) + digitos.left(digitos.size() - casas) + QLatin1Char(',')
           + digitos.right(casas);
}

// Every value with one decimal more than kept: the exact binary value decides the ties.
TEST(FuncoesNumeros, ArredondamentoGeradoMeioSeAfastaDoZeroNoValorExato)
{
    for (int casas : {2, 3}) {
        // The step of 7 shares no factor with 10, so every last digit turns up, the ties on 5
        // included.
        for (long long k = -40000; k <= 40000; k += 7) {
            const QString texto = Decimal(k, casas + 1);
            const double x = LeNumeroBr(texto);
            const long long ultimo = std::llabs(k) % 10;
            long long mantido = std::llabs(k) / 10;
            // With k = 5 and two decimals kept, the text is 0,005, ultimo is 5 and mantido is 0.
            // The stored double lies above 0.005, so mantido becomes 1 and 0,01 is expected.
            const bool sobe = ultimo > 5 || (ultimo == 5 && ComparaComDecimal(x, k, casas + 1) >= 0);
            if (sobe)
                ++mantido;
            const double esperado = LeNumeroBr(Decimal(k < 0 ? -mantido : mantido, casas));
            ASSERT_EQ(ArredondaDecimais(casas, x), esperado) << texto.toStdString() << " em " << casas << " casas";
            // The sign goes when nothing is left after rounding: -0,002 with two decimals must
            // print as 0,00.
            ASSERT_EQ(FormataNumeroBr(x, casas), Decimal(k < 0 && mantido ? -mantido : mantido, casas))
                << texto.toStdString();
        }
    }
}

// Cutting works on the value's short text, so it agrees with the decimal that was typed.
TEST(FuncoesNumeros, CorteGeradoConcordaComOTextoDigitado)
{
    for (long long k = -300000; k <= 300000; k += 37) {
        const QString texto = Decimal(k, 4);
        const QString cortado = texto.left(texto.size() - 2);
        ASSERT_EQ(TruncaDecimais(2, LeNumeroBr(texto)), LeNumeroBr(cortado)) << texto.toStdString();
    }
    // Dividing and multiplying in binary leaves noise, as in 1.1 * 3 = 3.3000000000000003, so the
    // expected value comes from whole cents instead.
    for (int centavos = 0; centavos < 2000; ++centavos) {
        const double preco = centavos / 100.0;
        ASSERT_EQ(TruncaDecimais(2, preco * 3), LeNumeroBr(Decimal(centavos * 3LL, 2)))
            << "3 x " << centavos << " centavos";
    }
}

// The scaled integer agrees with the exact decimal rounding of the text form on values at,
// beside and far from the halves, of every sign and size a fiscal file carries.
TEST(FuncoesNumeros, InteiroEscaladoIgualAoDoTextoExato)
{
    // Dropping the comma turns the formatted text into the scaled integer: 2,67 becomes 267. A
    // text that toLongLong cannot read would come out as 0, not as an error.
    const auto doTexto = [](double valor, int casas) {
        return FormataNumeroBr(valor, casas).remove(QLatin1Char(',')).toLongLong();
    };
    for (const int casas : {0, 2, 3, 6}) {
        for (qint64 k = -30000; k <= 30000; k += 7) {
            // With k = 2 and two decimals this is 0.025. Its nearest doubles on both sides follow,
            // because a single bit decides the direction there.
            const double metade = (double(k) + 0.5) / std::pow(10.0, casas);
            for (const double v : {metade, std::nextafter(metade, 0.0), std::nextafter(metade, 1e300),
                                   std::nextafter(metade, -1e300), double(k) / 1000 * 1.1, double(k) * 1234.567})
                ASSERT_EQ(EmInteiroEscalado(v, casas), doTexto(v, casas)) << v << " com " << casas << " casas";
        }
        // 1e11 + 0.125 with six decimals scales to about 1e17, past the 2^53 up to which doubles
        // hold every integer, yet still within 64 bits.
        for (const double v : {0x1p40 / std::pow(10.0, casas) + 0.5, 1e11 + 0.125, -0.0, 2.675, 1.005, 8.345})
            ASSERT_EQ(EmInteiroEscalado(v, casas), doTexto(v, casas)) << v << " com " << casas << " casas";
    }
}

TEST(FuncoesNumeros, CentavosEFormatacaoBrasileira)
{
    EXPECT_EQ(EmCentavos(0.29), 29);
    EXPECT_EQ(EmCentavos(2.675), 267);
    EXPECT_EQ(EmCentavos(-2.125), -213);
    EXPECT_EQ(EmCentavos(1234567.8), 123456780);

    struct Mascara {
        const char* mascara;
        double valor;
        const char* esperado;
    };
    // In a mask the comma groups thousands and the dot marks the decimals; the output swaps the
    // two. A # prints no digit for a missing one, so zero under a lone # gives an empty text,
    // while 0 forces the digit.
    const Mascara mascaras[] = {
        {"########0.00", 1234.5, "1234,50"},
        {"########0.", 7.5, "8"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#", 0, ""},
        {"#", 1234567, "1234567"},
        {"#.00", 0.5, ",50"},
        {"0.##", 1.5, "1,5"},
        {"0.000", -0.0001, "0,000"},
    };
    for (const auto& m : mascaras)
        EXPECT_EQ(FormataMascaraBr(QString::fromUtf8(m.mascara), m.valor), QString::fromUtf8(m.esperado))
            << m.mascara << " " << m.valor;

    EXPECT_EQ(TextoGeralBr(3 * 1.1), QStringLiteral("3,3"));
    EXPECT_EQ(TextoGeralBr(0.0000123), QStringLiteral("0,0000123"));
    EXPECT_EQ(TextoGeralBr(-10), QStringLiteral("-10"));
}

TEST(FuncoesNumeros, LeituraBrasileiraRecusaOQueNaoENumero)
{
    struct Leitura {
        const char* texto;
        double valor;
    };
    const Leitura validas[] = {{"18,00", 18}, {"-1,5", -1.5},  {"+2", 2},     {" 3,25 ", 3.25},
                               {",5", 0.5},   {"1,5E3", 1500}, {"1e-2", 0.01}};
    for (const auto& l : validas)
        EXPECT_EQ(LeNumeroBr(QString::fromUtf8(l.texto)), l.valor) << l.texto;
    // A dot is not taken as a decimal mark, and inf and nan, which C parsers accept, are refused.
    // The last entry is an Arabic-Indic digit, which Unicode also classes as a decimal digit.
    for (const char* invalido : {"", "abc", "1.5", "1,2,3", "--1", "1e", "inf", "nan", "1 2", "١"})
        EXPECT_THROW(LeNumeroBr(QString::fromUtf8(invalido)), ErroConversao) << invalido;
}

TEST(FuncoesVorpane, RotinasDeNumeroDoObjeto)
{
    TFuncoesVorpane f;
    // Without parameters the object rounds, so this check has to come before DefineParams; with
    // TRUNCARRED set to T the same call gives 1.23.
    EXPECT_EQ(f.AjustaDecimais(2, 1.239), 1.24);
    f.DefineParams([] {
        TParamsFuncoes p;
        p.TRUNCARRED = QStringLiteral("T");
        p.NDECIMAISVALOR = 2;
        p.NDECIMAISQUANT = 1;
        return p;
    });
    EXPECT_EQ(f.AjustaDecimais(2, 1.239), 1.23);
    EXPECT_EQ(f.AjustaValor(1.239), 1.23);
    EXPECT_EQ(f.AjustaQuantidade(1.239), 1.2);

    EXPECT_EQ(f.MascaraDecimais(3), QStringLiteral("########0.000"));
    EXPECT_EQ(f.FormataDecimais(2, 2.125), QStringLiteral("2,13"));
    EXPECT_EQ(f.FormataValorAlinhado(QStringLiteral("###0.00"), 1.5), QStringLiteral("   1,50"));
    EXPECT_EQ(f.FormataValorZeros(13, 0, 1234.0), QStringLiteral("0000000001234"));
    // The comma counts towards the width: 12,50 takes five characters and gets one zero. A number
    // too long for the width raises instead of being cut.
    EXPECT_EQ(f.FormataValorZeros(6, 2, 12.5), QStringLiteral("012,50"));
    EXPECT_THROW(f.FormataValorZeros(6, 0, 1234567), ErroConversao);

    EXPECT_EQ(f.TextoParaValor(QStringLiteral(" 1.234,56 ")), 1234.56);
    // Blank text reads as zero but other unreadable text raises, whereas TextoParaInteiro answers
    // 0 for what it cannot read.
    EXPECT_EQ(f.TextoParaValor(QStringLiteral("   ")), 0);
    EXPECT_THROW(f.TextoParaValor(QStringLiteral("12a")), ErroConversao);
    EXPECT_EQ(f.TextoParaInteiro(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(f.TextoParaInteiro(QStringLiteral("4,2")), 0);
    EXPECT_TRUE(f.VerificaNumerico(QString()));
    EXPECT_TRUE(f.VerificaNumerico(QStringLiteral("0123")));
    EXPECT_FALSE(f.VerificaNumerico(QStringLiteral("12-3")));
    EXPECT_EQ(f.EscolheValor(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
}

} // namespace
