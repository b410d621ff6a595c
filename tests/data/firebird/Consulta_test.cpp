/*
 * Runs statements on a real database to pin down how named parameters are bound, how columns are
 * read back as Qt values and which uses raise ErroBanco. The fixture gives each of its tests a new
 * database with a TIPOS table; a test typically writes through one Consulta and reads the row back
 * by key through another. Bound values stay with a statement after it runs, so it can run again
 * with only some of them changed. The last test stands outside the fixture because it damages its
 * own database file.
 */
#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

using sql::Consulta;
using sql::ErroBanco;

class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // V sets the length limit at 40, C is padded by the engine, N rounds to two decimals, and
        // NV is there to be left null or to take a second copy of a value. All but ID accept null,
        // so a test may insert just the columns it needs.
        banco.Ddl(QStringLiteral("CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(40), C CHAR(10), "
                                 "D DATE, TS TIMESTAMP, DB DOUBLE PRECISION, N NUMERIC(9,2), "
                                 "BT BLOB SUB_TYPE 1, BB BLOB SUB_TYPE 0, NV VARCHAR(20))"));
    }

    // Reads back the row of id; the statement stays for its fields.
    std::unique_ptr<Consulta> Le(int id)
    {
        // Written as :id and bound as ID, since parameter names ignore case.
        auto q = std::make_unique<Consulta>(banco.con(), QStringLiteral("select * from TIPOS where ID = :id"));
        q->DefineInteiro(QStringLiteral("ID"), id);
        q->Abre();
        // ASSERT_EQ cannot be used in a function that returns a value, so a missing row is
        // reported here and the caller still goes on.
        EXPECT_EQ(q->NumLinhas(), 1);
        return q;
    }

    sql::teste::BancoTeste banco;
};

TEST_F(ConsultaTest, IdaEVoltaDeCadaTipo)
{
    // Each of these six characters exists in code page 1252, where they take six bytes; in UTF-8
    // they would take ten, as ç and ã need two each and € three.
    const QString acao = QStringLiteral("Ação €");
    const QDateTime quando(QDate(2024, 2, 29), QTime(13, 45, 7));
    // The length is given because the data starts with a zero byte: without it the array would end
    // there and be empty. The bytes FF and 80 would also show any text conversion of the blob.
    const QByteArray binario("\x00\x01\xff\x80zz", 6);
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, V, C, D, TS, DB, N, BT, BB, NV) "
                                             "values (:Id, :V, :C, :D, :Ts, :Db, :N, :Bt, :Bb, :Nv)"));
    ins.DefineInteiro(QStringLiteral("id"), 1);
    ins.DefineTexto(QStringLiteral("V"), acao);
    ins.DefineTexto(QStringLiteral("C"), QStringLiteral("ab"));
    ins.DefineDataHora(QStringLiteral("D"), quando);
    ins.DefineDataHora(QStringLiteral("TS"), quando);
    ins.DefineDouble(QStringLiteral("DB"), 1234.5678);
    // NUMERIC(9,2) keeps 12.345 as 1235 hundredths, which reads back as 12.35.
    ins.DefineDouble(QStringLiteral("N"), 12.345);
    ins.DefineBlobTexto(QStringLiteral("BT"), acao);
    ins.DefineBlobBinario(QStringLiteral("BB"), binario);
    ins.DefineNulo(QStringLiteral("NV"));
    // Executa returns the number of rows affected.
    EXPECT_EQ(ins.Executa(), 1);

    auto q = Le(1);
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("v")).Texto(), acao);
    // CHAR(10) stores "ab" followed by eight blanks; Texto gives it back without them.
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("C")).Texto(), QStringLiteral("ab"));
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("D")).DataHora(), quando) << "a dialect-1 DATE keeps its time";
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("D")).Data(), quando.date());
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("TS")).DataHora(), quando);
    EXPECT_DOUBLE_EQ(q->CampoPorNome(QStringLiteral("DB")).Double(), 1234.5678);
    EXPECT_DOUBLE_EQ(q->CampoPorNome(QStringLiteral("N")).Double(), 12.35) << "rounded to the declared scale";
    // As text, a number carries the Brazilian decimal comma.
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("N")).Texto(), QStringLiteral("12,35"));
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("BT")).Texto(), acao);
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("BB")).Bytes(), binario);
    // A null reads as empty text, zero or an invalid date without throwing, so only Nulo can tell
    // it from a stored zero or empty text.
    const sql::Campo nulo = q->CampoPorNome(QStringLiteral("NV"));
    EXPECT_TRUE(nulo.Nulo());
    EXPECT_EQ(nulo.Texto(), QString());
    EXPECT_EQ(nulo.Double(), 0);
    EXPECT_EQ(nulo.Inteiro(), 0);
    EXPECT_FALSE(nulo.Data().isValid());

    // The bytes on disk are code page 1252, not UTF-8.
    Consulta tam(banco.con(), QStringLiteral("select OCTET_LENGTH(V) as BYTES from TIPOS where ID = 1"));
    tam.Abre();
    EXPECT_EQ(tam.CampoPorNome(QStringLiteral("BYTES")).Inteiro(), 6);
}

