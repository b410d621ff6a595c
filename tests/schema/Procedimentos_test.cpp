/*
 * Checks four stored procedures, each against rows the test inserts itself: the order number, a
 * customer's available credit, the description of a product's grade and the sharing of an invoice
 * discount among its items. Procedures that return one set of values are run with Executa and
 * their output fields read straight after, while the grade description is opened like a query. The
 * discount procedure is judged by the rows it changes, which are read back from the table.
 */
#include "data/firebird/Procedimento.h"

#include "harness/TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using sql::Procedimento;
using Linha = TestDatabase::Linha;

class ProcedimentosTest : public ::testing::Test {
protected:
    TestDatabase db;
};

TEST_F(ProcedimentosTest, PGeraNumOrdAvancaDeUm)
{
    // Each call builds and runs a new Procedimento. The test compares two results with each other,
    // so it does not depend on where the numbering starts.
    const auto numero = [this] {
        Procedimento p(db.con(), QStringLiteral("PGERANUMORD"));
        p.Executa();
        return p.CampoPorNome(QStringLiteral("NUM")).Int64();
    };
    const qint64 primeiro = numero();
    EXPECT_EQ(numero(), primeiro + 1);
}

TEST_F(ProcedimentosTest, PCreditoDisponivel)
{
    // The limit is a QVariant so that a customer can also be stored with a null limit, by passing
    // an empty one.
    const auto cliente = [](const char* cod, QVariant limite) {
        return Linha{{QStringLiteral("CodCliente"), QString::fromUtf8(cod)}, {QStringLiteral("LimiteCredito"), limite}};
    };
    db.Insere(QStringLiteral("Cliente"),
              {cliente("00000001", 0.0), cliente("00000002", 500.0), cliente("00000003", QVariant())});
    // What a document leaves open is ValorDocto less ValorPago, for example 50 - 30 = 20.
    const auto doc = [](const char* empresa, const char* cod, const char* cliente, const char* situacao, double valor,
                        double pago) {
        return Linha{{QStringLiteral("CodEmpresa"), QString::fromUtf8(empresa)},
                     {QStringLiteral("TipoDocto"), QStringLiteral("FI")},
                     {QStringLiteral("CodDocto"), QString::fromUtf8(cod)},
                     {QStringLiteral("CodCliente"), QString::fromUtf8(cliente)},
                     {QStringLiteral("Situacao"), QString::fromUtf8(situacao)},
                     {QStringLiteral("ValorDocto"), valor},
                     {QStringLiteral("ValorPago"), pago}};
    };
    db.Insere(QStringLiteral("DocuRec"), {
                                             doc("01", "100-A", "00000002", "1", 100, 0),   // open
                                             doc("01", "100-B", "00000002", "3", 50, 30),   // partly paid: 20 open
                                             doc("01", "100-C", "00000002", "2", 300, 300), // settled: not counted
                                             doc("02", "200-A", "00000002", "1", 70, 0),    // another company
                                             doc("01", "300-A", "00000001", "1", 80, 0),
                                         });
    struct Caso {
        const char* nome;
        const char* cliente;
        double limite;
        double credito;
    };
    // Credit is the limit less what is open in the company asked for: 500 - (100 + 20) = 380, and
    // counting company 02 as well would give 310. With limit 0 and 80 open the credit is -80, not
    // cut off at zero. A null limit and an unknown customer both read as 0.
    for (const Caso& c :
         {Caso{"limite_zero", "00000001", 0, -80}, Caso{"limite_500_com_120_abertos", "00000002", 500, 380},
          Caso{"limite_nulo", "00000003", 0, 0}, Caso{"cliente_desconhecido", "99999999", 0, 0}}) {
        Procedimento p(db.con(), QStringLiteral("PCREDITODISPONIVEL"));
        p.DefineTexto(QStringLiteral("PCODEMPRESA"), QStringLiteral("01"));
        p.DefineTexto(QStringLiteral("PCODCLIENTE"), QString::fromUtf8(c.cliente));
        p.Executa();
        EXPECT_DOUBLE_EQ(p.CampoPorNome(QStringLiteral("PLIMITE")).Double(), c.limite) << c.nome;
        EXPECT_DOUBLE_EQ(p.CampoPorNome(QStringLiteral("PCREDITO")).Double(), c.credito) << c.nome;
    }
}

