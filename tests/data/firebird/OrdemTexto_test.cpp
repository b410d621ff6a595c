// Texts sorted here must come in the order the engine gives them: code page bytes, blanks
// padding the shorter text.
#include "data/firebird/OrdemTexto.h"

#include <gtest/gtest.h>

namespace {

int Sinal(int n)
{
    return (n > 0) - (n < 0);
}

TEST(OrdemTexto, FollowsTheCodePageWithBlankPadding)
{
    const struct {
        QString a, b;
        int esperado;
    } casos[] = {
        {QStringLiteral("000123"), QStringLiteral("000123"), 0},
        {QStringLiteral("000122"), QStringLiteral("000123"), -1},
        {QStringLiteral("Z"), QStringLiteral("a"), -1},
        {QStringLiteral("AB"), QStringLiteral("AB  "), 0}, // trailing blanks tell nothing apart
        {QString(), QStringLiteral("   "), 0},
        {QStringLiteral("AB"), QStringLiteral("ABC"), -1},
        {QStringLiteral("AB"), QStringLiteral("AB\t"), 1}, // a tab is below the padding blank
        {QStringLiteral("AB"), QStringLiteral("AB\u00e9"), -1},
        {QStringLiteral("\u20ac"), QStringLiteral("\u00ff"), -1}, // the euro is byte 0x80 in the code page
        {QStringLiteral("\u0152"), QStringLiteral("\u0081"), 1},  // 0x8C after the undefined 0x81
        {QStringLiteral("\u00e9"), QStringLiteral("\u0161"), 1},  // 0xE9 after 0x9A
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Sinal(sql::ComparaTextoWin1252(c.a, c.b)), c.esperado)
            << c.a.toStdString() << " x " << c.b.toStdString();
        EXPECT_EQ(Sinal(sql::ComparaTextoWin1252(c.b, c.a)), -c.esperado)
            << c.b.toStdString() << " x " << c.a.toStdString();
    }
}

} // namespace
