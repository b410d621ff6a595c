// The field notations of the fiscal files, each on the values the file rules name.
#include "fiscal/CamposFiscais.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    // Computed while the table is being built, so every conversion of a test has already run when
    // the first row is compared.
    QString obtido;
    const char* esperado;
};

void Confere(const std::vector<Caso>& casos)
{
    // EXPECT lets the remaining rows run after a wrong one, and nome tells which row failed. The
    // expected text is decoded as UTF-8 because widths count characters: "AÇÃO" with its two
    // blanks is six characters but eight bytes.
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.nome;
}

} // namespace

TEST(CamposFiscais, NotacoesDosArquivosEletronicos)
{
    using namespace fiscal;
    // Overlong input separates the notations: X and V cut to the width, X keeping the start and V
    // the end, while Z returns the text whole. V(-3.6, 9) loses its sign, rounds to 4 and is
    // filled to nine digits.
    Confere({
        {"CNPJ keeps digits only", Cnpj(QStringLiteral(" 12.345.678/0001-90 ")), "12345678000190"},
        {"short CNPJ zero-filled", Cnpj(QStringLiteral("1.234")), "00000000001234"},
        {"X cuts", X(QStringLiteral("ABCDEFG"), 4), "ABCD"},
        {"X pads without trimming", X(QStringLiteral(" AB"), 5), " AB  "},
        {"trimmed X", XAparado(QStringLiteral("  AÇÃO  "), 6), "AÇÃO  "},
        {"Z pads with zeros", Z(QStringLiteral(" 123 "), 6), "000123"},
        {"Z keeps a longer text whole", Z(QStringLiteral("1234567"), 6), "1234567"},
        {"N", N(42, 6), "000042"},
        {"V of cents", V(1234, 12), "000000001234"},
        {"V of zero", V(0, 12), "000000000000"},
        {"V drops the sign and rounds", V(-3.6, 9), "000000004"},
        {"V cuts to its last digits", V(1234567, 4), "4567"},
    });
}

TEST(CamposFiscais, NotacoesDoArquivoDoMovimento)
{
    using namespace fiscal;
    // Valor scales by the decimals before filling: 1.5 with three decimals is 1500, written
    // "0001500". 2.125 is exact in binary, so 212.5 is a true tie and must become 213.
    Confere({
        {"9(n) digits only", Digitos(QStringLiteral("12.345-6"), 8), "00123456"},
        {"9(n) longer kept whole", Digitos(QStringLiteral("1234"), 3), "1234"},
        {"9(n) of an integer drops the sign", Digitos(-12, 4), "0012"},
        {"9(14,2)", Valor(1234.5, 14, 2), "00000000123450"},
        {"9(7,3)", Valor(1.5, 7, 3), "0001500"},
        {"9(n,d) rounds half away from zero", Valor(2.125, 6, 2), "000213"},
        {"9(n,d) drops the sign", Valor(-7.25, 6, 2), "000725"},
        {"9(n,d) zero", Valor(0, 5, 2), "00000"},
        {"date", Data(QDate(2026, 3, 9)), "20260309"},
        {"empty date is the zero date", Data(QDate()), "18991230"},
        {"time hh:mm:ss", Hora(QStringLiteral("08:05:09")), "080509"},
        {"time hh:mm gets seconds", Hora(QStringLiteral("08:05")), "080500"},
        {"empty time", Hora(QString()), "000000"},
        {"five digits kept for the writer to refuse", Hora(QStringLiteral("12:3:45")), "12345"},
    });
}
