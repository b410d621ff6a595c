// Search grids on a till database: the product search with the shop's configuration,
// the rows read on demand, the customer search and the grid columns.
#include "data/sql/uDmFireBird.h"

#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "data/firebird/DataSetPesquisa.h"

#include "CadastroTeste.h"
#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/GeradorProdutos.h"

#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;
using Linha = TestDatabase::Linha;

// Runs the product and customer searches of the data module on a test database and compares the
// rows and columns of the models they return. A test inserts its records, replaces the
// ConfPesquisa row or sets parameters, searches, and turns the model into strings that compare in
// one step. The models are read lazily, and a new PesquisaProdutos call frees the model of the one
// before, so a result has to be copied or checked before the next search. The fixture also fixes
// the clock and lends the shared context a fiscal printer for the length of the test.
class DmPesquisasTest : public ::testing::Test {
protected:
    DmPesquisasTest()
    {
        // The members below are constructed before this body runs, so the clock is already fixed
        // and the database ready when the printer goes in. Ownership moves to the context, and the
        // closing record is attached first because the local pointer is empty after the move.
        auto impressora = std::make_unique<TZuvImp>();
        impressora->DefineEncerramento(std::make_unique<TEncerramento>());
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
    }
    // The body of the destructor runs before the members are destroyed, so the printer leaves the
    // context while the database still exists, and the next test does not inherit it.
    ~DmPesquisasTest() override { Contexto().InstalaImpressoraFiscal(nullptr); }

    void Configura(const QString& tabela, const QVariant& campos, const QString& somenteFilial = QString())
    {
        // Deletes the rows of every table name, not just the one passed, so a single configuration
        // row exists after each call and a second call in the same test replaces the first.
        m.banco.con().ExecutaDireto(QStringLiteral("delete from ConfPesquisa"));
        m.banco.Insere(QStringLiteral("ConfPesquisa"), {{{QStringLiteral("Tabela"), tabela},
                                                         {QStringLiteral("Campos"), campos},
                                                         {QStringLiteral("SomenteFilialAtiva"), somenteFilial}}});
    }
    // Column values of every row read so far, joined by "|".
    static QStringList Linhas(QAbstractItemModel* modelo, const QStringList& campos)
    {
        // The cast is unchecked: the model passed in must be a TDataSetPesquisa.
        auto* ds = static_cast<TDataSetPesquisa*>(modelo);
        QStringList r;
        // Counts what the model has read so far and never asks for more, so a result longer than a
        // page would be compared by its loaded rows alone. The tests using this helper insert just
        // a few records.
        for (int i = 0; i < ds->rowCount(); ++i) {
            QStringList l;
            // Columns are looked up by name, so their order in the grid does not matter to the
            // expected text.
            for (const QString& c : campos)
                l << ds->data(ds->index(i, ds->IndiceCampo(c))).toString();
            // A null value becomes empty text but keeps its separator: product 050001 without
            // stock gives "050001|".
            r << l.join(u'|');
        }
        return r;
    }
    // With a single column no separator appears, so the result is the plain list of codes.
    static QStringList Codigos(QAbstractItemModel* modelo) { return Linhas(modelo, {QStringLiteral("CODPROD")}); }

    // Declared before the database so that the clock is fixed while CadastroTeste is built and is
    // released after it is destroyed.
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    CadastroTeste m;
};

TEST_F(DmPesquisasTest, ModeloLePorPaginasEEhTrocadoNaChamadaSeguinte)
{
    // The two-page check below needs 130 to hold two whole pages, so a page size above 65 would
    // require more products here.
    gerador::GeraProdutos(m.banco.con(), 130);
    // QPointer turns null when the object it watches is deleted, which lets the test see the
    // release without touching freed memory.
    QPointer<TDataSetPesquisa> ds = static_cast<TDataSetPesquisa*>(m.dm.PesquisaProdutos(QString()));
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->rowCount(), TDataSetPesquisa::kPagina);
    EXPECT_TRUE(ds->canFetchMore({}));
    ds->fetchMore({});
    EXPECT_EQ(ds->rowCount(), 2 * TDataSetPesquisa::kPagina);
    // Reads whatever is left after the two pages, after which nothing more can be fetched.
    ds->BuscaTudo();
    EXPECT_EQ(ds->rowCount(), 130);
    EXPECT_FALSE(ds->canFetchMore({}));

    // The second search deletes the model of the first, so a caller must not keep using an old
    // pointer.
    auto* outro = static_cast<TDataSetPesquisa*>(m.dm.PesquisaProdutos(QStringLiteral("ARROZ")));
    EXPECT_TRUE(ds.isNull()) << "o modelo anterior foi liberado";
    ASSERT_GT(outro->rowCount(), 0);
    m.dm.DesconectaBancoLocal(); // an open cursor must not keep the attachment
    // Rows already read survive the disconnection, and the model then reports that there is
    // nothing more to fetch.
    EXPECT_GT(outro->rowCount(), 0);
    EXPECT_FALSE(outro->canFetchMore({}));
}

