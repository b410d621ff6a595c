/*
 * Checks the writing of money amounts in Portuguese words, through the function ValorPorExtenso
 * and the class TVlrExtenso. The tables fix the exact text, blanks included. The class tests cover
 * its state: a refused value leaves the old one in place, and an associated label is rewritten
 * when the value or letter case changes.
 */
#include "core/config/VlrExtenso.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

TEST(VlrExtenso, AmountsInWordsKeepTheReceiptsBlanks)
{
    // The blank after the currency name stays when no cents follow: 1 gives "UM REAL " and 1.5
    // adds ", CINQUENTA CENTAVOS" behind it. Round amounts from ten million up in this table end
    // in "DE REAIS" without the blank, while one and two million take neither "DE" nor a trimmed
    // end.
    const std::pair<double, const char*> casos[] = {
        {0, "ZERO REAIS"},
        {0.01, "UM CENTAVO DE REAL"},
        {0.29, "VINTE E NOVE CENTAVOS DE REAL"},
        {1, "UM REAL "},
        {1.5, "UM REAL , CINQUENTA CENTAVOS"},
        {2.01, "DOIS REAIS , UM CENTAVO"},
        {100, "CEM REAIS "},
        {101, "CENTO E UM REAIS "},
        {115, "CENTO E QUINZE REAIS "},
        {200, "DUZENTOS REAIS "},
        {999.99, "NOVECENTOS E NOVENTA E NOVE REAIS , NOVENTA E NOVE CENTAVOS"},
        {1001, "UM MIL E UM REAIS "},
        {1234, "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS "},
        {1000000, "UM MILHAO REAIS "},
        {2000000, "DOIS MILHOES REAIS "},
        {2001000, "DOIS MILHOES, UM MIL REAIS "},
        {10000000, "DEZ MILHOES DE REAIS"},
        {100000000, "CEM MILHOES DE REAIS"},
        {1000000000, "UM BILHAO DE REAIS"},
        {3000000016.5, "TRES BILHOES E DEZESSEIS REAIS , CINQUENTA CENTAVOS"},
        {0.005, "UM CENTAVO DE REAL"}, // cents rounded half away from zero
        {0.004, "ZERO REAIS"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(ValorPorExtenso(valor), QString::fromLatin1(texto)) << "valor " << valor;
}

TEST(VlrExtenso, CurrencyNamesAndLowerCase)
{
    EXPECT_EQ(ValorPorExtenso(1, QStringLiteral("Dólar"), QStringLiteral("Dólares"), ttMinuscula),
              QStringLiteral("um dólar "));
    // Below one unit the singular name is used after "DE", and the default upper case must also
    // turn "ó" into "Ó".
    EXPECT_EQ(ValorPorExtenso(0.5, QStringLiteral("Dólar"), QStringLiteral("Dólares")),
              QStringLiteral("CINQUENTA CENTAVOS DE DÓLAR"));
}

TEST(VlrExtenso, NegativeValueRaisesAndKeepsTheOldOne)
{
    TVlrExtenso v;
    v.SetValor(2);
    try {
        v.SetValor(-0.01);
        ADD_FAILURE() << "negative value accepted";
    } catch (const ErroVlrExtenso& e) {
        EXPECT_STREQ(e.what(), "o Valor Deve ser maior ou igual a 0.00");
    }
    // The refused value must not have touched the number or its text.
    EXPECT_EQ(v.Valor(), 2);
    EXPECT_EQ(v.Texto(), QStringLiteral("DOIS REAIS "));
    EXPECT_THROW(v.SetValor(1e12), ErroVlrExtenso);
}

TEST(VlrExtenso, AssociatedLabelFollowsAndIsForgottenWhenDestroyed)
{
    TVlrExtenso v;
    auto label = std::make_unique<QLabel>();
    v.SetLabelAssociado(label.get());
    // Associating the label writes the current text at once, without waiting for a change.
    EXPECT_EQ(label->text(), QStringLiteral("ZERO REAIS"));
    v.SetValor(1234);
    v.SetTipoDoTexto(ttMinuscula);
    EXPECT_EQ(label->text(), QStringLiteral("um mil e duzentos e trinta e quatro reais "));
    // The object does not own the label; once the label is destroyed, its pointer must read null
    // so that the next SetValor does not write to freed memory.
    label.reset();
    EXPECT_EQ(v.LabelAssociado(), nullptr);
    v.SetValor(1); // no label to write to
    EXPECT_EQ(v.Texto(), QStringLiteral("um real "));
}
