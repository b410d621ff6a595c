/*
 * Checks the lookup of a column's position by name, which ignores case but not accents, and
 * accepts Latin-1, UTF-8 and UTF-16 names alike. A name that matches no column gives -1.
 */
#include "data/firebird/Campo.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a column's name with a name written in another case or encoding.
TEST(PosicaoColuna, NomesSemCaixaEmQualquerCodificacao)
{
    std::vector<sql::Coluna> colunas;
    for (const QString& nome :
         {QStringLiteral("CodProd"), QStringLiteral("Descrição"), QStringLiteral("AÇÃO"), QStringLiteral("CODPROD")})
        colunas.push_back(sql::Coluna{.nome = nome});
    struct Caso {
        const char* nome;
        QAnyStringView procurado;
        int posicao;
    };
    // CodProd and CODPROD are equal without case, so the lookup must stop at the first, position
    // 0, and never give 3. The bytes C7 and E3 are Ç and ã in Latin-1, which makes that name match
    // AÇÃO at 2.
    const Caso casos[] = {
        {"latin1 minusculo", QLatin1StringView("codprod"), 0},
        {"utf16 maiusculo", u"CODPROD", 0},
        {"utf8 misto", QUtf8StringView(u8"cODpROD"), 0},
        {"acento utf16 maiusculo", u"DESCRIÇÃO", 1},
        {"acento utf8 minusculo", QUtf8StringView(u8"descrição"), 1},
        {"acento latin1", QLatin1StringView("a\xc7\xe3o"), 2},
        {"difere so no acento", u"AÇÕO", -1},
        {"sem acento", u"ACAO", -1},
        {"prefixo", u"CodPro", -1},
        {"utf8 mais longo", QUtf8StringView(u8"CodProdX"), -1},
        {"utf8 prefixo com acento", QUtf8StringView(u8"Descri"), -1},
        {"vazio", u"", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(sql::PosicaoColuna(colunas, c.procurado), c.posicao) << c.nome;
}

} // namespace