TEST_F(DmPesquisasTest, TextoDaPesquisaDeProdutos)
{
    // The descriptions hold a double quote, an apostrophe and a percent sign, characters that
    // could break or change the search if the text were handled carelessly.
    m.Produto(QStringLiteral("000001"), {{QStringLiteral("Descricao"), QStringLiteral("COPO \"GRANDE\"")}});
    m.Produto(QStringLiteral("000002"), {{QStringLiteral("Descricao"), QStringLiteral("D'AGUA 100% NATURAL")}});
    // Differs from 000002 by having "1000" where that one has "100%". It also has a null Ativo,
    // which counts as active: the empty search below lists it, while 000004, marked N, stays out.
    m.Produto(QStringLiteral("000003"), {{QStringLiteral("Descricao"), QStringLiteral("D'AGUA 1000 NATURAL")},
                                         {QStringLiteral("Ativo"), QVariant()}});
    m.Produto(QStringLiteral("000004"), {{QStringLiteral("Ativo"), QStringLiteral("N")}});
    // Codes starting with P or S are active here but are left out of the empty search.
    m.Produto(QStringLiteral("P00001"));
    m.Produto(QStringLiteral("S00001"));
    // The stored description holds 50 characters and the typed text 60. The match succeeds only
    // because the characters after the fiftieth are ignored.
    const QString longo = QStringLiteral("X").repeated(60);
    m.Produto(QStringLiteral("000005"), {{QStringLiteral("Descricao"), longo.left(50)}});
    // The codes are compared as a list, so their order counts as well as their presence.
    struct Caso {
        const char* nome;
        QString texto;
        QStringList codigos;
    };
    // In the percent case the sign acts as a wildcard: "D'AGUA 100%" also finds "D'AGUA 1000
    // NATURAL". Matched literally, it would return 000002 alone.
    const Caso casos[] = {
        {"vazio: todos os ativos, sem P nem S",
         QString(),
         {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("000005")}},
        {"aspas duplas", QStringLiteral("COPO \"G"), {QStringLiteral("000001")}},
        {"apostrofo", QStringLiteral("D'AGUA"), {QStringLiteral("000002"), QStringLiteral("000003")}},
        {"percentual", QStringLiteral("D'AGUA 100%"), {QStringLiteral("000002"), QStringLiteral("000003")}},
        {"60 caracteres pelos 50 primeiros", longo, {QStringLiteral("000005")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Codigos copies the values into strings at once, before the next turn of the loop frees
        // this model.
        EXPECT_EQ(Codigos(m.dm.PesquisaProdutos(c.texto)), c.codigos);
    }
    // Empties the list of recorded statements, so that the check below sees just what the next
    // search runs.
    m.Comandos();
    // A text made of character 255 still gives a usable model, with no rows, instead of a null
    // pointer.
    EXPECT_EQ(m.dm.PesquisaProdutos(QString(QChar(255)))->rowCount(), 0);
    EXPECT_TRUE(m.Comandos().isEmpty()) << "#255 não roda comando";
}

// The back office edits the configuration on its own attachment: the next search, whose
// configuration and rows are read in one transaction, follows it, while the model of the
// search before it keeps reading with the columns it was opened with.
TEST_F(DmPesquisasTest, ConfiguracaoMudadaPelaRetaguardaValeNaPesquisaSeguinte)
{
    gerador::GeraProdutos(m.banco.con(), 60);
    Configura(QStringLiteral("COMBOPRODUTO"), QStringLiteral("CODPROD#"));
    // Opened through PesquisaProdutosCodigo because PesquisaProdutos frees its own earlier model,
    // and this one must still be readable after the second search.
    auto* antes = static_cast<TDataSetPesquisa*>(m.dm.PesquisaProdutosCodigo(QString()));
    // A negative index means that the grid does not have the column.
    EXPECT_LT(antes->IndiceCampo(QStringLiteral("ESTOQUE")), 0);
    auto retaguarda = m.banco.OutraConexao();
    sql::Consulta muda(*retaguarda, QStringLiteral("update ConfPesquisa set Campos = 'CODPROD#ESTOQUE#' "
                                                   "where Tabela = 'COMBOPRODUTO'"));
    // One changed row proves that the second attachment found the row inserted by Configura.
    // Without this check, a missed update would look like a search that ignores the configuration.
    ASSERT_EQ(muda.Executa(), 1);
    auto* depois = static_cast<TDataSetPesquisa*>(m.dm.PesquisaProdutos(QString()));
    EXPECT_GE(depois->IndiceCampo(QStringLiteral("ESTOQUE")), 0);
    // Finishes reading the older model after the change. Its 60 rows arrive and ESTOQUE is still
    // absent.
    antes->BuscaTudo();
    EXPECT_EQ(antes->rowCount(), 60);
    EXPECT_LT(antes->IndiceCampo(QStringLiteral("ESTOQUE")), 0);
}

TEST_F(DmPesquisasTest, CadaConfiguracaoRodaComAsLinhasEsperadas)
{
    // The codes are chosen for company 05: 050001 starts with both of its digits, 500001 with its
    // last digit alone. The two branch cases below each select one of them, depending on
    // codempresaprod.
    for (const auto& [cod, desc] : {std::pair{"010001", "ARROZ"}, std::pair{"050001", "ARROZ INTEGRAL"},
                                    std::pair{"500001", "ARROZ PARBOILIZADO"}})
        m.Produto(QString::fromLatin1(cod), {{QStringLiteral("Descricao"), QString::fromLatin1(desc)},
                                             {QStringLiteral("AliqIcmsPdv"), 0.0},
                                             {QStringLiteral("CodTribut00"), QStringLiteral("040")}});
    // Gives tax code 040, carried by the three products, its own row. The default case expects
    // their Situacao to read Isento.
    m.banco.Insere(QStringLiteral("Cst"), {{{QStringLiteral("CodTribut"), QStringLiteral("040")},
                                            {QStringLiteral("IsentoOutras"), QStringLiteral("0")}}});
    // Always writes stock for product 010001; just the company, the grade and the quantity vary.
    auto estoque = [this](const char* empresa, const char* grade, double qtd) {
        m.banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QString::fromLatin1(empresa)},
                                                     {QStringLiteral("CodProd"), QStringLiteral("010001")},
                                                     {QStringLiteral("CodGrade"), QString::fromLatin1(grade)},
                                                     {QStringLiteral("Estoque"), qtd}}});
    };
    // Company 01 has two grades, 3 + 4 = 7, the expected sum. The 100 of company 02 would turn it
    // into 107 if companies were mixed. The same two grades explain why 010001 appears twice in
    // the case with all the tokens.
    estoque("01", "0000", 3);
    estoque("01", "0102", 4);
    estoque("02", "0000", 100);
    // Only 050001 has a price for company 01, so the case with prices by branch drops the other
    // two products.
    m.banco.Insere(QStringLiteral("PrecoFilial"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("CodProd"), QStringLiteral("050001")},
                                                    {QStringLiteral("Preco"), 7.5}}});
    // Each case holds the configuration, the three parameters that affect the search, the columns
    // to read back and the rows expected from them.
    struct Caso {
        const char* nome;
        QString empresa;
        QString campos;
        QString somente;
        QString codEmpresaProd;
        bool precoFilial;
        QStringList campoLinhas;
        QStringList linhas;
    };
    // PR is read back as a column of its own and is expected to be empty.
    const QString todos = QStringLiteral(
        "PR#CODEMPRESA#PRECOMEDIO#PRECOCUSTO#ESTMAXIMO#ESTMINIMO#DISPONIVEL#ESTOQUE#GRUPO#SUB_GRUPO#LOCALIZACAO#"
        "FABRICANTE#FORNECEDOR#PRINCIPALFORNEC#OBSERVACAO#CODGRADE#QUANTBLOQUEADA#QUANTIDADECOMPRADA#CODPROD#");
    const Caso casos[] = {
        {"padrao",
         QStringLiteral("01"),
         QString(),
         {},
         {},
         false,
         {QStringLiteral("CODPROD"), QStringLiteral("Situacao"), QStringLiteral("IAT")},
         {QStringLiteral("010001|Isento|"), QStringLiteral("050001|Isento|"), QStringLiteral("500001|Isento|")}},
        {"estoque somado da empresa",
         QStringLiteral("01"),
         QStringLiteral("CODPROD#DESCRICAO#ESTOQUE#"),
         {},
         {},
         false,
         {QStringLiteral("CODPROD"), QStringLiteral("ESTOQUE")},
         {QStringLiteral("010001|7"), QStringLiteral("050001|"), QStringLiteral("500001|")}},
        {"preco por filial",
         QStringLiteral("01"),
         QStringLiteral("CODPROD#PRECO#"),
         {},
         {},
         true,
         {QStringLiteral("CODPROD")},
         {QStringLiteral("050001")}},
        {"filial E",
         QStringLiteral("05"),
         QStringLiteral("CODPROD#"),
         QStringLiteral("S"),
         QStringLiteral("E"),
         false,
         {QStringLiteral("CODPROD")},
         {QStringLiteral("500001")}},
        {"filial pelos dois",
         QStringLiteral("05"),
         QStringLiteral("CODPROD#"),
         QStringLiteral("S"),
         QString(),
         false,
         {QStringLiteral("CODPROD")},
         {QStringLiteral("050001")}},
        {"todos os tokens",
         QStringLiteral("01"),
         todos,
         {},
         {},
         false,
         {QStringLiteral("CODPROD"), QStringLiteral("PR")},
         {QStringLiteral("010001|"), QStringLiteral("010001|"), QStringLiteral("050001|"), QStringLiteral("500001|")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The configuration is read by the search itself, so the row has to be in place before the
        // call. The three parameters are also set on every turn, so no case inherits a value from
        // the one before.
        Configura(QStringLiteral("COMBOPRODUTO"), c.campos, c.somente);
        m.params().ParaCad.codempresaprod = c.codEmpresaProd;
        m.params().ParaFat.PrecoPorFilial = c.precoFilial;
        m.params().LocalConfig.CODEMPRESA = c.empresa;
        EXPECT_EQ(Linhas(m.dm.PesquisaProdutos(QStringLiteral("ARROZ")), c.campoLinhas), c.linhas);
    }
    m.params().ParaFat.PrecoPorFilial = false;
    m.params().LocalConfig.CODEMPRESA = QStringLiteral("05");
    // Product 010001 now has stock in three companies, 109 in total. The search made as company 05
    // must show its own 2.
    estoque("05", "0000", 2);
    Configura(QStringLiteral("COMBOPRODUTO"), QStringLiteral("CODPROD#ESTOQUE#"));
    // value(0) gives an empty string when the list has no rows, so a search that finds nothing
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(Linhas(m.dm.PesquisaProdutos(QStringLiteral("ARROZ")), {QStringLiteral("ESTOQUE")}).value(0),
              QStringLiteral("2"))
        << "só a empresa do caixa";
}

TEST_F(DmPesquisasTest, IatLidoDoArquivo)
{
    // The first parameter of the select carries the IAT value. It is empty while the file does not
    // exist.
    EXPECT_EQ(m.dm.SelectProdutos(false).parametros[0].valor.toString(), QString());
    QFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"))); // the module's base folder
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(TextoIni1252(QStringLiteral("[LOCALCONFIG]\nTRUNCARRED=T")));
    // Closing flushes the buffered text to disk; without it the read below could find an empty
    // file.
    ini.close();
    // The value changes between two calls on the same data module, so it must be read again and
    // not remembered from the first one.
    EXPECT_EQ(m.dm.SelectProdutos(false).parametros[0].valor.toString(), QStringLiteral("T"));
}

TEST_F(DmPesquisasTest, ColunasDasGrades)
{
    // Renders each column as "field=title", so one comparison covers the order, the fields and the
    // titles.
    auto campos = [](const QList<TColunaGrade>& colunas) {
        QStringList r;
        for (const TColunaGrade& c : colunas)
            r << c.campo + u'=' + c.titulo;
        return r;
    };
    // No configuration has been written by this test yet, so these are the default columns.
    // Situacao is the one whose title differs from its field.
    EXPECT_EQ(campos(m.dm.MontaColunasPesqProduto()),
              (QStringList{QStringLiteral("CODPROD=CODPROD"), QStringLiteral("IPPT=IPPT"), QStringLiteral("IAT=IAT"),
                           QStringLiteral("Situacao=Situação Tributaria")}));
    EXPECT_EQ(campos(m.dm.MontaColunasPesqCliente()).size(), 6);
    // The blank token between the two separators produces no column, since DESCRICAO comes right
    // after CODEMPRESA. The comparison stops at two columns and so leaves open what follows them.
    Configura(QStringLiteral("COMBOPRODUTO"), QStringLiteral("CODEMPRESA# #DESCRICAO#resto"));
    EXPECT_EQ(campos(m.dm.MontaColunasPesqProduto()).mid(0, 2),
              (QStringList{QStringLiteral("CODEMPRESA=CODEMPRESA"), QStringLiteral("DESCRICAO=DESCRICAO")}));
}

TEST_F(DmPesquisasTest, PesquisaDeClientes)
{
    m.banco.Insere(QStringLiteral("Cidades"), {{{QStringLiteral("CodCidade"), QStringLiteral("1")},
                                                {QStringLiteral("Cidade"), QStringLiteral("LONDRINA")}}});
    // MARIA is inserted before MARCOS but expected after him, so rows returned in insertion order
    // would fail. JOSE has no city and is used further down.
    m.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000002")},
                                                {QStringLiteral("Nome"), QStringLiteral("MARIA")},
                                                {QStringLiteral("CodCidade"), QStringLiteral("1")}},
                                               {{QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                {QStringLiteral("Nome"), QStringLiteral("MARCOS")},
                                                {QStringLiteral("CodCidade"), QStringLiteral("1")}},
                                               {{QStringLiteral("CodCliente"), QStringLiteral("00000003")},
                                                {QStringLiteral("Nome"), QStringLiteral("JOSE")}}});
    const TColunaCliente nome = TColunaCliente::Nome();
    auto* ds = static_cast<TDataSetPesquisa*>(m.dm.PesquisaClientes(nome, QStringLiteral("MAR")));
    // These are the six default columns that ColunasDasGrades counts.
    EXPECT_EQ(ds->Campos(),
              (QStringList{QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                           QStringLiteral("NOMEFANTASIA"), QStringLiteral("FONE"), QStringLiteral("CGCCPF")}));
    EXPECT_EQ(Linhas(ds, {QStringLiteral("NOME"), QStringLiteral("CIDADE")}),
              (QStringList{QStringLiteral("MARCOS|LONDRINA"), QStringLiteral("MARIA|LONDRINA")}));

    // SENHA is in the configuration but never reaches the grid, while CODCLIENTE is added after
    // NOME although it was not asked for.
    Configura(QStringLiteral("CLIENTE"), QStringLiteral("NOME#SENHA#"));
    // With no city column configured, the select no longer mentions the city table.
    EXPECT_FALSE(m.dm.MontaSelectClientes().contains(QStringLiteral("CIDADES")));
    // A name of 60 characters, J and 59 times x, must give an empty result and not an error.
    ds = static_cast<TDataSetPesquisa*>(m.dm.PesquisaClientes(nome, QStringLiteral("J") + QString(59, u'x')));
    EXPECT_EQ(ds->Campos(), (QStringList{QStringLiteral("NOME"), QStringLiteral("CODCLIENTE")}));
    EXPECT_EQ(ds->rowCount(), 0);
    // JOSE is found although he has no city.
    EXPECT_EQ(Linhas(m.dm.PesquisaClientes(nome, QStringLiteral("JOSE")), {QStringLiteral("NOME")}),
              QStringList{QStringLiteral("JOSE")});
    // The column to search by is restricted too: SENHA yields no value, so it cannot be chosen.
    EXPECT_FALSE(TColunaCliente::De(QStringLiteral("SENHA")).has_value());
    // As in the product search, character 255 gives a model without rows.
    EXPECT_EQ(m.dm.PesquisaClientes(nome, QString(QChar(255)))->rowCount(), 0);
}

} // namespace
