/*
 * Checks the text helpers of TFuncoesVorpane on fixed inputs: filling and aligning to a width,
 * replacing and searching, removing accents, column letters and line breaking. The helpers return
 * their result, except QuebraLinhas, which replaces the content of the string it is given; that is
 * why one variable serves several calls.
 */
#include "core/config/classFuncoesVorpane.h"

#include <gtest/gtest.h>

namespace {

TEST(FuncoesVorpaneTextos, PreenchimentoEAlinhamento)
{
    TFuncoesVorpane f;
    EXPECT_EQ(f.PreencheZeros(QStringLiteral(" 12 "), 4), QStringLiteral("0012"));
    // Zero filling trims blanks first and never shortens. AlinhaDireita does shorten, keeping the
    // end of the text, and AlinhaEsquerda does so only when its flag is true.
    EXPECT_EQ(f.PreencheZeros(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(f.FormataNumeroZeros(7, 3), QStringLiteral("007"));
    EXPECT_EQ(f.AlinhaDireita(QStringLiteral("ABCDEF"), 4), QStringLiteral("CDEF"));
    EXPECT_EQ(f.AlinhaDireita(QStringLiteral("AB"), 4), QStringLiteral("  AB"));
    EXPECT_EQ(f.AlinhaEsquerda(QStringLiteral("ABCDEF"), 4, true), QStringLiteral("ABCD"));
    EXPECT_EQ(f.AlinhaEsquerda(QStringLiteral("ABCDEF"), 4, false), QStringLiteral("ABCDEF"));
    EXPECT_EQ(f.AlinhaEsquerda(QStringLiteral("AB"), 4, true), QStringLiteral("AB  "));
    const QString centro = f.CentralizaTexto(QStringLiteral("RELATORIO GERENCIAL"), 40);
    // The 19 characters leave 21 blanks of the 40, and the odd one goes to the left: 11 before and
    // 10 after.
    EXPECT_EQ(centro, f.Espacos(11) + QStringLiteral("RELATORIO GERENCIAL") + f.Espacos(10));
    EXPECT_EQ(f.CentralizaTexto(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD"));
    EXPECT_EQ(f.Espacos(-3), QString());
    EXPECT_EQ(f.RepeteTexto(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(f.PreencheTexto(QStringLiteral("7"), QStringLiteral("*"), true, 4), QStringLiteral("***7"));
    EXPECT_EQ(f.PreencheTexto(QStringLiteral("7"), QStringLiteral("-"), false, 3), QStringLiteral("7--"));
    EXPECT_EQ(f.SomenteNumeros(QStringLiteral("123.456.789-09")), QStringLiteral("12345678909"));
}

TEST(FuncoesVorpaneTextos, SubstituicaoEBusca)
{
    TFuncoesVorpane f;
    // Searching again from the start also catches what a replacement joins.
    EXPECT_EQ(f.SubstituiTexto(QStringLiteral("aab"), QStringLiteral("ab"), QStringLiteral("b")), QStringLiteral("b"));
    // A new text holding the old one gets a single pass instead of a loop without end.
    EXPECT_EQ(f.SubstituiTexto(QStringLiteral("a.b"), QStringLiteral("."), QStringLiteral("..")),
              QStringLiteral("a..b"));
    // The text searched for comes first. An empty one counts as found, unless the text searched in
    // is empty too.
    EXPECT_TRUE(f.ContemTexto(QString(), QStringLiteral("x")));
    EXPECT_FALSE(f.ContemTexto(QString(), QString()));
    EXPECT_TRUE(f.ContemTexto(QStringLiteral("ER"), QStringLiteral("GERENCIAL")));
}

TEST(FuncoesVorpaneTextos, AcentosTrocadosESimbolosRetirados)
{
    TFuncoesVorpane f;
    EXPECT_EQ(f.RemoveAcentos(QStringLiteral("  AÇÃO é Ÿ ñ  ")), QStringLiteral("ACAO e Y n"));
    EXPECT_EQ(f.RemoveAcentos(QStringLiteral("<a&b>;\"'")), QStringLiteral("ab"));
    // Unknown symbols are dropped but the blanks around them stay, which leaves six in a row
    // before R$.
    EXPECT_EQ(f.RemoveAcentos(QStringLiteral("1º 2ª 50% ½ © ß Ø ×÷ R$ 3°")), QStringLiteral("1 2 50%      R$ 3"));
}

TEST(FuncoesVorpaneTextos, LetraColuna)
{
    TFuncoesVorpane f;
    // Letters count in base 26 without a zero: 676 is 25 * 26 + 26, so YZ, and 703 is the first to
    // need three letters. Zero gives an empty text.
    const std::pair<int, const char*> casos[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"}, {53, "BA"},
                                                 {676, "YZ"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (const auto& [coluna, letras] : casos)
        EXPECT_EQ(f.LetraColuna(coluna), QLatin1String(letras)) << coluna;
}

TEST(FuncoesVorpaneTextos, QuebraLinhasNaColunaEPalavraLongaEm50)
{
    TFuncoesVorpane f;
    QString saida;
    // AAAA BBB fills the width of 8 exactly and still fits; the blank at the break disappears.
    f.QuebraLinhas(QStringLiteral("AAAA BBB CC-DDDD"), 8, saida);
    EXPECT_EQ(saida, QStringLiteral("AAAA BBB\r\nCC-DDDD"));
    f.QuebraLinhas(QStringLiteral("AAAA BBBB"), 4, saida);
    EXPECT_EQ(saida, QStringLiteral("AAAA\r\nBBBB"));
    f.QuebraLinhas(QStringLiteral("UM\r\nDOIS TRES"), 5, saida);
    EXPECT_EQ(saida, QStringLiteral("UM\r\nDOIS\r\nTRES"));

    // A word longer than the width gets its own line; past the width it is cut at 50.
    const QString palavra = QString(120, QLatin1Char('X'));
    f.QuebraLinhas(QStringLiteral("ab ") + palavra + QStringLiteral(" cd"), 40, saida);
    const QStringList linhas = saida.split(QStringLiteral("\r\n"));
    // ASSERT stops the test here, as the indexes below would run past a shorter list. The 120
    // letters split into 50, 50 and 20.
    ASSERT_EQ(linhas.size(), 5) << saida.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("ab"));
    EXPECT_EQ(linhas[1], QString(50, QLatin1Char('X')));
    EXPECT_EQ(linhas[2], QString(50, QLatin1Char('X')));
    EXPECT_EQ(linhas[3], QString(20, QLatin1Char('X')));
    EXPECT_EQ(linhas[4], QStringLiteral("cd"));

    // A word longer than the width but not than 50 stays whole.
    f.QuebraLinhas(QString(45, QLatin1Char('Y')), 40, saida);
    EXPECT_EQ(saida, QString(45, QLatin1Char('Y')));
}

} // namespace
