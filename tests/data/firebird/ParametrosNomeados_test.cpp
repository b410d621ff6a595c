/*
 * Checks the rewriting of SQL with named parameters into SQL with question marks, and the test
 * that tells a plain identifier from other text. The conversion returns the new text, the names in
 * order of appearance and a map from each name to its positions. Names come back in upper case, so
 * spellings that differ only in case are one parameter.
 */
#include "data/firebird/ParametrosNomeados.h"

#include <gtest/gtest.h>

namespace {

struct CasoParametros {
    const char* nome;
    const char* sql;
    const char* esperado;
    QStringList nomes;
};

TEST(ParametrosNomeados, TabelaDeCasos)
{
    // A colon inside quotes or a comment starts no parameter, nor does one with no name right
    // after it. A quote left open runs to the end of the text, so the :A in it stays as it is.
    const CasoParametros casos[] = {
        {"simples", "select * from T where A = :A", "select * from T where A = ?", {"A"}},
        {"repetido e caixa mista",
         "update T set A = :Cod where B = :cod or C = :COD",
         "update T set A = ? where B = ? or C = ?",
         {"COD", "COD", "COD"}},
        {"varios",
         "insert into T values (:PCodEmpresa, :PItem, :P_2$)",
         "insert into T values (?, ?, ?)",
         {"PCODEMPRESA", "PITEM", "P_2$"}},
        {"aspas simples",
         "select ':X', 'it''s :Y' from T where A=:Z",
         "select ':X', 'it''s :Y' from T where A=?",
         {"Z"}},
        {"aspas duplas",
         "select \"a:B\" from T where A=\"S\" and B=:B",
         "select \"a:B\" from T where A=\"S\" and B=?",
         {"B"}},
        {"comentario de linha", "select 1 -- :X\nfrom T where A=:A", "select 1 -- :X\nfrom T where A=?", {"A"}},
        {"comentario de bloco", "select /* :X \n :Y */ :A from T", "select /* :X \n :Y */ ? from T", {"A"}},
        {"dois pontos soltos", "select a :: b, c : d from T", "select a :: b, c : d from T", {}},
        {"literal aberto", "select ':A from T", "select ':A from T", {}},
        {"acento no nome", "where A = :Ação", "where A = ?", {"AÇÃO"}},
    };
    for (const CasoParametros& c : casos) {
        const sql::SqlPosicional r = sql::ConverteParametrosNomeados(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.texto, QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(r.nomes, c.nomes) << c.nome;
    }
}

TEST(ParametrosNomeados, CadaNomeMapeiaTodasAsPosicoes)
{
    // Positions count question marks from 0 and skip the quoted ':a': the markers are a, B, A, b,
    // which gives A 0 and 2, and B 1 and 3.
    const sql::SqlPosicional r = sql::ConverteParametrosNomeados(QStringLiteral(":a, :B, :A, ':a', :b"));
    EXPECT_EQ(r.posicoes.value(QStringLiteral("A")), (QList<int>{0, 2}));
    EXPECT_EQ(r.posicoes.value(QStringLiteral("B")), (QList<int>{1, 3}));
    EXPECT_EQ(r.posicoes.size(), 2);
}

TEST(ParametrosNomeados, Identificador)
{
    EXPECT_TRUE(sql::Identificador(QStringLiteral("G_NUMIDENTTEF")));
    EXPECT_FALSE(sql::Identificador(QStringLiteral("G; drop table T")));
    EXPECT_FALSE(sql::Identificador(QStringLiteral("1G")));
    EXPECT_FALSE(sql::Identificador(QString()));
}

} // namespace
