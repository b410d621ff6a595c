// The product search statement as the configuration builds it: the columns and tables of
// each token, grouping only with a COMPPROD column, the company's filters, and every
// value bound, never written into the text.
#include "data/sql/kit/SelectProdutos.h"

#include <gtest/gtest.h>

namespace {

// Builds the common input for the tests, which vary the token list and then change single fields
// on the returned copy. Fields not set here keep whatever TEntradaSelectProdutos gives them by
// default, so the tests for price per branch, branch filter and wildcard set their own.
TEntradaSelectProdutos Entrada(const QString& campos)
{
    TEntradaSelectProdutos e;
    e.campos = campos;
    // Two different characters, so a prefix taken from the second one ("5") can be told from the
    // whole code ("05") in the branch filter test.
    e.empresa = QStringLiteral("05");
    e.dataMovimento = QDate(2026, 3, 10);
    e.truncarRed = QStringLiteral("T");
    // Product columns that a token may name directly. REFERENCIA is here and is accepted as
    // PRODUTO.REFERENCIA, while SENHA is not here and ends up in recusados. PRECO is listed too,
    // yet the default selection must leave it out.
    e.colunasProduto = {QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADESAIDA"),
                        QStringLiteral("PRECO"), QStringLiteral("REFERENCIA")};
    return e;
}

// Looks a bound value up by parameter name and gives the first match as text. A missing parameter
// answers "(ausente)" and not an empty string, so a test can tell a parameter bound to an empty
// value (PIAT) from one that was not bound (PFILIAL with the filter off).
QString Parametro(const TSelectProdutos& s, const QString& nome)
{
    for (const auto& p : s.parametros)
        if (p.nome == nome)
            return p.valor.toString();
    return QStringLiteral("(ausente)");
}

// Runs one statement per token and checks its columns, its join and its grouping against the same
// row. Pairs such as EMP and CODEMPRESA, or GRUPO and CODGRUPO, must give the same columns and
// join, whichever name the configuration uses.
TEST(SelectProdutosTest, CadaTokenPoeSuasColunasEJuncoes)
{
    struct Caso {
        const char* nome;
        QString token;
        // Does double duty: the text must appear in the statement, and whether it contains
        // "COMPPROD." decides if a GROUP BY is expected. A new row has to keep that prefix exact.
        QString selecao;
        QString juncao; // "" when the token needs none
    };
    const Caso casos[] = {
        {"PR",
         QStringLiteral("PR"),
         QStringLiteral("BETWEEN PRODUTO.DATAINIPROMO AND PRODUTO.DATAFIMPROMO, '1', ' ') AS PR"),
         {}},
        {"CODEMPRESA", QStringLiteral("CODEMPRESA"), QStringLiteral("COMPPROD.CODEMPRESA EMP"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"EMP", QStringLiteral("EMP"), QStringLiteral("COMPPROD.CODEMPRESA EMP"), QStringLiteral("LEFT JOIN COMPPROD")},
        {"PRECOMEDIO", QStringLiteral("PRECOMEDIO"), QStringLiteral("COMPPROD.PRECOMEDIO"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"PRECOCUSTO", QStringLiteral("PRECOCUSTO"), QStringLiteral("COMPPROD.PRECOCUSTO"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"ESTMAXIMO", QStringLiteral("ESTMAXIMO"), QStringLiteral("COMPPROD.ESTMAXIMO ESTMAXIMO"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"ESTMINIMO", QStringLiteral("ESTMINIMO"), QStringLiteral("COMPPROD.ESTMINIMO ESTMINIMO"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"DISPONIVEL", QStringLiteral("DISPONIVEL"),
         QStringLiteral("(COMPPROD.ESTOQUE + COMPPROD.QUANTIDADECOMPRADA - COMPPROD.QUANTBLOQUEADA) DISPONIVEL"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"ESTOQUE somado por produto",
         QStringLiteral("ESTOQUE"),
         QStringLiteral("(SELECT SUM(C.ESTOQUE) FROM COMPPROD C WHERE C.CODPROD = PRODUTO.CODPROD AND "
                        "C.CODEMPRESA = :PEMPRESA) ESTOQUE"),
         {}},
        {"CODGRUPO", QStringLiteral("CODGRUPO"), QStringLiteral("GRUPROD.CODGRUPO, GRUPROD.DESCRICAO GRUPO"),
         QStringLiteral("LEFT JOIN GRUPROD")},
        {"GRUPO", QStringLiteral("GRUPO"), QStringLiteral("GRUPROD.CODGRUPO, GRUPROD.DESCRICAO GRUPO"),
         QStringLiteral("LEFT JOIN GRUPROD")},
        {"CODSUBGRUPO", QStringLiteral("CODSUBGRUPO"),
         QStringLiteral("SUBGRUP.CODSUBGRUPO, SUBGRUP.DESCRICAO SUB_GRUPO"), QStringLiteral("LEFT JOIN SUBGRUP")},
        {"SUB_GRUPO", QStringLiteral("SUB_GRUPO"), QStringLiteral("SUBGRUP.CODSUBGRUPO, SUBGRUP.DESCRICAO SUB_GRUPO"),
         QStringLiteral("LEFT JOIN SUBGRUP")},
        {"CODLOCAL", QStringLiteral("CODLOCAL"), QStringLiteral("LOCPROD.CODLOCAL, LOCPROD.DESCRICAO LOCALIZACAO"),
         QStringLiteral("LEFT JOIN LOCPROD")},
        {"LOCALIZACAO", QStringLiteral("LOCALIZACAO"),
         QStringLiteral("LOCPROD.CODLOCAL, LOCPROD.DESCRICAO LOCALIZACAO"), QStringLiteral("LEFT JOIN LOCPROD")},
        {"CODFABRIC", QStringLiteral("CODFABRIC"), QStringLiteral("CADFABR.DESCRICAO FABRICANTE, CADFABR.CODFABRIC"),
         QStringLiteral("LEFT JOIN CADFABR")},
        {"FABRICANTE", QStringLiteral("FABRICANTE"), QStringLiteral("CADFABR.DESCRICAO FABRICANTE, CADFABR.CODFABRIC"),
         QStringLiteral("LEFT JOIN CADFABR")},
        {"FORNECEDOR", QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECE.CODFORNEC, FORNECE.NOME FORNECEDOR"),
         QStringLiteral("LEFT JOIN FORNECE")},
        {"PRINCIPALFORNEC", QStringLiteral("PRINCIPALFORNEC"),
         QStringLiteral("FORNECE.CODFORNEC, FORNECE.NOME PRINCIPALFORNEC"), QStringLiteral("LEFT JOIN FORNECE")},
        {"OBSERVACAO",
         QStringLiteral("OBSERVACAO"),
         QStringLiteral("SUBSTRING(PRODUTO.OBSERVACAO FROM 1 FOR 250) AS VARCHAR(250)) AS OBSERVACAO"),
         {}},
        {"CODGRADE", QStringLiteral("CODGRADE"), QStringLiteral("COMPPROD.CODGRADE"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"QUANTBLOQUEADA", QStringLiteral("QUANTBLOQUEADA"), QStringLiteral("COMPPROD.QUANTBLOQUEADA"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"QUANTIDADECOMPRADA", QStringLiteral("QUANTIDADECOMPRADA"), QStringLiteral("COMPPROD.QUANTIDADECOMPRADA"),
         QStringLiteral("LEFT JOIN COMPPROD")},
        {"coluna do produto", QStringLiteral("REFERENCIA"), QStringLiteral("PRODUTO.REFERENCIA"), {}},
    };
    // The tables a token may join. No name here is the ending of another, which the endsWith
    // comparison below depends on.
    const QStringList juncoes = {QStringLiteral("COMPPROD"), QStringLiteral("GRUPROD"), QStringLiteral("SUBGRUP"),
                                 QStringLiteral("LOCPROD"),  QStringLiteral("CADFABR"), QStringLiteral("FORNECE")};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // CODPROD comes first so the statement has a product column besides the one under test.
        // The list closes every token with '#', as in "CODPROD#PR#".
        const TSelectProdutos s = MontaSelectProdutos(Entrada(QStringLiteral("CODPROD#") + c.token + u'#'));
        EXPECT_TRUE(s.sql.contains(c.selecao)) << s.sql.toStdString();
        // Checks both directions: the row's own join must be there and the other five must not.
        // For GRUPO, "LEFT JOIN GRUPROD" ends with GRUPROD alone, so one table expects true. An
        // empty juncao ends with none of them, so six joins must be absent. The space after the
        // name stops a longer table name from matching.
        for (const QString& j : juncoes)
            EXPECT_EQ(s.sql.contains(QStringLiteral("LEFT JOIN ") + j + u' '), c.juncao.endsWith(j)) << j.toStdString();
        // CODGRADE selects COMPPROD.CODGRADE, so grouping is expected. ESTOQUE alone reads
        // COMPPROD through the alias C in a subselect, has no "COMPPROD." in its text, and must
        // therefore come without GROUP BY.
        EXPECT_EQ(s.sql.contains(QStringLiteral("GROUP BY")), c.selecao.contains(QStringLiteral("COMPPROD.")));
        // The tax subselect does not depend on the token, so it is required in all the rows.
        EXPECT_TRUE(s.sql.contains(QStringLiteral("FROM CST WHERE CST.CODTRIBUT = PRODUTO.CODTRIBUT00")));
        // Uses endsWith so that nothing may follow the ordering, with or without a GROUP BY before
        // it. The code after the description settles the order of products with equal
        // descriptions.
        EXPECT_TRUE(s.sql.endsWith(QStringLiteral("ORDER BY PRODUTO.DESCRICAO, PRODUTO.CODPROD")));
        EXPECT_TRUE(s.recusados.isEmpty());
    }
}

// An empty token list falls back to code, description and unit. The expected text runs on into
// FROM, so an extra column after the unit would fail the test.
TEST(SelectProdutosTest, PadraoSemPrecoNemAgrupamento)
{
    const TSelectProdutos s = MontaSelectProdutos(Entrada(QString()));
    EXPECT_TRUE(s.sql.contains(QStringLiteral("PRODUTO.CODPROD, PRODUTO.DESCRICAO, PRODUTO.UNIDADESAIDA FROM PRODUTO")))
        << s.sql.toStdString();
    // PRECO is an allowed product column in Entrada, so its absence shows that the default does
    // not simply take the whole list.
    EXPECT_FALSE(s.sql.contains(QStringLiteral("PRODUTO.PRECO")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("GROUP BY")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("COMPPROD")));
}

// With another COMPPROD column the sum goes back to the grouped join.
TEST(SelectProdutosTest, EstoqueAgrupaComJuncaoDaEmpresaLigada)
{
    // CODGRADE is what changes the shape here: ESTOQUE without it gives the subselect seen in the
    // token table, with no join and no grouping.
    const TSelectProdutos s = MontaSelectProdutos(Entrada(QStringLiteral("CODPROD#DESCRICAO#ESTOQUE#CODGRADE#")));
    EXPECT_TRUE(s.sql.contains(QStringLiteral("SUM(COMPPROD.ESTOQUE) ESTOQUE")));
    EXPECT_TRUE(s.sql.contains(QStringLiteral("COMPPROD.CODEMPRESA = :PEMPRESA")));
    // The comma and space at the end of the expected text require more grouped columns after the
    // two selected ones.
    EXPECT_TRUE(s.sql.contains(QStringLiteral("GROUP BY PRODUTO.CODPROD, PRODUTO.DESCRICAO, ")));
    // The price closes the GROUP BY list although no token asked for it, so the search is for it
    // directly before ORDER BY.
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" PRODUTO.PRECO ORDER BY")));
    EXPECT_EQ(Parametro(s, QStringLiteral("PEMPRESA")), QStringLiteral("05"));
    // The company must reach the database through PEMPRESA alone; the quoted literal would mean it
    // was written into the text.
    EXPECT_FALSE(s.sql.contains(QStringLiteral("'05'")));
}

TEST(SelectProdutosTest, PrecoPorFilialJuntaPrecoDaEmpresa)
{
    TEntradaSelectProdutos e = Entrada(QStringLiteral("CODPROD#ESTOQUE#CODGRADE#"));
    e.precoPorFilial = true;
    const TSelectProdutos s = MontaSelectProdutos(e);
    // With an inner join, a product that has no PRECOFILIAL row for the company drops out of the
    // result. The company is the same bound PEMPRESA as in the COMPPROD join.
    EXPECT_TRUE(s.sql.contains(QStringLiteral("INNER JOIN PRECOFILIAL ON (PRECOFILIAL.CODPROD = PRODUTO.CODPROD AND "
                                              "PRECOFILIAL.CODEMPRESA = :PEMPRESA)")));
    // The branch price takes the place that PRODUTO.PRECO has in the grouping when prices are not
    // per branch.
    EXPECT_TRUE(s.sql.contains(QStringLiteral(" PRECOFILIAL.PRECO ORDER BY")));
}

// With company "05", codEmpresaProd "e" keeps the second character and filters on "5"; the lower
// case letter counts as well. An empty value filters on the whole "05". With somenteFilialAtiva at
// "N" there is no filter, even though codEmpresaProd is "E".
TEST(SelectProdutosTest, SomenteFilialAtivaPeloPrefixoDoCodigo)
{
    struct Caso {
        const char* nome;
        QString somente;
        QString codEmpresaProd;
        QString prefixo; // "(ausente)": no filter
    };
    const Caso casos[] = {
        {"E: segundo caractere", QStringLiteral("S"), QStringLiteral("e"), QStringLiteral("5")},
        {"vazio: os dois", QStringLiteral("S"), QString(), QStringLiteral("05")},
        {"desligado", QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("(ausente)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TEntradaSelectProdutos e = Entrada(QString());
        e.somenteFilialAtiva = c.somente;
        e.codEmpresaProd = c.codEmpresaProd;
        const TSelectProdutos s = MontaSelectProdutos(e);
        EXPECT_EQ(Parametro(s, QStringLiteral("PFILIAL")), c.prefixo);
        // Clause and parameter are checked together, so a placeholder without its value, or a
        // value without its placeholder, fails.
        EXPECT_EQ(s.sql.contains(QStringLiteral("STARTING WITH :PFILIAL")), c.prefixo != u"(ausente)");
    }
}

TEST(SelectProdutosTest, TokenDesconhecidoFicaForaEValoresVaoComoParametros)
{
    // Tokens are cut at '#' only, so the one with a quote, spaces and dashes arrives whole. PR
    // compares a date with the promotion period, which gives the date checks below something to
    // look at.
    TEntradaSelectProdutos e = Entrada(QStringLiteral("CODPROD#SENHA#X') OR 1=1 --#PR#"));
    // Replaces the "T" of Entrada with an empty value. The parameter must still be bound, as an
    // empty string, and not be left out as "(ausente)".
    e.truncarRed = QString();
    const TSelectProdutos s = MontaSelectProdutos(e);
    // Refused tokens are reported unchanged and in the order they came; CODPROD and PR are
    // accepted and so do not appear.
    EXPECT_EQ(s.recusados, (QStringList{QStringLiteral("SENHA"), QStringLiteral("X') OR 1=1 --")}));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("SENHA")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("1=1")));
    EXPECT_EQ(Parametro(s, QStringLiteral("PIAT")), QString()) << "IAT vazio sem a chave";
    // The date is a bound value, which reads as ISO text here; the dotted form must not show up in
    // the statement.
    EXPECT_EQ(Parametro(s, QStringLiteral("PDATAMOV")), QStringLiteral("2026-03-10"));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("10.03.2026")));
}

// Both statements come from one input in which only the flag changes. Without it the description
// is matched by STARTING WITH; with it, by LIKE, and the closing '%' is added in the SQL, so the
// bound value does not need to carry it.
TEST(SelectProdutosTest, CuringaUsaLikeSenaoStartingWith)
{
    TEntradaSelectProdutos e = Entrada(QString());
    EXPECT_TRUE(MontaSelectProdutos(e).sql.contains(QStringLiteral("PRODUTO.DESCRICAO STARTING WITH :PDESCRICAO")));
    e.textoComCuringa = true;
    EXPECT_TRUE(MontaSelectProdutos(e).sql.contains(QStringLiteral("PRODUTO.DESCRICAO LIKE :PDESCRICAO || '%'")));
}

} // namespace
