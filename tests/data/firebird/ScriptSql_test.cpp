/*
 * Feeds small SQL scripts to DivideScript and compares the statements it returns, the line each
 * one starts on, and the line an ErroScript names when the script is left open. The table of cases
 * goes through Textos, which keeps only the statement text; line numbers are checked apart, by the
 * two plain tests at the end.
 */
#include "data/firebird/ScriptSql.h"

#include <gtest/gtest.h>

namespace {

using sql::DivideScript;

std::vector<std::string> Textos(const QString& script)
{
    std::vector<std::string> r;
    for (const auto& c : DivideScript(script))
        r.push_back(c.sql.toStdString());
    return r;
}

struct CasoScript {
    const char* nome;
    const char* script;
    std::vector<std::string> comandos;
};

// googletest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of dumping the struct.
void PrintTo(const CasoScript& c, std::ostream* os)
{
    *os << c.nome;
}

class DivideScriptTest : public ::testing::TestWithParam<CasoScript> {};

TEST_P(DivideScriptTest, Comandos)
{
    EXPECT_EQ(Textos(QString::fromUtf8(GetParam().script)), GetParam().comandos);
}

// Expected texts carry neither the terminator nor blanks around them. A comment before a statement
// goes, one inside it stays, and SET TERM changes the terminator without being returned itself.
INSTANTIATE_TEST_SUITE_P(
    Casos, DivideScriptTest,
    ::testing::Values(CasoScript{"dois",
                                 "CREATE TABLE A (X INTEGER);\n  CREATE TABLE B (Y INTEGER) ;\n",
                                 {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
                      CasoScript{"terminador_em_textos",
                                 "INSERT INTO A VALUES ('a;b', 'it''s;', \"x;\");",
                                 {"INSERT INTO A VALUES ('a;b', 'it''s;', \"x;\")"}},
                      CasoScript{"terminador_em_comentarios",
                                 "-- nada; aqui\nSELECT 1 /* ; */ FROM R;\n-- fim;\n",
                                 {"SELECT 1 /* ; */ FROM R"}},
                      CasoScript{
                          "set_term",
                          "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nSELECT 2 FROM R;",
                          {"CREATE PROCEDURE P AS BEGIN X = 1; END", "SELECT 2 FROM R"}},
                      CasoScript{"vazios", ";;\n  ;", {}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(DivideScript, LinhaDeCadaComando)
{
    const auto comandos = DivideScript(QStringLiteral("-- cabeçalho\n\nSELECT 1\n FROM R;\n\nSELECT 2 FROM R;"));
    ASSERT_EQ(comandos.size(), 2u);
    EXPECT_EQ(comandos[0].linha, 3);
    EXPECT_EQ(comandos[1].linha, 6);
}

TEST(DivideScript, FaltasApontamALinha)
{
    struct Falta {
        const char* nome;
        const char* script;
        int linha;
    };
    // A last statement without its terminator is a failure too, not a statement accepted at the
    // end of the text.
    for (const Falta& f : {Falta{"texto_aberto", "SELECT 1 FROM R;\nSELECT 'x FROM R;", 2},
                           Falta{"comentario_aberto", "SELECT 1 FROM R;\n\n/* sem fim", 3},
                           Falta{"sem_terminador", "SELECT 1 FROM R;\nSELECT 2 FROM R", 2}}) {
        try {
            DivideScript(QString::fromUtf8(f.script));
            ADD_FAILURE() << f.nome << ": no failure";
        } catch (const sql::ErroScript& e) {
            EXPECT_EQ(e.linha(), f.linha) << f.nome;
        }
    }
}

} // namespace
