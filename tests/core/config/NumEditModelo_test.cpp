/*
 * Checks the numeric edit's model without any window, by calling TNumEditModelo directly. Typed
 * keys are tested on small text drawings of an edit state: Estado turns a drawing into text, start
 * and length, the model's Tecla changes that state in place, and Marcado draws it again for
 * comparison. The other tests cover reading text into a number, the fixed and painted forms of a
 * value, and the allowed range.
 */
#include "core/config/NumEditModelo.h"

#include <gtest/gtest.h>

namespace {

// "|" marks the caret, "[...]" a selection.
TEstadoEdicao Estado(const QString& marcado)
{
    // For "12,[5]0" the brackets stand at 3 and 5, so inicio is 3 and tamanho is 5 - 3 - 1 = 1.
    // The closing bracket is removed first; taking out the opening one first would shift it one
    // place left.
    TEstadoEdicao e;
    QString t = marcado;
    if (const int a = t.indexOf(QLatin1Char('[')); a >= 0) {
        const int f = t.indexOf(QLatin1Char(']'));
        e.inicio = a;
        e.tamanho = f - a - 1;
        t.remove(f, 1).remove(a, 1);
    } else {
        e.inicio = t.indexOf(QLatin1Char('|'));
        t.remove(e.inicio, 1);
    }
    e.texto = t;
    return e;
}

// The inverse of Estado. The closing bracket goes in first, at the end of the selection, so that
// inicio is still a valid position for the opening one.
QString Marcado(const TEstadoEdicao& e)
{
    QString t = e.texto;
    return e.tamanho ? t.insert(e.inicio + e.tamanho, QLatin1Char(']')).insert(e.inicio, QLatin1Char('['))
                     : t.insert(e.inicio, QLatin1Char('|'));
}

} // namespace

TEST(NumEditModelo, ValueFromText)
{
    // Characters that do not fit are skipped or end the number: "12,3,4" drops the second comma
    // and gives 12.34, while "1a2" still reads 12.
    const std::pair<const char*, double> casos[] = {
        {"1.234,56", 1234.56}, {"-12,50", -12.5}, {"-0", 0}, {"abc", 0},  {"", 0},
        {"12,3,4", 12.34},     {"1a2", 12},       {"-", 0},  {",5", 0.5}, {"7,", 7},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(TNumEditModelo::LeValor(QString::fromUtf8(texto)), valor) << "text \"" << texto << "\"";
    // -0.0 compares equal to 0, so the table above cannot notice a negative zero; only the sign
    // bit tells.
    EXPECT_FALSE(std::signbit(TNumEditModelo::LeValor(QStringLiteral("-0,00"))));
}

TEST(NumEditModelo, FixedAndPaintedText)
{
    TNumEditModelo m;
    EXPECT_EQ(m.TextoFixo(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(m.TextoPintado(-1234567.891), QStringLiteral("-1.234.567,89"));
    m.ShowSeparator = false;
    EXPECT_EQ(m.TextoPintado(1234.5), QStringLiteral("1234,50"));
    m.Decimals = 0;
    m.ShowSeparator = true;
    // 1234.5 is exact in a double, so this fixes the tie: it goes up to 1235, where rounding to
    // even would give 1234.
    EXPECT_EQ(m.TextoFixo(1234.5), QStringLiteral("1235"));
    EXPECT_EQ(m.TextoPintado(1234.5), QStringLiteral("1.235"));
}

TEST(NumEditModelo, TypedKeys)
{
    struct Caso {
        const char* nome;
        int decimais;
        const char* antes;
        char tecla;
        TResultadoTecla resultado;
        const char* depois; // unchanged when refused or left to the edit
    };
    using R = TResultadoTecla;
    const Caso casos[] = {
        {"digit typed", 2, "12|", '3', R::Feita, "123|"},
        {"selection replaced", 2, "[12,50]", '7', R::Feita, "7|"},
        {"letter refused", 2, "12|", 'a', R::Recusada, "12|"},
        {"comma refused without decimals", 0, "12|", ',', R::Recusada, "12|"},
        {"dot refused without decimals", 0, "12|", '.', R::Recusada, "12|"},
        {"dot is the comma", 2, "12|", '.', R::Feita, "12,|"},
        {"nothing before the minus", 2, "|-5", '3', R::Recusada, "|-5"},
        {"minus makes negative", 2, "12,5|0", '-', R::Feita, "-12,5|0"},
        {"minus makes positive", 2, "-12,5|0", '-', R::Feita, "12,5|0"},
        {"minus on zero does nothing", 2, "0,0|0", '-', R::Feita, "0,0|0"},
        {"minus replaces all selected", 2, "[12,50]", '-', R::Feita, "-|"},
        {"second comma jumps behind the first", 2, "12|,50", ',', R::Feita, "12,|50"},
        {"comma cuts what exceeds the decimals", 2, "1|2345", ',', R::Feita, "1,|23"},
        {"comma replaces all selected", 2, "[12,50]", ',', R::Feita, ",|"},
        {"full decimals at the end refuse", 2, "12,50|", '7', R::Recusada, "12,50|"},
        {"full decimals inside drop the last", 2, "12,|50", '7', R::Feita, "12,7|5"},
        {"full decimals with selection type over", 2, "12,[5]0", '7', R::Feita, "12,7|0"},
        {"integer part grows freely", 2, "12|,50", '3', R::Feita, "123|,50"},
        {"backspace left to the edit", 2, "12|", '\b', R::Padrao, "12|"},
        {"paste left to the edit", 2, "12|", '\x16', R::Padrao, "12|"},
        {"backspace refused in front of the minus", 2, "|-5", '\b', R::Recusada, "|-5"},
    };
    for (const auto& c : casos) {
        TNumEditModelo m;
        m.Decimals = c.decimais;
        TEstadoEdicao e = Estado(QString::fromLatin1(c.antes));
        // Tecla edits e itself, so the result and the state left behind are both compared; a
        // refused key must leave text and caret as they were.
        EXPECT_EQ(m.Tecla(e, QLatin1Char(c.tecla)), c.resultado) << c.nome;
        EXPECT_EQ(Marcado(e), QString::fromLatin1(c.depois)) << c.nome;
    }
}

TEST(NumEditModelo, Range)
{
    TNumEditModelo m;
    // With neither limit set, even a large negative value is in range.
    EXPECT_TRUE(m.DentroDaFaixa(-1e9));
    m.MinValue = 1;
    m.MaxValue = 10;
    for (double v : {1.0, 10.0, 5.5})
        EXPECT_TRUE(m.DentroDaFaixa(v)) << v;
    for (double v : {0.0, 0.99, 10.01, 11.0})
        EXPECT_FALSE(m.DentroDaFaixa(v)) << v;
}