TEST_F(ConsultaTest, CaractereForaDo1252ERecusado)
{
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, V) values (1, :V)"));
    try {
        // The refusal comes while binding, before anything is executed, and the message names both
        // the parameter and the character. The ç in the same text is not the cause, as 1252 has
        // it.
        ins.DefineTexto(QStringLiteral("V"), QStringLiteral("preço ≠ custo"));
        FAIL() << "a character 1252 lacks went through";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Parâmetro V: "))) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("≠"))) << e.mensagem().toStdString();
    }
}

TEST_F(ConsultaTest, TextoConvertidoParaOTipoDeclarado)
{
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, D, N) values (:ID, :D, :N)"));
    ins.DefineTexto(QStringLiteral("ID"), QStringLiteral("7"));
    // With dots the day comes first, so this is 5 March and not 3 May.
    ins.DefineTexto(QStringLiteral("D"), QStringLiteral("05.03.2023"));
    ins.DefineInteiro(QStringLiteral("N"), 3);
    ins.Executa();
    auto q = Le(7);
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("D")).Data(), QDate(2023, 3, 5));
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("N")).Double(), 3.0);
}

// The kept statement runs again with values of other types, lengths and nulls: each
// execution's message fits its own values, whatever the one before it carried.
TEST_F(ConsultaTest, MesmoComandoComValoresDeOutrosTiposETamanhos)
{
    const QString longo = QString(40, QLatin1Char('x'));
    // The order matters: a short text is followed by one of 40 characters, the full width of V,
    // then by a null and short ones again, while N changes type from row to row. In lidoN, -1 can
    // stand for null because no case stores a negative number.
    const struct {
        int id;
        QVariant v;   // text, or null
        QVariant n;   // double, integer, text or null
        double lidoN; // -1: null
    } casos[] = {
        {1, QStringLiteral("ab"), 1.5, 1.5},
        {2, longo, qlonglong(2), 2},
        {3, QVariant(), QStringLiteral("3.25"), 3.25},
        {4, QStringLiteral("c"), QVariant(), -1},
        {5, QStringLiteral("ab"), 7.0, 7},
    };
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, V, N, BT) values (:ID, :V, :N, :BT)"));
    for (const auto& c : casos) {
        ins.DefineInteiro(QStringLiteral("ID"), c.id);
        if (c.v.isNull())
            ins.DefineNulo(QStringLiteral("V"));
        else
            ins.DefineTexto(QStringLiteral("V"), c.v.toString());
        // The type held by the QVariant picks the Define call. That is why the table writes
        // qlonglong(2): a plain int has another type id and would fall through to the text branch.
        if (c.n.isNull())
            ins.DefineNulo(QStringLiteral("N"));
        else if (c.n.typeId() == QMetaType::Double)
            ins.DefineDouble(QStringLiteral("N"), c.n.toDouble());
        else if (c.n.typeId() == QMetaType::LongLong)
            ins.DefineInteiro(QStringLiteral("N"), c.n.toLongLong());
        else
            ins.DefineTexto(QStringLiteral("N"), c.n.toString());
        // The blob grows with the row, from 1000 characters for ID 1 to 5000 for ID 5, so a length
        // left over from another execution would show in the size check.
        ins.DefineBlobTexto(QStringLiteral("BT"), QString(c.id * 1000, QLatin1Char('b')));
        ins.Executa();
    }
    for (const auto& c : casos) {
        auto q = Le(c.id);
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("V")).Nulo(), c.v.isNull()) << c.id;
        // For the null row toString gives an empty string, which is also what Texto returns for a
        // null field.
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("V")).Texto(), c.v.toString()) << c.id;
        const sql::Campo n = q->CampoPorNome(QStringLiteral("N"));
        EXPECT_EQ(n.Nulo(), c.lidoN < 0) << c.id;
        if (c.lidoN >= 0) {
            EXPECT_DOUBLE_EQ(n.Double(), c.lidoN) << c.id;
        }
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("BT")).Texto().size(), c.id * 1000) << c.id;
    }
    // a text too long for its column is refused after shorter ones went through
    ins.DefineInteiro(QStringLiteral("ID"), 6);
    // Makes 41 characters for a VARCHAR(40): the statement must fail and not cut the text.
    ins.DefineTexto(QStringLiteral("V"), longo + QLatin1Char('y'));
    EXPECT_THROW(ins.Executa(), ErroBanco);
}

