// The reader's CMC7 line: read at its 34th character, the ".." adjustment, a damaged line,
// the bank's layout, and the account window of the layout dialog.
#include "services/LeituraCmc7.h"

#include "core/registros/classConfLeitor.h"

#include <gtest/gtest.h>

using namespace cmc7;

namespace {

//                          1234567890123456789012345678901234
const QString kLinha = QStringLiteral("<23712345<0180000855>412345678901:");

TEST(LeituraCmc7, ReadOnlyFromThe34thCharacter)
{
    EXPECT_EQ(Le(kLinha.left(33)).situacao, Situacao::Incompleta);
    const TResultado r = Le(kLinha);
    ASSERT_EQ(r.situacao, Situacao::Lida);
    // The line carries three digits for the bank, and the reading fills them with a leading zero:
    // 237 becomes 0237.
    EXPECT_EQ(r.leitura.banco, QStringLiteral("0237"));
    EXPECT_EQ(r.leitura.agencia, QStringLiteral("1234"));
    EXPECT_EQ(r.leitura.numero, QStringLiteral("000085"));
    EXPECT_EQ(r.leitura.conta, QStringLiteral("412345678901:"));

    // This line has 35 characters. The reading drops the leading x, leaving 34 with the dots at 32
    // and 33, and the fields fall back into place.
    const TResultado ajustada = Le(QStringLiteral("x") + kLinha.left(31) + QStringLiteral("..9"));
    EXPECT_EQ(ajustada.situacao, Situacao::Lida);
    EXPECT_EQ(ajustada.leitura.linha, kLinha.left(31) + QStringLiteral("..9"));
    EXPECT_EQ(ajustada.leitura.banco, QStringLiteral("0237"));
}

TEST(LeituraCmc7, DamagedLinesAreRefused)
{
    struct Caso {
        const char* nome;
        QString linha;
    } casos[] = {
        {"letters in the bank", QStringLiteral("<2A712345<0180000855>412345678901:")},
        {"letters in the number", QStringLiteral("<23712345<01800X0855>412345678901:")},
        {"too short after the dots", QStringLiteral("<23712345<0180000855>412345678..01")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Le(c.linha).situacao, Situacao::Danificada) << c.nome;
}

TEST(LeituraCmc7, BankLayoutPlacesTheAccount)
{
    TConfLeitor leiaute;
    // The layout counts positions from 1: the 25th character is the 3, and seven digits from there
    // give 3456789. A start that is not a number gives an empty account.
    leiaute.SetInicioConta(QStringLiteral("25"));
    leiaute.SetNumDigConta(QStringLiteral("7"));
    EXPECT_EQ(ContaDoLeiaute(kLinha, leiaute), QStringLiteral("3456789"));
    leiaute.SetInicioConta(QStringLiteral("x"));
    EXPECT_TRUE(ContaDoLeiaute(kLinha, leiaute).isEmpty());
}

TEST(LeituraCmc7, AccountWindowFollowsTheButtons)
{
    TJanelaConta j;
    j = Ajusta(j, Botao::MenosE);
    j = Ajusta(j, Botao::MenosE);
    // Both presses move the left edge: 11 characters from position 24 reach exactly to the 34th.
    // MenosD then takes the closing colon off the right.
    EXPECT_EQ(j.inicio, 24);
    EXPECT_EQ(j.tamanho, 11);
    EXPECT_EQ(ContaNaJanela(kLinha, j, Botao::MenosE), QStringLiteral("2345678901:"));
    j = Ajusta(j, Botao::MenosD);
    EXPECT_EQ(ContaNaJanela(kLinha, j, Botao::MenosD), QStringLiteral("2345678901"));

    // At size zero the result depends on the button. MenosE falls back to a 15-character slice,
    // cut by the line's end to "901:", while MenosD gives nothing.
    TJanelaConta vazia{30, 1};
    vazia = Ajusta(vazia, Botao::MenosE);
    EXPECT_EQ(vazia.tamanho, 0);
    EXPECT_EQ(ContaNaJanela(kLinha, vazia, Botao::MenosE), kLinha.mid(30, 15));
    EXPECT_TRUE(ContaNaJanela(kLinha, Ajusta(TJanelaConta{30, 1}, Botao::MenosD), Botao::MenosD).isEmpty());
}

TEST(LeituraCmc7, LayoutTakesTheLastColumnWhereTheAccountStands)
{
    // The digits 123 occur at 5, 22, 25, 28 and 31, and the last start is the one kept. The blanks
    // around the typed account are dropped first.
    const QString linha = QStringLiteral("<00112345<0180000855>123123123123:");
    TConfLeitor l = LeiauteDaConta(QStringLiteral("0001"), linha, QStringLiteral(" 123 "));
    EXPECT_EQ(l.GetBanco(), QStringLiteral("0001"));
    EXPECT_EQ(l.GetNumDigConta(), QStringLiteral("3"));
    EXPECT_EQ(l.GetInicioConta(), QStringLiteral("31"));
    EXPECT_TRUE(LeiauteDaConta(QStringLiteral("0001"), linha, QStringLiteral("999")).GetInicioConta().isEmpty());
}

} // namespace
