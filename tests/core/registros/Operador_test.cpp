/*
 * Checks how an operator's stored password is turned into readable text and matched with what is
 * typed, and the string comparison on its own.
 */
#include "core/registros/classOperador.h"

#include "core/config/classFuncoesVorpane.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistroOperador, SenhaGuardadaConfereDigitadaEmMinusculas)
{
    TFuncoesVorpane funcoes;
    TOperador op;
    // "segredo" filled with a blank to 8 characters, last character first, 3 digits each.
    op.SetSenha("032111100101114103101115", funcoes);
    // The filling blank is dropped and the letters are raised to capitals, so the typed text has
    // to be raised too before comparing.
    EXPECT_EQ(op.GetSenha(), "SEGREDO");
    EXPECT_TRUE(op.ConfereSenha("segredo"));
    EXPECT_TRUE(op.ConfereSenha("SEGREDO"));
    // One character short, one too many and nothing typed all fail: a matching beginning is not
    // enough.
    EXPECT_FALSE(op.ConfereSenha("segred"));
    EXPECT_FALSE(op.ConfereSenha("segredo1"));
    EXPECT_FALSE(op.ConfereSenha(""));
    EXPECT_EQ(op.GetCodVendedor(), "");
}

TEST(RegistroOperador, ComparacaoEmTempoConstante)
{
    struct Caso {
        const char* a;
        const char* b;
        bool igual;
    };
    // Unequal lengths are tried both ways round, and accents count: "ÇÃO" differs from "CAO".
    const Caso casos[] = {
        {"ABC", "ABC", true}, {"", "", true},     {"ABC", "ABD", false}, {"ABC", "AB", false},
        {"AB", "ABC", false}, {"ABC", "", false}, {"ÇÃO", "ÇÃO", true},  {"ÇÃO", "CAO", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ComparaTempoConstante(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.igual)
            << c.a << " / " << c.b;
}

} // namespace
