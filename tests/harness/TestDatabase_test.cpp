/*
 * Tests the database fixture itself: that two fixtures do not see each other's rows, that rows
 * come back in key order as text, and that the file goes with the object. Each test makes its own
 * fixtures, so only the template and its counter are shared between them.
 */
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(TestDatabase, DuasFixturesSaoArquivosIndependentesDeUmSoModelo)
{
    TestDatabase a;
    TestDatabase b;
    EXPECT_NE(a.Caminho(), b.Caminho());
    a.Insere(QStringLiteral("Bancos"), {{{QStringLiteral("CodBanco"), QStringLiteral("0001")},
                                         {QStringLiteral("NomeBanco"), QStringLiteral("BANCO A")}}});
    EXPECT_EQ(a.Le(QStringLiteral("Bancos"), {QStringLiteral("CodBanco")}).size(), 1u);
    EXPECT_TRUE(b.Le(QStringLiteral("Bancos"), {QStringLiteral("CodBanco")}).empty());
    // Two fixtures were made, yet the counter stays at one because both copied the same template.
    EXPECT_EQ(TestDatabase::TemplatesConstruidos(), 1);
}

TEST(TestDatabase, LeOrdenadoPelaChaveComCadaTipo)
{
    TestDatabase db;
    const auto linha = [](const char* prod, const char* grade, QVariant estoque) {
        return TestDatabase::Linha{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                   {QStringLiteral("CodProd"), QString::fromUtf8(prod)},
                                   {QStringLiteral("CodGrade"), QString::fromUtf8(grade)},
                                   {QStringLiteral("Estoque"), estoque}};
    };
    // Inserted out of key order on purpose, with a fraction, a null and an integer as stock.
    db.Insere(QStringLiteral("CompProd"),
              {linha("000002", "0000", 2.5), linha("000001", "0002", QVariant()), linha("000001", "0001", 7)});
    // Sorted by product, then grade. The null reads as an empty text and 2.5 as "2,5", with the
    // decimal comma.
    EXPECT_EQ(db.Le(QStringLiteral("CompProd"),
                    {QStringLiteral("CodProd"), QStringLiteral("CodGrade"), QStringLiteral("Estoque")}),
              (TestDatabase::Lidas{{"000001", "0001", "7"}, {"000001", "0002", ""}, {"000002", "0000", "2,5"}}));

    db.Insere(QStringLiteral("AberturaCaixa"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                 {QStringLiteral("Usuario"), QStringLiteral("DEMO")},
                                                 {QStringLiteral("Dt_Abertura"), QDate(2024, 2, 29)}}});
    EXPECT_EQ(db.Le(QStringLiteral("AberturaCaixa"), {QStringLiteral("Dt_Abertura")}),
              (TestDatabase::Lidas{{"29/02/2024"}}));
    // The name check throws before any SQL is built.
    EXPECT_THROW(db.Le(QStringLiteral("CompProd; drop"), {QStringLiteral("CodProd")}), std::invalid_argument);
}

TEST(TestDatabase, ArquivoApagadoAoFimEDadosDemoOpcionais)
{
    // Kept outside the block, since the path is needed after the fixture is gone.
    QString caminho;
    {
        TestDatabase demo(TestDatabase::Dados::Demo);
        caminho = demo.Caminho();
        EXPECT_EQ(demo.Le(QStringLiteral("ParamEcf"), {QStringLiteral("CodEmpresa")}), (TestDatabase::Lidas{{"01"}}));
    }
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

} // namespace