TEST_F(ConsultaTest, SoAPrimeiraLinhaOuTodas)
{
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID) values (:ID)"));
    // Inserted out of order, so that getting 1 first proves the order by was applied and not the
    // order of insertion.
    for (int id : {3, 1, 2}) {
        ins.DefineInteiro(QStringLiteral("ID"), id);
        ins.Executa();
    }
    Consulta q(banco.con(), QStringLiteral("select ID from TIPOS order by ID"));
    q.AbrePrimeira();
    ASSERT_EQ(q.NumLinhas(), 1);
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("ID")).Inteiro(), 1);
    // The same statement opened in full gives all three rows: the limit of AbrePrimeira does not
    // stick to it.
    q.Abre();
    EXPECT_EQ(q.NumLinhas(), 3);
    Consulta nenhuma(banco.con(), QStringLiteral("select ID from TIPOS where ID > 3"));
    // No matching row is not an error; the statement simply opens at its end.
    nenhuma.AbrePrimeira();
    EXPECT_TRUE(nenhuma.Eof());
}

TEST_F(ConsultaTest, TextoLidoComoNumeroBrasileiro)
{
    // Only the comma is accepted as decimal mark, and a dot is refused even as a thousands mark.
    // This rule is for reading text columns; binding the text "3.25" to a NUMERIC parameter works,
    // as the test with other types and lengths shows. Where valido is false, valor is not looked
    // at.
    struct Caso {
        const char* nome;
        const char* texto;
        double valor;
        bool valido;
    } casos[] = {
        {"virgula decimal", "12,5", 12.5, true},
        {"negativo", "-3", -3, true},
        {"espacos", " 7 ", 7, true},
        {"ponto decimal", "12.5", 0, false},
        {"milhar", "1.234,5", 0, false},
        {"vazio", "", 0, false},
        {"letras", "abc", 0, false},
    };
    for (const Caso& c : casos) {
        // The cast gives the parameter a type; the engine cannot work one out for a bare parameter
        // in a select list.
        Consulta q(banco.con(), QStringLiteral("select cast(:T as varchar(20)) as T from RDB$DATABASE"));
        q.DefineTexto(QStringLiteral("T"), QString::fromUtf8(c.texto));
        q.Abre();
        const sql::Campo campo = q.CampoPorNome(QStringLiteral("T"));
        if (c.valido)
            EXPECT_DOUBLE_EQ(campo.Double(), c.valor) << c.nome;
        else
            EXPECT_THROW(campo.Double(), ErroBanco) << c.nome;
    }
    // The same amount behaves differently by column type: the text '12,5' is refused as an
    // integer, while the number 12.5 is rounded to 13.
    Consulta q(banco.con(), QStringLiteral("select '12,5' as T, '12' as I, 12.5 as N from RDB$DATABASE"));
    q.Abre();
    EXPECT_THROW(q.CampoPorNome(QStringLiteral("T")).Inteiro(), ErroBanco) << "a text integer must be whole";
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("I")).Inteiro(), 12);
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("N")).Inteiro(), 13) << "a number column rounds half away from zero";
}