TEST_F(ProcedimentosTest, PDescricaoGradePorTipo)
{
    // The product's Grade field decides how its grade code is read: with 1 the whole code is
    // looked up in Grade, with 3 it is split into two halves looked up in SubGrade.
    db.Insere(QStringLiteral("Produto"),
              {{{QStringLiteral("CodProd"), QStringLiteral("000013")}, {QStringLiteral("Grade"), 1}},
               {{QStringLiteral("CodProd"), QStringLiteral("000014")}, {QStringLiteral("Grade"), 3}}});
    db.Insere(QStringLiteral("Grade"), {{{QStringLiteral("CodGrade"), QStringLiteral("0002")},
                                         {QStringLiteral("Descricao"), QStringLiteral("MÉDIO")}}});
    db.Insere(QStringLiteral("SubGrade"), {{{QStringLiteral("CodSubGrade"), QStringLiteral("01")},
                                            {QStringLiteral("DescSubGrade"), QStringLiteral("PRETO")}},
                                           {{QStringLiteral("CodSubGrade"), QStringLiteral("38")},
                                            {QStringLiteral("DescSubGrade"), QStringLiteral("38")}}});
    struct Caso {
        const char* nome;
        const char* produto;
        const char* grade;
        const char* descricao;
    };
    // For 000014, "0138" splits into "01" and "38", giving "PRETO-38". An unknown product is
    // treated like type 1, and when neither half is found the result is empty, without a lone
    // hyphen.
    for (const Caso& c :
         {Caso{"tipo_1", "000013", "0002", "MÉDIO"}, Caso{"tipo_3", "000014", "0138", "PRETO-38"},
          Caso{"grade_sem_cadastro", "000013", "0009", ""}, Caso{"sem_produto", "999999", "0002", "MÉDIO"},
          Caso{"subgrades_sem_cadastro", "000014", "0909", ""}}) {
        Procedimento p(db.con(), QStringLiteral("pdescricaograde"), Procedimento::Tipo::Selecionavel);
        p.DefineTexto(QStringLiteral("PCODPROD"), QString::fromUtf8(c.produto));
        p.DefineTexto(QStringLiteral("PCODGRADE"), QString::fromUtf8(c.grade));
        p.Abre();
        // Exactly one row must come back even when there is no description to give.
        ASSERT_EQ(p.NumLinhas(), 1) << c.nome;
        EXPECT_EQ(p.CampoPorNome(QStringLiteral("DESCRICAOGRADE")).Texto(), QString::fromUtf8(c.descricao)) << c.nome;
    }
}

TEST_F(ProcedimentosTest, PRateiaDescNfSaidiSomaExataNoUltimoItem)
{
    // Puts the same company, number and series on the header and on its items, the key by which
    // the procedure is asked to find them.
    const auto chave = [](Linha l) {
        l.insert(QStringLiteral("CODEMPRESA"), QStringLiteral("01"));
        l.insert(QStringLiteral("NUMNF"), QStringLiteral("000123"));
        l.insert(QStringLiteral("SERIE"), QStringLiteral("1"));
        return l;
    };
    db.Insere(QStringLiteral("NFSAIDC"), {chave({{QStringLiteral("DESCONTOVLR"), 10.0}})});
    const auto item = [&chave](int n, double qtd, double preco) {
        return chave(
            {{QStringLiteral("ITEM"), n}, {QStringLiteral("QUANTIDADE"), qtd}, {QStringLiteral("PRECOUNIT"), preco}});
    };
    // The items are worth 10, 11 and 10, together 31. The first and third are equal on purpose:
    // their differing shares show which one takes the rounding correction.
    db.Insere(QStringLiteral("NFSAIDI"), {item(1, 1, 10), item(2, 2, 5.5), item(3, 1, 10)});

    Procedimento p(db.con(), QStringLiteral("PRATEIA_DESC_NFSAIDI"));
    p.DefineTexto(QStringLiteral("PCODEMPRESA"), QStringLiteral("01"));
    p.DefineTexto(QStringLiteral("PNUMNF"), QStringLiteral("000123"));
    p.DefineTexto(QStringLiteral("PSERIE"), QStringLiteral("1"));
    p.Executa();

    // 10 / 31 of each value gives 3,23 + 3,55 + 3,23 = 10,01: the extra cent comes off item 3, the last.
    EXPECT_EQ(db.Le(QStringLiteral("NFSAIDI"), {QStringLiteral("ITEM"), QStringLiteral("DESCONTOVLR")}),
              (TestDatabase::Lidas{{"1", "3,23"}, {"2", "3,55"}, {"3", "3,22"}}));
    // The shares must add up to the header's discount of 10. The sum is rounded to whole cents,
    // 1000, so that the binary remainder of a double cannot fail the comparison.
    sql::Consulta soma(db.con(), QStringLiteral("SELECT SUM(DESCONTOVLR) AS S FROM NFSAIDI"));
    soma.Abre();
    EXPECT_EQ(std::llround(soma.CampoPorNome(QStringLiteral("S")).Double() * 100), 1000);
}

} // namespace
