/*
 * Checks the test database against what the rest of the program relies on, by querying Firebird's
 * own system tables and by writing a few accented rows. A small helper runs a query and returns
 * its first column as a list, so most checks become a comparison of lists, where an empty expected
 * list means that no offending table or function was found. The index test instead rebuilds each
 * index's column list from its segments and looks for the searches' indexes among them. Googletest
 * makes a new fixture, and with it a new database object, for each test.
 */
#include "data/firebird/Consulta.h"

#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using sql::Consulta;

class SchemaTest : public ::testing::Test {
protected:
    // The first column of every row, as text.
    QStringList Coluna(const QString& sql)
    {
        Consulta q(db.con(), sql);
        q.Abre();
        QStringList r;
        // The column is looked up by the name the query itself gives it, so callers need no fixed
        // alias. System names are CHAR columns padded with blanks, hence the trim. No rows gives
        // an empty list.
        for (; !q.Eof(); q.Proximo())
            r << q.CampoPorNome(q.Campos().first()).Texto().trimmed();
        return r;
    }

    TestDatabase db;
};

TEST_F(SchemaTest, Dialeto1Win1252EscritaSincrona)
{
    // MON$DATABASE has a single row, the attached database, so the fields are read without a loop.
    Consulta q(db.con(),
               QStringLiteral("SELECT MON$SQL_DIALECT AS DIALETO, MON$FORCED_WRITES AS SINCRONA FROM MON$DATABASE"));
    q.Abre();
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("DIALETO")).Inteiro(), 1);
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("SINCRONA")).Inteiro(), 1);
    // This is the database's default character set, which text columns take when they declare none
    // of their own.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")), QStringList{"WIN1252"});
}

TEST_F(SchemaTest, TodaTabelaTemChavePrimariaENenhumaFuncaoExterna)
{
    // Without this count an empty database would pass the two checks below, since it would have no
    // table or function to list.
    EXPECT_GT(Coluna(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0")).size(),
              100);
    // Views have no primary key, so the RDB$VIEW_BLR test leaves them out. A failure prints the
    // names of the tables without a key.
    EXPECT_EQ(Coluna(QStringLiteral(
                  "SELECT r.RDB$RELATION_NAME FROM RDB$RELATIONS r WHERE r.RDB$SYSTEM_FLAG = 0 "
                  "AND r.RDB$VIEW_BLR IS NULL AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                  "WHERE c.RDB$RELATION_NAME = r.RDB$RELATION_NAME AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')")),
              QStringList());
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
        QStringList());
}

TEST_F(SchemaTest, TextosAcentuadosIdaEVoltaEmUmByteCada)
{
    db.Insere(QStringLiteral("ParaPesq"),
              {{{QStringLiteral("Id"), 1}, {QStringLiteral("Chave2"), QStringLiteral("Referência")}}});
    db.con().ExecutaDireto(
        QStringLiteral("INSERT INTO PDVFISC (codempresa, maquina, Marca) VALUES ('01', '001', 'DEMONSTRAÇÃO')"));
    // The accented text is also in the WHERE clause, so both the statement and the stored value
    // must be converted alike for a row to come back.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT Chave2 FROM ParaPesq WHERE Chave2 = 'Referência'")),
              QStringList{"Referência"});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT Marca FROM PDVFISC WHERE Marca = 'DEMONSTRAÇÃO'")),
              QStringList{"DEMONSTRAÇÃO"});
    // DEMONSTRAÇÃO has 12 letters: 12 bytes in WIN1252, but 14 in UTF-8. With no WHERE, the row
    // inserted above must also be the table's only one.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT OCTET_LENGTH(Marca) FROM PDVFISC")), QStringList{"12"});
}

TEST_F(SchemaTest, IndicesDasBuscas)
{
    struct Indice {
        // The columns are in index order, joined by commas without blanks, the same form the query
        // loop builds.
        const char* tabela;
        const char* colunas;
        bool unico;
    };
    const Indice indices[] = {
        {"PRODUTO", "REFERENCIA", false},
        {"PRODUTO", "REFFABRICANTE", false},
        {"PRODGRADE", "CODBARRA", true},
        {"CONTSER", "CODEMPRESA,NUMSERIE,CODPROD", false},
        {"KITPADRAO", "CODKIT", false},
        {"ENCERRA", "CODEMPRESA,MAQUINA,CANCELADO,FLAG", false},
        {"ENCERRA", "DT_MOVIMENTO", false},
        {"MVGERAL", "CODEMPRESA,TIPOMOV,DOCUMENTO", false},
        {"DOCUREC", "CODEMPRESA,NUMDOCORIG", false},
        {"CREDITOS", "CODEMPRESA,CODCLIENTE,TIPOREGISTRO", false},
    };
    // One row comes back for each column of an index, ordered by position, so appending them in
    // turn keeps the index's column order.
    Consulta q(
        db.con(),
        QStringLiteral("SELECT TRIM(i.RDB$RELATION_NAME) AS TABELA, TRIM(i.RDB$INDEX_NAME) AS NOME, "
                       "COALESCE(i.RDB$UNIQUE_FLAG, 0) AS UNICO, TRIM(s.RDB$FIELD_NAME) AS CAMPO "
                       "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                       "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    q.Abre();
    QHash<QString, QString> colunas; // "TABELA/NOME" -> "A,B"
    QSet<QString> unicos;
    for (; !q.Eof(); q.Proximo()) {
        const QString chave = q.CampoPorNome(QStringLiteral("TABELA")).Texto() + QLatin1Char('/')
                              + q.CampoPorNome(QStringLiteral("NOME")).Texto();
        // The first row of an index creates an empty entry; later rows extend it: "CODEMPRESA",
        // then "CODEMPRESA,NUMSERIE", then "CODEMPRESA,NUMSERIE,CODPROD".
        QString& c = colunas[chave];
        c += (c.isEmpty() ? QString() : QStringLiteral(",")) + q.CampoPorNome(QStringLiteral("CAMPO")).Texto();
        if (q.CampoPorNome(QStringLiteral("UNICO")).Inteiro() == 1)
            unicos.insert(chave);
    }
    for (const Indice& ind : indices) {
        bool achou = false;
        // The slash ends the table name, so a table whose name merely starts the same does not
        // match. The column list must be equal, so an index with extra columns does not count,
        // while a unique index does satisfy an entry that asks for none.
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            if (it.key().startsWith(QLatin1String(ind.tabela) + QLatin1Char('/'))
                && it.value() == QLatin1String(ind.colunas) && (!ind.unico || unicos.contains(it.key())))
                achou = true;
        EXPECT_TRUE(achou) << ind.tabela << " (" << ind.colunas << ")" << (ind.unico ? " unique" : "");
    }
}

} // namespace
