#include "data/firebird/IndiceColunas.h"

#include <gtest/gtest.h>

namespace {

// The lookup folds ASCII itself and hands anything else to Qt, so each row pairs a
// stored name with a name written in another case or encoding.
TEST(IndiceColunas, NomesSemCaixaEmQualquerCodificacao)
{
    sql::IndiceColunas indice;
    indice.Acrescenta(QStringLiteral("CodProd"), 0);
    indice.Acrescenta(QStringLiteral("Descrição"), 1);
    indice.Acrescenta(QStringLiteral("AÇÃO"), 2);
    indice.Acrescenta(QStringLiteral("CODPROD"), 3);
    struct Caso {
        const char* nome;
        QAnyStringView procurado;
        int posicao;
    };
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
        {"vazio", u"", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(indice.Posicao(c.procurado), c.posicao) << c.nome;
}

} // namespace
