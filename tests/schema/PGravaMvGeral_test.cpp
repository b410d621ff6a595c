/*
 * Calls the stored procedure PGRAVA_MVGERAL on a small seeded database and checks what it leaves
 * in the movement table MvGeral and the stock table CompProd. The tests post through one helper,
 * Grava, which turns a Chamada into the procedure's parameters; the table of cases runs a list of
 * such calls and compares both tables afterwards. Further tests reuse the same seeding for an
 * unknown product, for ids drawn by several connections and for the decimals that isql prints.
 * Order matters within a test, since an "E" call undoes a movement that an earlier "I" call wrote.
 */
#include "data/firebird/Procedimento.h"

#include "harness/Espera.h"
#include "harness/TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <set>

namespace {

using Lidas = TestDatabase::Lidas;

// What varies between two calls of the procedure. Operation "I" writes a movement and "E" takes an
// equal one back; with the default type "56" a movement lowers the stock, while "01" raises it.
struct Chamada {
    const char* operacao;
    const char* produto;
    double quantidade;
    const char* tipoMov = "56";
    const char* unidade = "UN";
    double preco = 10;
};

// The calls run in order on one database, and the two lists are the entire expected contents of
// their tables, so an unwanted extra row fails too. The name becomes part of the googletest name:
// it must be unique and hold only letters, digits and underscores.
struct Caso {
    const char* nome;
    std::vector<Chamada> chamadas;
    Lidas movimentos; // MvGeral: CodProd, CodGrade, Quantidade, PrecoVenda
    Lidas estoque;    // CompProd: CodProd, CodGrade, Estoque
};

// googletest finds this overload by argument type and uses it in failure output, where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

// 000001 in stock 10; 000100 is sold by the can and lowers 000777 (12 cans a pack, "D");
// 000200 is also sold in boxes of 12 ("M"); 000300 has no stock row yet.
class PGravaMvGeralTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        // A product with an empty CodProdBaixa and factor 0 lowers its own stock. Only 000100
        // points at another product.
        const auto produto = [](const char* cod, const char* baixa, double fator, const char* multDiv) {
            return TestDatabase::Linha{{QStringLiteral("CodProd"), QString::fromUtf8(cod)},
                                       {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                       {QStringLiteral("CodProdBaixa"), QString::fromUtf8(baixa)},
                                       {QStringLiteral("FatorConvBaixa"), fator},
                                       {QStringLiteral("multdivbaixa"), QString::fromUtf8(multDiv)}};
        };
        db.Insere(QStringLiteral("Produto"),
                  {produto("000001", "", 0, ""), produto("000100", "000777", 12, "D"), produto("000777", "", 0, ""),
                   produto("000200", "", 0, ""), produto("000300", "", 0, "")});
        // With "M" the factor multiplies the quantity and divides the price: 2 boxes at 24 are
        // stored as 24 units at 2.
        db.Insere(QStringLiteral("ProdUnid"), {{{QStringLiteral("CodProd"), QStringLiteral("000200")},
                                                {QStringLiteral("Unidade"), QStringLiteral("CX")},
                                                {QStringLiteral("FatorConversao"), 12.0},
                                                {QStringLiteral("MultDivide"), QStringLiteral("M")}}});
        // 000300 is left out on purpose, so that its entry case proves the procedure creates the
        // missing stock row.
        const auto estoque = [](const char* cod, double qtd) {
            return TestDatabase::Linha{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                       {QStringLiteral("CodProd"), QString::fromUtf8(cod)},
                                       {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                       {QStringLiteral("Estoque"), qtd}};
        };
        db.Insere(QStringLiteral("CompProd"),
                  {estoque("000001", 10), estoque("000100", 5), estoque("000777", 10), estoque("000200", 100)});
    }

    void Grava(const Chamada& c) { Grava(db.con(), c); }

    // Takes the connection as a parameter so that a test can post from a second attachment.
    // Company, grade, date, agent and document are the same in every call; an "E" therefore
    // differs from an earlier "I" only by what its Chamada changes.
    void Grava(sql::Conexao& con, const Chamada& c)
    {
        sql::Procedimento p(con, QStringLiteral("PGRAVA_MVGERAL"));
        const auto texto = [&p](const char* nome, const QString& v) { p.DefineTexto(QString::fromUtf8(nome), v); };
        texto("PCODEMPRESA", QStringLiteral("01"));
        texto("PCODPROD", QString::fromUtf8(c.produto));
        texto("PCODGRADE", QStringLiteral("0000"));
        p.DefineData(QStringLiteral("PDT_MOVIMENTO"), QDate(2024, 3, 1));
        texto("PTIPOAGENTE", QStringLiteral("C"));
        texto("PCODIGOAGENTE", QStringLiteral("00000000"));
        texto("PTIPOMOV", QString::fromUtf8(c.tipoMov));
        texto("PDOCUMENTO", QStringLiteral("01000123"));
        p.DefineDouble(QStringLiteral("PQUANTIDADE"), c.quantidade);
        p.DefineDouble(QStringLiteral("PPRECOCUSTO"), 0);
        p.DefineDouble(QStringLiteral("PPRECOVENDA"), c.preco);
        p.DefineDouble(QStringLiteral("PPRECOENTRADA"), 0);
        texto("PTURNO", QString());
        texto("PUNIDADESAIDA", QString::fromUtf8(c.unidade));
        // Both switches stay on for all calls. The box case depends on the first, and the can
        // case, where 000777 is lowered in place of 000100, on the second.
        texto("PCONVERTER_QUANT_PRECO", QStringLiteral("S"));
        texto("PBAIXAR_OUTRO_PRODUTO", QStringLiteral("S"));
        texto("POPERACAO", QString::fromUtf8(c.operacao));
        p.Executa();
    }

    // googletest builds a new fixture object for each test, so each one starts from the stock
    // seeded in SetUp.
    TestDatabase db;
};

TEST_P(PGravaMvGeralTest, MovimentosEEstoque)
{
    for (const Chamada& c : GetParam().chamadas)
        Grava(c);
    // Compares the whole table, not just the product posted, so a movement recorded under the
    // wrong product shows up.
    EXPECT_EQ(db.Le(QStringLiteral("MvGeral"), {QStringLiteral("CodProd"), QStringLiteral("CodGrade"),
                                                QStringLiteral("Quantidade"), QStringLiteral("PrecoVenda")}),
              GetParam().movimentos);
    EXPECT_EQ(db.Le(QStringLiteral("CompProd"),
                    {QStringLiteral("CodProd"), QStringLiteral("CodGrade"), QStringLiteral("Estoque")}),
              GetParam().estoque);
}

// Must agree with the quantities SetUp inserts; the cases whose calls cancel out or do nothing
// expect exactly this.
const Lidas kEstoqueInicial = {
    {"000001", "0000", "10"}, {"000100", "0000", "5"}, {"000200", "0000", "100"}, {"000777", "0000", "10"}};

// In the can case, 24 cans at 2 become 24 / 12 = 2 packs at 2 x 12 = 24, written under 000777,
// whose stock goes from 10 to 8 while 000100 keeps its 5. An "E" removes one matching movement at
// a time: after two equal sales of 3, one reversal leaves one row and a stock of 7. A reversal of
// 2 does not match a sale of 3, so it changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, PGravaMvGeralTest,
    ::testing::Values(
        Caso{"venda_e_estorno_restauram", {{"I", "000001", 3}, {"E", "000001", 3}}, {}, kEstoqueInicial},
        Caso{"venda_baixa_o_estoque",
             {{"I", "000001", 3}},
             {{"000001", "0000", "3", "10"}},
             {{"000001", "0000", "7"}, {"000100", "0000", "5"}, {"000200", "0000", "100"}, {"000777", "0000", "10"}}},
        Caso{"dois_iguais_e_um_estorno_deixam_um",
             {{"I", "000001", 3}, {"I", "000001", 3}, {"E", "000001", 3}},
             {{"000001", "0000", "3", "10"}},
             {{"000001", "0000", "7"}, {"000100", "0000", "5"}, {"000200", "0000", "100"}, {"000777", "0000", "10"}}},
        Caso{"estorno_sem_movimento_nada_faz", {{"E", "000001", 3}}, {}, kEstoqueInicial},
        Caso{"estorno_de_outra_quantidade_nada_faz",
             {{"I", "000001", 3}, {"E", "000001", 2}},
             {{"000001", "0000", "3", "10"}},
             {{"000001", "0000", "7"}, {"000100", "0000", "5"}, {"000200", "0000", "100"}, {"000777", "0000", "10"}}},
        Caso{"produto_de_baixa_24_por_12_divide",
             {{"I", "000100", 24, "56", "UN", 2}},
             {{"000777", "0000", "2", "24"}},
             {{"000001", "0000", "10"}, {"000100", "0000", "5"}, {"000200", "0000", "100"}, {"000777", "0000", "8"}}},
        Caso{"unidade_de_venda_converte_quantidade_e_preco",
             {{"I", "000200", 2, "56", "CX", 24}},
             {{"000200", "0000", "24", "2"}},
             {{"000001", "0000", "10"}, {"000100", "0000", "5"}, {"000200", "0000", "76"}, {"000777", "0000", "10"}}},
        Caso{"entrada_sobe_e_cria_a_linha_de_estoque",
             {{"I", "000300", 4, "01"}},
             {{"000300", "0000", "4", "10"}},
             {{"000001", "0000", "10"},
              {"000100", "0000", "5"},
              {"000200", "0000", "100"},
              {"000300", "0000", "4"},
              {"000777", "0000", "10"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Inherits the seeding and Grava, but its tests use TEST_F and have no parameter, so GetParam()
// must not be called in them. The same holds for the fixtures below.
class PGravaMvGeralErroTest : public PGravaMvGeralTest {};

TEST_F(PGravaMvGeralErroTest, ProdutoDesconhecidoLevantaComOCodigoENadaGrava)
{
    // The reversal must refuse an unknown product as well, unlike a reversal of a known product
    // without a movement, which passes silently.
    for (const char* operacao : {"I", "E"}) {
        try {
            Grava({operacao, "999999", 1});
            ADD_FAILURE() << operacao << ": no failure";
        } catch (const sql::ErroBanco& e) {
            // Looks for the sentence inside the message, so text the database adds around it does
            // not matter.
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Produto 999999 não cadastrado.")))
                << operacao << ": " << e.mensagem().toStdString();
        }
    }
    EXPECT_TRUE(db.Le(QStringLiteral("MvGeral"), {QStringLiteral("CodProd")}).empty());
}

// Movement ids are taken from the generator in blocks kept per attachment: two attachments
// posting in turn past a block's end, and one opened after them, never share an id.
class PGravaMvGeralIdTest : public PGravaMvGeralTest {};

TEST_F(PGravaMvGeralIdTest, ConexoesAlternadasNuncaRepetemOId)
{
    auto outra = db.OutraConexao();
    // 25 rounds of two postings plus the single one after the loop make the 51 movements expected
    // below.
    for (int i = 0; i < 25; ++i) {
        Grava({"I", "000001", 1});
        Grava(*outra, {"I", "000001", 1});
    }
    // The second attachment ends before the third opens, so the last posting comes from a
    // connection that has no block of ids yet.
    outra.reset();
    Grava(*db.OutraConexao(), {"I", "000001", 1});
    const Lidas ids = db.Le(QStringLiteral("MvGeral"), {QStringLiteral("IdMvGeral")});
    EXPECT_EQ(ids.size(), 51u);
    // The set drops repeated ids, so it keeps 51 elements only if all of them differ.
    EXPECT_EQ(std::set<std::vector<std::string>>(ids.begin(), ids.end()).size(), 51u);
    // 10 in stock less 51 sales of one unit gives -41: the procedure lets stock go below zero.
    EXPECT_EQ(db.Le(QStringLiteral("CompProd"), {QStringLiteral("CodProd"), QStringLiteral("Estoque")}).front(),
              (std::vector<std::string>{"000001", "-41"}));
}

// The back office reads stock through its own client, as isql does: a column shows by its
// declared scale, and a bare double column showed 97.90000000000001 after these three sales.
class PGravaMvGeralIsqlTest : public PGravaMvGeralTest {};

TEST_F(PGravaMvGeralIsqlTest, VendasDeDecimoEInteirosLidasPeloIsqlComTresCasas)
{
    // A machine without the tool on its path fails this test rather than skipping it.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is not installed";
    // 10 + 90 = 100, and the sales of 0.1, 1 and 1 then leave 97.9, a value that binary doubles
    // cannot hold exactly.
    Grava({"I", "000001", 90, "01"}); // an entry brings the stock to 100
    for (double vendida : {0.1, 1.0, 1.0})
        Grava({"I", "000001", vendida});
    // The test's own connection is closed before isql opens the same database by its path.
    db.Fecha();

    QProcess leitor;
    leitor.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db.Caminho()});
    ASSERT_TRUE(leitor.waitForStarted(kLimiteEsperaMs));
    // Without headings the output is only numbers, which the split on white space below relies on.
    // Ordering by id puts the entry of 90 ahead of the three sales.
    leitor.write("set heading off;\n"
                 "select Estoque from CompProd where CodProd = '000001';\n"
                 "select Quantidade from MvGeral where CodProd = '000001' order by IdMvGeral;\n");
    // End of input is what makes isql finish; with the channel left open the wait below would run
    // to its limit.
    leitor.closeWriteChannel();
    ASSERT_TRUE(leitor.waitForFinished(kLimiteEsperaMs)) << "isql did not end";
    const QString erro = QString::fromLocal8Bit(leitor.readAllStandardError());
    EXPECT_EQ(leitor.exitCode(), 0) << erro.toStdString();
    const QStringList lido = QString::fromLocal8Bit(leitor.readAllStandardOutput())
                                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(lido, (QStringList{QStringLiteral("97.900"), QStringLiteral("90.000"), QStringLiteral("0.100"),
                                 QStringLiteral("1.000"), QStringLiteral("1.000")}))
        << erro.toStdString();
}

} // namespace
