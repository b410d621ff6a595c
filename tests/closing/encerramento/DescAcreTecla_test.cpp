// The discount field's keys typed one after another.
#include "closing/encerramento/DescAcreTecla.h"

#include <gtest/gtest.h>

namespace {

// Feeds keys one by one through AplicaTeclaDescAcre, each applied to the text the previous one
// left, and compares the final text.
QString Digita(const QString& teclas)
{
    QString texto;
    for (QChar c : teclas)
        texto = AplicaTeclaDescAcre(texto, c);
    return texto;
}

TEST(DescAcreTecla, Sequencias)
{
    // In "10x5" the x gives "10%", then the 5 only erases the sign.
    const struct {
        const char* teclas;
        const char* texto;
    } casos[] = {
        {"10x", "10%"}, {"10x5", "10"}, {"10%%", "10"}, {"12,5", "12,5"}, {"1,2,3", "1,2,3"},
        {"12\b", "1"},  {"5\r", "5"},   {"\x01", ""},   {"x", "%"},       {"10% ", "10"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Digita(QString::fromLatin1(c.teclas)), QString::fromLatin1(c.texto)) << c.teclas;
}

} // namespace
