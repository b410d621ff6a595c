// The upload of a till's offline work into the server database, on the private server.
#include "IntegracaoTeste.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using namespace integracao::teste;

// One server database for the suite: made from the schema once, emptied after each test.
class IntegracaoTest : public ::testing::Test {
protected:
    // With no server available the pointer stays null, and the rest of the fixture has to allow
    // for that.
    static void SetUpTestSuite()
    {
        if (!sql::teste::FaltaServidor().isEmpty())
            return;
        servidor = new TestDatabase(sql::teste::ParametrosServidor());
        // The default exists on the server's side alone, so '0009' in an uploaded row shows that
        // the server filled a column the till left empty.
        servidor->con().ExecutaDireto("ALTER TABLE VENDPDV ALTER COLUMN MAQUINA SET DEFAULT '0009'");
        // The exception must exist before the trigger that names it can be created.
        servidor->con().ExecutaDireto("CREATE EXCEPTION E_RECUSA 'Venda recusada pelo servidor.'");
        // Refuses one coupon number, so a test chooses the failure by its data and the tests that
        // use 000101 are not affected.
        servidor->con().ExecutaDireto("CREATE TRIGGER RECUSA_VENDPDV FOR VENDPDV BEFORE INSERT AS BEGIN "
                                      "IF (NEW.CUPOM = '999999') THEN EXCEPTION E_RECUSA; END");
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    // The tests use servidor without checking it, so this requirement has to come before anything
    // else in them.
    void SetUp() override { VORPANE_EXIGE_SERVIDOR(); }
    void TearDown() override
    {
        // Google Test runs TearDown even when SetUp skipped the test, and then there may be no
        // server database to empty.
        if (!servidor)
            return;
        // The lists come from the class under test, so a table added to the upload is emptied here
        // too. The three named tables are ones the tests fill besides those. Generators are not
        // reset: a test that expects a certain number must set it first.
        for (const QString& t : TDmIntegracao::TabelasMovimento() + TDmIntegracao::TabelasFechamento()
                                    + QStringList{"CLIENTE", "PRODUTO", "COMPPROD"})
            servidor->con().ExecutaDireto("DELETE FROM " + t);
    }

    // Each call makes a new TDmIntegracao, so a second upload in a test depends on what the
    // databases hold and not on state left in the object.
    bool Atualiza(TestDatabase& banco)
    {
        TDmIntegracao dm(Ligacoes(banco, *servidor));
        return dm.AtualizaServidor(true);
    }
    bool Atualiza() { return Atualiza(local); }

    // Google Test builds a new fixture object for each test, so the till's database starts fresh,
    // while the static server database is shared and relies on TearDown.
    TestDatabase local;
    static TestDatabase* servidor;
};

TestDatabase* IntegracaoTest::servidor = nullptr;

// Seeds both sides, some rows with equal keys, uploads once, and then checks two things: that the
// rows moved, table by table, and that the columns the server decides or replaces hold the right
// values.
TEST_F(IntegracaoTest, CopiaCadaTabelaAoServidorEApagaLocal)
{
    DiaOffline(local);
    EstoqueServidor(*servidor, 10);
    // what the server had already: the day's summaries and Z reading, sent again by the till
    servidor->Insere(
        "SINTEGRA60A",
        {{{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"DATAEMISSAO", kDia}, {"ALIQICM", "1800"}, {"VALORTOTAL", 1.0}}});
    servidor->Insere("REDUCAOZ_I", {{{"NUMSERIE", "S1"}, {"DATAREDUCAO", kDia}, {"ICMS", "T18"}, {"VALORICMS", 1.0}}});
    local.Insere(
        "SINTEGRA60A",
        {{{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"DATAEMISSAO", kDia}, {"ALIQICM", "1800"}, {"VALORTOTAL", 30.0}},
         {{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"DATAEMISSAO", kDia}, {"ALIQICM", "0700"}, {"VALORTOTAL", 7.0}}});
    local.Insere("REDUCAOZ_I", {{{"NUMSERIE", "S1"}, {"DATAREDUCAO", kDia}, {"ICMS", "T18"}, {"VALORICMS", 5.4}}});
    // a table this till's database lacks: the server's rows are not touched
    local.con().ExecutaDireto("DELETE FROM FINANCIAMENTO");
    local.con().ExecutaDireto("DROP TABLE FINANCIAMENTO");
    // CODVENDA "X" never existed on the till, so finding exactly this row afterwards shows that
    // the missing local table caused neither a delete nor an insert.
    servidor->Insere("FINANCIAMENTO", {{{"CODEMPRESA", "01"},
                                        {"CODVENDA", "X"},
                                        {"TIPOVENDA", "CU"},
                                        {"CODFINANCEIRA", "01"},
                                        {"CODPLANO", "0001"}}});
    // With the generator at 41 the uploaded entry takes 42, written with zeros to twelve digits:
    // "000000000042" in place of "L000101".
    servidor->con().Gerador("G_NUMORD", 41);

    ASSERT_TRUE(Atualiza());

    for (const QString& t : TDmIntegracao::TabelasMovimento() + TDmIntegracao::TabelasFechamento()) {
        // The till no longer has this table, so counting it there would fail.
        if (t == u"FINANCIAMENTO")
            continue;
        EXPECT_EQ(Conta(local, t), 0) << t.toStdString();
        // At least one rather than exactly one, because SINTEGRA60A ends with two rows on the
        // server.
        EXPECT_GE(Conta(*servidor, t), 1) << t.toStdString();
    }
    EXPECT_EQ(servidor->Le("FINANCIAMENTO", {"CODVENDA"}), (TestDatabase::Lidas{{"X"}}));
    EXPECT_EQ(servidor->Le("MOVIMEN", {"NUMORD", "HISTORICO"}),
              (TestDatabase::Lidas{{"000000000042", "VENDA 000101"}}));
    EXPECT_EQ(servidor->Le("VENDPDV", {"CUPOM", "MAQUINA"}), (TestDatabase::Lidas{{"000101", "0009"}}));
    EXPECT_EQ(servidor->Le("ENCCARTAO", {"DADOS"}), (TestDatabase::Lidas{{"via do cliente"}}));
    // 10 − 2 = 8; a movement posted twice would leave 6.
    EXPECT_EQ(Estoque(*servidor), 8) << "the movement posted once through the server's procedure";
    EXPECT_EQ(Conta(*servidor, "MVGERAL"), 1);
    // The till's row replaces the server's with the same key: 1800 goes from 1 to 30, not to 31
    // and not to a second row. 0700 was new and is added.
    EXPECT_EQ(servidor->Le("SINTEGRA60A", {"ALIQICM", "VALORTOTAL"}),
              (TestDatabase::Lidas{{"0700", "7"}, {"1800", "30"}}));
    EXPECT_EQ(servidor->Le("REDUCAOZ_I", {"ICMS", "VALORICMS"}), (TestDatabase::Lidas{{"T18", "5,4"}}));
}

// Each logged change is corrected by what the server holds before it is replayed.
TEST_F(IntegracaoTest, ReproduzAlteracoesPeloQueOServidorTem)
{
    const auto cliente = [](const char* codigo, const char* nome) {
        return Linha{{"CODCLIENTE", codigo}, {"NOME", nome}};
    };
    // The server starts with C1 and C4, the till with C1 under a new name and C2; C3 is in
    // neither. Each log entry below meets a different one of these states.
    servidor->Insere("CLIENTE", {cliente("C1", "ANTIGO"), cliente("C4", "APAGAR")});
    local.Insere("CLIENTE", {cliente("C1", "NOVO"), cliente("C2", "INCLUIDO")});
    const auto log = [](int ordem, const char* tabela, const char* acao, const char* chave) {
        return Linha{{"ORDEM", ordem}, {"TABELA", tabela}, {"ACAO", acao}, {"CHAVE0", chave}};
    };
    // Entry 1 inserts C1, which the server has, so it must end as an update to NOVO. Entry 2
    // alters C2, which the server lacks, so it must end as an insert. Entry 3 deletes C3, which is
    // not there, and changes nothing. Entry 4 must still delete C4 despite the lower case and the
    // trailing space. Entries 5 and 6 name no table and must be passed over; if the text of entry
    // 5 ran as SQL, C1 and C2 would be gone.
    local.Insere("MVINTEGGERAL", {log(1, "CLIENTE", "I", "C1"), log(2, "CLIENTE", "A", "C2"),
                                  log(3, "CLIENTE", "E", "C3"), log(4, "cliente ", "E", "C4"),
                                  log(5, "CLIENTE; DELETE FROM CLIENTE", "E", "C1"), log(6, "NAOEXISTE", "I", "X")});

    ASSERT_TRUE(Atualiza());

    EXPECT_EQ(servidor->Le("CLIENTE", {"CODCLIENTE", "NOME"}),
              (TestDatabase::Lidas{{"C1", "NOVO"}, {"C2", "INCLUIDO"}}));
    // All six entries leave the log, also those that changed nothing, so they do not come back in
    // the next upload.
    EXPECT_EQ(Conta(local, "MVINTEGGERAL"), 0);
}

// A coupon already closed on the server stops the upload before any sale row is copied, and the
// till keeps its rows.
TEST_F(IntegracaoTest, CupomJaNoServidorNadaCopia)
{
    DiaOffline(local);
    // The key columns are enough: they equal those of the till's own ENCERRA row.
    servidor->Insere("ENCERRA", {Cupom("000101")});
    MessageScript mensagens;
    // The message is shown during the upload, so it has to be scripted before the call.
    mensagens.Expect("Empresa....: 01\rPDV........: 0001\rCupom......: 000101\r"
                     "Este ECF Já foi atualizado no Servidor!\rFavor Chamar Suporte para Análise do Problema.",
                     mtErro);
    EXPECT_FALSE(Atualiza());
    EXPECT_EQ(Conta(*servidor, "VENDPDV"), 0);
    EXPECT_EQ(Conta(local, "VENDPDV"), 1);
}

// A table the server refuses stays local whole; the tables before it stay uploaded.
TEST_F(IntegracaoTest, TabelaRecusadaFicaLocal)
{
    // This is the coupon number the server's trigger refuses.
    DiaOffline(local, "999999");
    EstoqueServidor(*servidor, 10);
    MessageScript mensagens;
    // The database may put its own text between "Motivo:" and the exception's message, so the
    // pattern lets anything stand there; [\s\S] also crosses line breaks, which a dot would not.
    mensagens.ExpectMatching("^Problema na Atualização dos Dados da Tabela VENDPDV\rA Operação será cancelada\r"
                             "Erro ao atualizar tabela VENDPDV\rMotivo: [\\s\\S]*Venda recusada pelo servidor",
                             mtAlerta);
    EXPECT_FALSE(Atualiza());
    EXPECT_EQ(Conta(local, "VENDPDV"), 1);
    EXPECT_EQ(Conta(*servidor, "VENDPDV"), 0);
    // ENCCARTAO goes before VENDPDV and has its own commit, so the later refusal does not bring it
    // back.
    EXPECT_EQ(Conta(local, "ENCCARTAO"), 0);
    EXPECT_EQ(Conta(*servidor, "ENCCARTAO"), 1);
    EXPECT_EQ(Conta(local, "ENCERRA"), 1) << "the later steps did not run";
}

// The commit of the MVGERAL unit fails `falhas` times while both databases still answer.
void FalhaConfirmacao(TDmIntegracao& dm, int falhas)
{
    // The hook is stored in dm and outlives this function, and it may be copied. A shared counter
    // keeps one count for all copies; a plain int captured by value could not be changed in this
    // lambda.
    auto tentativas = std::make_shared<int>(0);
    dm.DefineGancho([=](const QString& tabela, TDmIntegracao::Etapa etapa) {
        // The hook is called for other tables and stages too, and those must pass untouched.
        if (tabela != u"MVGERAL" || etapa != TDmIntegracao::Etapa::Confirmando)
            return;
        // Counts before comparing: with falhas 1 the first attempt throws and the second passes;
        // with 2 both throw.
        if (++*tentativas <= falhas)
            throw sql::ErroBanco(QStringLiteral("Confirmação recusada."));
    });
}

// A failed commit of a prepared unit is tried once more, and the second one holds.
TEST_F(IntegracaoTest, ConfirmacaoQueFalhaUmaVezVaiNaSegunda)
{
    DiaOffline(local);
    EstoqueServidor(*servidor, 10);
    // The hook must be set on the object that runs the upload, so Atualiza, which makes its own,
    // cannot be used here.
    TDmIntegracao dm(Ligacoes(local, *servidor));
    FalhaConfirmacao(dm, 1);
    EXPECT_TRUE(dm.AtualizaServidor(true));
    EXPECT_EQ(Conta(local, "MVGERAL"), 0);
    EXPECT_EQ(Conta(*servidor, "MVGERAL"), 1);
    // The second attempt repeats the commit and not the copy; copying again would post the
    // movement twice and leave 6.
    EXPECT_EQ(Estoque(*servidor), 8);
    // A transaction prepared but neither committed nor rolled back stays in limbo, so both
    // databases must list none.
    EXPECT_TRUE(local.con().DescricoesEmLimbo().isEmpty());
    EXPECT_TRUE(servidor->con().DescricoesEmLimbo().isEmpty());
}

// Failing twice while both databases still answer, the unit is rolled back in both with
// nothing left in limbo; the next upload moves the table once.
TEST_F(IntegracaoTest, ConfirmacaoQueFalhaDuasVezesComOServidorNoArDesfaz)
{
    DiaOffline(local);
    EstoqueServidor(*servidor, 10);
    {
        // The block ends the life of this object and its failing hook before the second upload.
        TDmIntegracao dm(Ligacoes(local, *servidor));
        FalhaConfirmacao(dm, 2);
        MessageScript mensagens;
        mensagens.Expect("Problema na Atualização dos Dados da Tabela MVGERAL\rA Operação será cancelada\r"
                         "Confirmação recusada.",
                         mtAlerta);
        EXPECT_FALSE(dm.AtualizaServidor(true));
    }
    EXPECT_TRUE(local.con().DescricoesEmLimbo().isEmpty());
    EXPECT_TRUE(servidor->con().DescricoesEmLimbo().isEmpty());
    EXPECT_EQ(Conta(local, "MVGERAL"), 1);
    EXPECT_EQ(Conta(*servidor, "MVGERAL"), 0);
    // The stock posting belongs to the same unit as the row, so the rollback brings it back to 10
    // as well.
    EXPECT_EQ(Estoque(*servidor), 10);

    // A new object without the hook: the row that stayed local now goes up, and the stock falls
    // from 10 to 8 once.
    EXPECT_TRUE(Atualiza());
    EXPECT_EQ(Conta(local, "MVGERAL"), 0);
    EXPECT_EQ(Conta(*servidor, "MVGERAL"), 1);
    EXPECT_EQ(Estoque(*servidor), 8);
    EXPECT_TRUE(servidor->con().DescricoesEmLimbo().isEmpty());
}

TEST_F(IntegracaoTest, ServidorForaDoAr)
{
    TDmIntegracao::Ligacoes l = Ligacoes(local, *servidor);
    // Changes a copy of the parameters, so the fixture's databases are not touched. Both paths are
    // broken, yet the message expected below is the one about the server.
    l.servidor.caminho += QStringLiteral(".inexistente");
    l.local.caminho += QStringLiteral(".inexistente");
    MessageScript mensagens;
    // The final dot asks for at least one character after the heading, so the reason may not be
    // empty.
    mensagens.ExpectMatching("^Não Foi Possível Conectar no Banco de Dados do Servidor !!!\r.", mtAlerta);
    TDmIntegracao dm(l);
    EXPECT_FALSE(dm.AtualizaServidor(true));
}

// Two tills sold parts of one grouped order: on the server their parts add up.
TEST_F(IntegracaoTest, AgruparVendasSomaAsPartesDasCaixas)
{
    struct Parte {
        double quantidade, preco, desconto;
    };
    // Fills one till with its part of order G1. Both tills use the same keys, so the second upload
    // meets the first one's rows, and AGRUPARVENDAS "S" asks for adding them up. P2 leaves
    // QTDEUNIDPADRAO out, and the server must still show 0 for it.
    const auto caixa = [&](TestDatabase& banco, Parte item, Parte zerado) {
        banco.Insere("PARAMECF", {{{"CODEMPRESA", "01"}, {"AGRUPARVENDAS", "S"}}});
        const Linha base = Com(Pedido("G1"), {{"CODCLIENTE", "00000001"}, {"CODGRADE", "0000"}});
        banco.Insere("PEDIDOI", {Com(base, {{"CODPROD", "P1"},
                                            {"QUANTIDADE", item.quantidade},
                                            {"QTDEUNIDPADRAO", item.quantidade},
                                            {"PRECOUNIT", item.preco},
                                            {"DESCONTOVLR", item.desconto}}),
                                 Com(base, {{"CODPROD", "P2"},
                                            {"QUANTIDADE", zerado.quantidade},
                                            {"PRECOUNIT", zerado.preco},
                                            {"DESCONTOVLR", zerado.desconto}})});
        // TOTALPEDIDO 99 fits none of the items on purpose: a result of 71 shows that the total is
        // worked out again, where plain adding would give 198.
        banco.Insere(
            "PEDIDOC",
            {Com(Pedido("G1"),
                 {{"CODCLIENTE", "00000001"}, {"DESCONTOVLR", 1.0}, {"VLRACRESCIMO", 0.5}, {"TOTALPEDIDO", 99.0}})});
        banco.Insere("ENCEFAT", {Com(Pedido("G1"), {{"VLRDINHEIRO", 20.0}, {"VLRTROCO", 1.0}})});
    };
    // P2 has quantity 0 in both tills, so a price weighted by quantity would divide by zero.
    caixa(local, {2, 10, 1}, {0, 4, 0});
    TestDatabase outra;
    caixa(outra, {3, 20, 2}, {0, 6, 1});
    // The order matters: P2 keeps the price 4 and discount 0 of the till that uploads first.
    ASSERT_TRUE(Atualiza());
    ASSERT_TRUE(Atualiza(outra));
    // (2×10 + 3×20) / 5 = 16, (2×1 + 3×2) / 5 = 1.6; the zero pair keeps the first till's
    EXPECT_EQ(servidor->Le("PEDIDOI", {"CODPROD", "QUANTIDADE", "QTDEUNIDPADRAO", "PRECOUNIT", "DESCONTOVLR"}),
              (TestDatabase::Lidas{{"P1", "5", "5", "16", "1,6"}, {"P2", "0", "0", "4", "0"}}));
    // items 5 × (16 − 1.6) = 72, less the discounts 2, plus the additions 1
    EXPECT_EQ(servidor->Le("PEDIDOC", {"DESCONTOVLR", "VLRACRESCIMO", "TOTALPEDIDO"}),
              (TestDatabase::Lidas{{"2", "1", "71"}}));
    // Payments are plain sums: 20 + 20 = 40 and 1 + 1 = 2.
    EXPECT_EQ(servidor->Le("ENCEFAT", {"VLRDINHEIRO", "VLRTROCO"}), (TestDatabase::Lidas{{"40", "2"}}));
}

} // namespace