TEST_F(ConsultaTest, ParametrosRepetidosDesconhecidosESemValor)
{
    // :Txt and :txt are one parameter, so a single value fills both V and NV.
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, V, NV) values (:Id, :Txt, :txt)"));
    EXPECT_THROW(ins.DefineTexto(QStringLiteral("Outro"), QStringLiteral("x")), ErroBanco);
    ins.DefineInteiro(QStringLiteral("ID"), 2);
    try {
        // ID is bound but TXT is not, so the run is refused, with the missing name given in upper
        // case. The failed run leaves the statement usable and ID still bound: the later Executa
        // only needs TXT.
        ins.Executa();
        FAIL() << "ran with an unbound parameter";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Parâmetro sem valor: TXT"));
    }
    ins.DefineTexto(QStringLiteral("TXT"), QStringLiteral("primeiro"));
    ins.DefineTexto(QStringLiteral("Txt"), QStringLiteral("último")); // the last value set wins
    ins.Executa();
    auto q = Le(2);
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("V")).Texto(), QStringLiteral("último"));
    EXPECT_EQ(q->CampoPorNome(QStringLiteral("NV")).Texto(), QStringLiteral("último"));
}

TEST_F(ConsultaTest, CamposPorNomeSemCaixaEPorPosicao)
{
    Consulta q(banco.con(), QStringLiteral("select 1 as Um, 'x' as Dois from RDB$DATABASE"));
    // Asking for a column before the statement runs answers false, while reading one throws.
    EXPECT_FALSE(q.temCampo(QStringLiteral("UM"))) << "no columns before the statement runs";
    EXPECT_THROW(q.CampoNaPosicao(0), ErroBanco);
    q.Abre();
    EXPECT_TRUE(q.temCampo(QStringLiteral("um")));
    EXPECT_FALSE(q.temCampo(QStringLiteral("TRES")));
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("uM")).Inteiro(), 1);
    EXPECT_EQ(q.CampoNaPosicao(1).Texto(), QStringLiteral("x"));
    EXPECT_THROW(q.CampoPorNome(QStringLiteral("TRES")), ErroBanco);
    // With two columns the valid positions are 0 and 1, so these are the nearest ones outside on
    // each side.
    for (const int posicao : {-1, 2})
        EXPECT_THROW(q.CampoNaPosicao(posicao), ErroBanco) << posicao;
    // Steps past the only row. From then on fields throw instead of repeating the values of the
    // last row.
    q.Proximo();
    EXPECT_TRUE(q.Eof());
    EXPECT_THROW(q.CampoPorNome(QStringLiteral("UM")), ErroBanco);
    EXPECT_THROW(q.CampoNaPosicao(0), ErroBanco);
}

TEST_F(ConsultaTest, ErroTrazTextoDoBancoSqlECategoria)
{
    Consulta ins(banco.con(), QStringLiteral("insert into TIPOS (ID, V) values (:ID, :SENHA)"));
    ins.DefineInteiro(QStringLiteral("ID"), 1);
    // Bound as a secret, the value must stay out of detalhe, while the ordinary parameter is still
    // shown there as ID=1.
    ins.DefineSegredo(QStringLiteral("SENHA"), QStringLiteral("segredo123"));
    ins.Executa();
    try {
        // Runs again with the same bound values, so the second insert of ID 1 breaks the primary
        // key.
        ins.Executa();
        FAIL() << "duplicate key accepted";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.chaveDuplicada());
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
        EXPECT_NE(e.codigo(), 0);
        EXPECT_EQ(e.sql(), ins.Sql());
        EXPECT_TRUE(e.detalhe().contains(QStringLiteral("ID=1")));
        EXPECT_FALSE(e.detalhe().contains(QStringLiteral("segredo123")));
    }
}

TEST_F(ConsultaTest, LeituraForaDeUnidadeNaoEscreveESelectQueGravaRodaDeNovo)
{
    // The row of MON$TRANSACTIONS for CURRENT_TRANSACTION describes the very transaction that runs
    // this select.
    Consulta modo(banco.con(), QStringLiteral("select MON$READ_ONLY as RO from MON$TRANSACTIONS "
                                              "where MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    modo.Abre();
    EXPECT_EQ(modo.CampoPorNome(QStringLiteral("RO")).Inteiro(), 1) << "a read commits without writing";
    // A selectable procedure that inserts: to the caller it looks like a plain read, but it cannot
    // complete in a read-only transaction.
    banco.Ddl(QStringLiteral("CREATE PROCEDURE GRAVA_E_DEVOLVE RETURNS (ID INTEGER) AS BEGIN "
                             "INSERT INTO TIPOS (ID) VALUES (7); ID = 7; SUSPEND; END"));
    Consulta grava(banco.con(), QStringLiteral("select ID from GRAVA_E_DEVOLVE"));
    grava.Abre();
    EXPECT_EQ(grava.CampoPorNome(QStringLiteral("ID")).Inteiro(), 7);
    // The check is inside Le, which expects exactly one row: the insert made by the select must
    // have lasted beyond it.
    Le(7);
}

// A statement built while its text is kept by the connection neither holds the kept one
// against DDL nor runs it after the DDL let it go, even while another still reads it.
TEST_F(ConsultaTest, ComandoMontadoAntesDoDdlPreparaDeNovo)
{
    const QString todas = QStringLiteral("select * from TIPOS");
    const QString gerador = QStringLiteral("select gen_id(G_CONSULTA, 1) as V from RDB$DATABASE");
    banco.Ddl(QStringLiteral("CREATE GENERATOR G_CONSULTA"));
    // Stays open across the DDL below, so the old form of this text is still in use when colunas,
    // with the same text, is opened.
    Consulta lida(banco.con(), todas);
    lida.Abre();
    {
        // The inner block ends the statement's life, leaving its text kept by the connection when
        // proximo is built from it.
        Consulta q(banco.con(), gerador);
        q.Abre();
    }
    Consulta colunas(banco.con(), todas);
    Consulta proximo(banco.con(), gerador);
    banco.Ddl(QStringLiteral("ALTER TABLE TIPOS ADD EXTRA INTEGER"));
    // A prepared statement still holding the generator would make the engine refuse the drop as an
    // object in use, so the kept one and proximo must both have let go by now.
    EXPECT_NO_THROW(banco.Ddl(QStringLiteral("DROP GENERATOR G_CONSULTA")));
    // Only a new preparation can list EXTRA: the earlier one of select * knows just the ten
    // columns of the original table.
    colunas.Abre();
    EXPECT_TRUE(colunas.Campos().contains(QStringLiteral("EXTRA")));
    // The generator no longer exists, so preparing again has to fail. Success here would mean the
    // old prepared form had been run.
    EXPECT_THROW(proximo.Abre(), ErroBanco);
}

} // namespace

// Pages found damaged while the till works (not only when it attaches) are named as a damaged
// file that needs repair, with the engine's own text on the next line for support.
TEST(ConsultaDanificada, PaginaDanificadaNomeiaOArquivo)
{
    sql::teste::BancoTeste banco;
    banco.Ddl(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL, V VARCHAR(200))"));
    Consulta ins(banco.con(), QStringLiteral("insert into ITENS (ID, V) values (:ID, :V)"));
    banco.con().IniciaTransacao();
    for (int i = 0; i < 3000; ++i) {
        ins.DefineInteiro(QStringLiteral("ID"), i);
        ins.DefineTexto(QStringLiteral("V"), QString(200, QLatin1Char('a' + i % 26)));
        ins.Executa();
    }
    // The rows must be committed before the connection closes, or they would be undone and the
    // table left empty.
    banco.con().ConfirmaTransacao();
    banco.con().Desconecta(); // the engine's page cache goes with the last attachment

    // Attached before the damage, so that attaching succeeds and the fault is only met when the
    // table is read.
    auto outra = banco.OutraConexao();
    // The table's pages were the last ones allocated: damage the second half of the file.
    QFile f(banco.caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Step and write are both 4096 bytes, so the damage has no gaps. The first half is left alone,
    // as the file starts with the header page that the engine needs.
    for (qint64 pos = f.size() / 2; pos < f.size(); pos += 4096) {
        f.seek(pos);
        f.write(QByteArray(4096, 'x'));
    }
    f.close();
    try {
        // Summing the length of V forces the engine to read every row, and so to reach the damaged
        // pages.
        Consulta q(*outra, QStringLiteral("select sum(char_length(V)) from ITENS"));
        q.Abre();
        FAIL() << "a damaged table was read";
    } catch (const ErroBanco& e) {
        const QString esperado =
            QStringLiteral("O arquivo do banco de dados %1 está danificado e precisa ser reparado.\r")
                .arg(banco.caminho());
        EXPECT_TRUE(e.mensagem().startsWith(esperado)) << e.what();
        // The message has to be longer than the expected opening, which already ends in the line
        // break, so some engine text must come after it.
        EXPECT_GT(e.mensagem().size(), esperado.size()) << "the engine's text follows";
    }
}
