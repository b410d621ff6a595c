// Expenses, contract customers, freight letters and change cheques of the fuel station.
#include "PostoTeste.h"

#include "core/registros/classCheque.h"
#include "core/registros/classContaCx.h"
#include "data/sql/PostoComum.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::teste::Linhas;
using sql::teste::PostoTeste;

// An account is offered for expenses only if it is of type D and its code has seven characters.
// 30101 fails on length and 1010101 on type, so two of the four remain.
TEST(Despesas, SoContasDeDebitoDeSeteCaracteresEGravaTodaColuna)
{
    PostoTeste t;
    // With no accounts or standard texts stored, both queries return null and not an empty list,
    // so callers have to test the pointer first.
    EXPECT_FALSE(t.dm().BuscaContasDespesa());
    EXPECT_FALSE(t.dm().BuscaHistoricosPadrao());
    t.posto.ContaCaixa(QStringLiteral("3010101"), QStringLiteral("LIMPEZA"), QStringLiteral("D"));
    t.posto.ContaCaixa(QStringLiteral("3010102"), QStringLiteral("ENERGIA"), QStringLiteral("D"));
    t.posto.ContaCaixa(QStringLiteral("30101"), QStringLiteral("DESPESAS"), QStringLiteral("D"));
    t.posto.ContaCaixa(QStringLiteral("1010101"), QStringLiteral("VENDAS"), QStringLiteral("C"));
    auto contas = t.dm().BuscaContasDespesa();
    ASSERT_TRUE(contas);
    ASSERT_EQ(contas->Count(), 2);
    // ENERGIA sorts before LIMPEZA although its code is the higher one and it was inserted later,
    // so neither code nor insertion order would pass.
    EXPECT_EQ(contas->GetItem(0)->GetCodConta(), QStringLiteral("3010102")) << "by description";
    EXPECT_EQ(contas->GetItem(1)->GetDescricao(), QStringLiteral("LIMPEZA"));
    t.posto.Historico(QStringLiteral("PAGO A FORNECEDOR"));
    t.posto.Historico(QStringLiteral("COMPRA DE MATERIAL"));
    EXPECT_EQ(*t.dm().BuscaHistoricosPadrao(), (QStringList{"COMPRA DE MATERIAL", "PAGO A FORNECEDOR"}));

    // The three amounts are the total, the part paid in change cheques and the part in cash: 30 +
    // 50 = 80. Cheques come before cash, and swapping the two would still compile.
    ASSERT_TRUE(t.dm().GravaDespesa(QStringLiteral("15/03/2024"), QStringLiteral("3010101"),
                                    QStringLiteral("COMPRA DE MATERIAL"), 80, 30, 50));
    // Control, seller, shift and machine are not arguments of the call; they come from the
    // module's current state. The first expense gets order number 1, padded to twelve digits.
    EXPECT_EQ(t.v.Le(QStringLiteral("MVLANCDESP"),
                     {QStringLiteral("CODEMPRESA"), QStringLiteral("CONTROLE"), QStringLiteral("CODVENDEDOR"),
                      QStringLiteral("NUMORD"), QStringLiteral("CONTACX"), QStringLiteral("HISTORICO"),
                      QStringLiteral("DTMOVIMENTO"), QStringLiteral("CODFORMA"), QStringLiteral("MAQUINA"),
                      QStringLiteral("VALOR"), QStringLiteral("CODTURNO"), QStringLiteral("VLRDINHEIRO"),
                      QStringLiteral("VLRCHTROCO")}),
              (Linhas{{"01", "CTRL1", "0001", "000000000001", "3010101", "COMPRA DE MATERIAL", "15/03/2024", "", "001",
                       "80", "01", "50", "30"}}));
}

TEST(Despesas, SemTurnoNaHoraGravaControleVazio)
{
    PostoTeste t;
    // The next day lies outside the fixture's shift. The expense must still be saved, with control
    // and shift left empty, and not be refused.
    t.relogio.clock().Define(QDateTime(sql::teste::kHoje.addDays(1), QTime(9, 0)));
    ASSERT_TRUE(
        t.dm().GravaDespesa(QStringLiteral("16/03/2024"), QStringLiteral("3010101"), QStringLiteral("X"), 10, 0, 10));
    EXPECT_EQ(t.v.Le(QStringLiteral("MVLANCDESP"), {QStringLiteral("CONTROLE"), QStringLiteral("CODTURNO")}),
              (Linhas{{"", ""}}));
}

TEST(Contratos, LimitesDaPromocao)
{
    PostoTeste t;
    // Price and limits are QVariant so that a case can store null, meaning no price or no limit,
    // as distinct from zero.
    struct Caso {
        const char* nome;
        QVariant preco, quantMax, valorMax;
        double litros, valor;
        bool passa;
    };
    // With a promotional price the value is litres times that price: 90 x 5 = 450 exceeds 400,
    // while 70 x 5 = 350 passes. Without one the value passed in is compared, and reaching the
    // limit exactly is allowed. In the last case 0.1 + 0.2 is slightly above 0.3 as a double, so a
    // bare comparison would refuse a sale that is exactly on the limit.
    const Caso casos[] = {
        {"quantidade exata passa", QVariant(), 100.0, 0.0, 100, 0, true},
        {"meio litro acima nao", QVariant(), 100.0, 0.0, 100.5, 0, false},
        {"120 litros falham na quantidade", 5.0, 100.0, 400.0, 120, 0, false},
        {"90 litros a 5,00 passam de 400,00", 5.0, 100.0, 400.0, 90, 0, false},
        {"70 litros passam", 5.0, 100.0, 400.0, 70, 0, true},
        {"sem preco promocional compara o valor", QVariant(), QVariant(), 500.0, 1000, 500, true},
        {"valor acima do maximo", QVariant(), QVariant(), 500.0, 1, 500.01, false},
        {"0,1 + 0,2 litros a 1,00 contra 0,30", 1.0, QVariant(), 0.3, 0.1 + 0.2, 0, true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // Each case gets its own customer, 00000001 onwards, so that the limits stored for one
        // cannot affect the next.
        const QString cliente = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0'));
        t.posto.ClientePromocao(cliente, QStringLiteral("GAS"), QStringLiteral("0000"), c.preco, c.quantMax,
                                c.valorMax);
        EXPECT_EQ(t.dm().BuscaLimitesPromocao(cliente, QStringLiteral("GAS"), c.litros, c.valor), c.passa) << c.nome;
    }
    EXPECT_TRUE(t.dm().BuscaLimitesPromocao(QStringLiteral("99999999"), QStringLiteral("GAS"), 1e6, 1e6))
        << "no row, no limits";
}

TEST(Contratos, PrecosAutorizacaoContratoETransportadoras)
{
    PostoTeste t;
    t.posto.ClientePromocao(QStringLiteral("00000001"), QStringLiteral("GAS"), QStringLiteral("0002"), 4.5, 0.0, 0.0);
    // The only promotion so far is for grade 0002. The Grade lookup ignores it and answers 0,
    // while the plain lookup finds its 4.5.
    EXPECT_DOUBLE_EQ(t.dm().BuscaPrecoPromocionalGrade(QStringLiteral("00000001"), QStringLiteral("GAS")), 0);
    EXPECT_DOUBLE_EQ(t.dm().BuscaPrecoPromocional(QStringLiteral("00000001"), QStringLiteral("GAS")), 4.5);
    t.posto.ClientePromocao(QStringLiteral("00000001"), QStringLiteral("GAS"), QStringLiteral("0000"), 4.8, 0.0, 0.0);
    // Once a row for grade 0000 exists, the Grade lookup returns that row's price.
    EXPECT_DOUBLE_EQ(t.dm().BuscaPrecoPromocionalGrade(QStringLiteral("00000001"), QStringLiteral("GAS")), 4.8);
    // Having promotions does not make a customer authorised; that takes a row of its own, added
    // next.
    EXPECT_FALSE(t.dm().VerificaClienteAutorizado(QStringLiteral("00000001")));
    t.posto.ClienteAutorizado(QStringLiteral("00000001"), {{QStringLiteral("USACARTAFRETE"), QStringLiteral("S")}});
    EXPECT_TRUE(t.dm().VerificaClienteAutorizado(QStringLiteral("00000001")));
    auto contrato = t.dm().BuscaContratoCliente(QStringLiteral("00000001"));
    // Stops the test if the cursor is empty, since reading the field below needs a current row.
    ASSERT_FALSE(contrato->Eof());
    EXPECT_EQ(contrato->FieldByName(QStringLiteral("UsaCartaFrete")).toString(), QStringLiteral("S"));

    // Inserted with the higher code first, so a list in insertion order would fail the comparison
    // below.
    t.posto.Transportadora(QStringLiteral("0002"), QStringLiteral("TRANSPORTES B"));
    t.posto.Transportadora(QStringLiteral("0001"), QStringLiteral("RODOVIARIO C"));
    auto transportadoras = t.dm().BuscaTransportadoras();
    QStringList nomes;
    for (; !transportadoras->Eof(); transportadoras->Next())
        nomes << transportadoras->FieldByName(QStringLiteral("NOME")).toString();
    EXPECT_EQ(nomes, (QStringList{"RODOVIARIO C", "TRANSPORTES B"}));
}

TEST(Contratos, PromocaoSoDeProdutoDoGrupoDeCombustivel)
{
    PostoTeste t;
    // The fuel group is a setting of the company, not a fixed code. GAS is moved into group 002
    // and OLEO is placed in 005, outside it.
    t.v.banco.Insere(QStringLiteral("PARAMECF"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                   {QStringLiteral("GRUPOCOMBUSTIVEL"), QStringLiteral("002")}}});
    t.v.banco.con().ExecutaDireto(QStringLiteral("update PRODUTO set CODGRUPO = '002' where CODPROD = 'GAS'"));
    t.v.Produto(QStringLiteral("OLEO"), 20, 0, {{QStringLiteral("CodGrupo"), QStringLiteral("005")}});
    t.posto.ClientePromocao(QStringLiteral("00000001"), QStringLiteral("GAS"), QStringLiteral("0000"), 4.5, 0.0, 0.0);
    // OLEO gets a promotion just as GAS does, so its false result can only come from the product
    // group.
    t.posto.ClientePromocao(QStringLiteral("00000001"), QStringLiteral("OLEO"), QStringLiteral("0000"), 18.0, 0.0, 0.0);
    struct Caso {
        const char* nome;
        const char *cliente, *produto;
        bool tem;
    };
    for (const Caso& c : {Caso{"fuel with a promotion", "00000001", "GAS", true},
                          Caso{"a product outside the fuel group", "00000001", "OLEO", false},
                          Caso{"another customer's promotion", "00000002", "GAS", false}})
        EXPECT_EQ(t.dm().VerificaPromocoesCliente(QLatin1String(c.cliente), QLatin1String(c.produto)), c.tem) << c.nome;
}

// A freight letter counts as used once a row holds its company, document number and customer
// together. The same number presented by another customer is still free.
TEST(CartaFrete, UsadaUmaVezPorEmpresaDocumentoECliente)
{
    PostoTeste t;
    EXPECT_TRUE(
        t.dm().VerificaCartaFreteNaoUsada(QStringLiteral("01"), QStringLiteral("123"), QStringLiteral("00000001")));
    // Inserting the row directly stands for an earlier use of the letter, and the same call then
    // turns from true to false.
    t.v.banco.Insere(QStringLiteral("MVCARTAFRETE"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                       {QStringLiteral("NUMDOCUMENTO"), QStringLiteral("123")},
                                                       {QStringLiteral("CODCLIENTE"), QStringLiteral("00000001")}}});
    EXPECT_FALSE(
        t.dm().VerificaCartaFreteNaoUsada(QStringLiteral("01"), QStringLiteral("123"), QStringLiteral("00000001")));
    EXPECT_TRUE(
        t.dm().VerificaCartaFreteNaoUsada(QStringLiteral("01"), QStringLiteral("123"), QStringLiteral("00000002")));
}

TEST(ChequesTroco, GravaDisponivelEListaSoOsNaoEmitidos)
{
    PostoTeste t;
    t.posto.Banco(QStringLiteral("001"), QStringLiteral("BANCO UM"));
    TCheque cheque;
    cheque.SetBanco(QStringLiteral("001"));
    cheque.SetAgencia(QStringLiteral("1234"));
    cheque.SetConta(QStringLiteral("99887"));
    cheque.SetNumCheque(QStringLiteral("100"));
    cheque.SetDtEmissao(QStringLiteral("15/03/2024"));
    cheque.SetDtEntrada(QStringLiteral("15/04/2024"));
    cheque.SetValor(150);
    t.dm().GravaChequeTroco(cheque);
    // A saved cheque starts as not issued, "N", and takes its due date from DtEntrada. Shift,
    // control and PDV stay empty even though the fixture has a shift open.
    EXPECT_EQ(t.v.Le(QStringLiteral("CHEQUETROCO"),
                     {QStringLiteral("CODEMPRESA"), QStringLiteral("DTCADASTRO"), QStringLiteral("EMITIDO"),
                      QStringLiteral("VENCIMENTO"), QStringLiteral("CODTURNO"), QStringLiteral("CONTROLE"),
                      QStringLiteral("VLRCHEQUE"), QStringLiteral("PDV")}),
              (Linhas{{"01", "15/03/2024", "N", "15/04/2024", "", "", "150", ""}}));

    // Builds a cheque row in which only bank, number and issued flag vary. The flag is a QVariant
    // so that a row can also hold null.
    auto linha = [](const char* banco, const char* numero, const QVariant& emitido) {
        return TestDatabase::Linha{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                   {QStringLiteral("CODBANCO"), QLatin1String(banco)},
                                   {QStringLiteral("CODAGENCIA"), QStringLiteral("1")},
                                   {QStringLiteral("CONTA"), QStringLiteral("2")},
                                   {QStringLiteral("NUMCHEQUE"), QLatin1String(numero)},
                                   {QStringLiteral("DTCADASTRO"), QDate(2024, 3, 1)},
                                   {QStringLiteral("EMITIDO"), emitido}};
    };
    t.v.banco.Insere(QStringLiteral("CHEQUETROCO"),
                     {linha("237", "201", QStringLiteral("N")), linha("001", "202", QStringLiteral("S")),
                      linha("001", "203", QVariant())});
    auto cheques = t.dm().BuscaChequesTroco();
    QStringList lidos;
    for (; !cheques->Eof(); cheques->Next())
        lidos << cheques->FieldByName(QStringLiteral("Banco")).toString() + QLatin1Char('|')
                     + cheques->FieldByName(QStringLiteral("Numero")).toString() + QLatin1Char('|')
                     + cheques->FieldByName(QStringLiteral("selecionado")).toString();
    // Bank 001 is registered and is shown with its name. Bank 237 has no row in BANCOS, and its
    // cheque must still be listed, with the bare code, where an inner join would drop it.
    EXPECT_EQ(lidos, (QStringList{"237|201|N", "001 - BANCO UM|100|N"})) << "S and null are left out";
}

// Refusing triggers and missing tables, made before the module's attachment first uses
// them (an attachment keeps the metadata it has seen).
TEST(FalhasDoBanco, MensagensComOMotivoEFalseOuExcecaoComOPrefixo)
{
    PostoTeste t;
    sql::Conexao& ddl = t.v.banco.con();
    ddl.ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    // Lets through one kind of write, an insert with a null EMITIDO, because the test itself needs
    // to place a fuelling below. Other inserts, and each update or delete, are refused with the
    // known text.
    ddl.ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA_MVABAST FOR MVABAST BEFORE INSERT OR UPDATE OR DELETE AS "
                       "BEGIN IF (INSERTING AND NEW.EMITIDO IS NULL) THEN EXIT; EXCEPTION E_RECUSA; END"));
    for (const char* tabela : {"MVLANCDESP", "CHEQUETROCO"})
        ddl.ExecutaDireto(
            QStringLiteral("CREATE TRIGGER RECUSA_%1 FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END")
                .arg(QLatin1String(tabela)));
    // Removing a table that each read depends on makes the reads fail. The cheque list needs
    // BANCOS for the bank names.
    for (const char* tabela : {"TRANSPT", "CLIENTEAUT", "BANCOS"})
        ddl.ExecutaDireto(QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabela)));
    // EMITIDO is left out and so is null, which gets the row past the trigger. Without this row
    // the calibration and the deletion would fail for want of a fuelling, and not for the reason
    // under test.
    t.v.banco.Insere(QStringLiteral("MVABAST"), {{{QStringLiteral("DATA"), sql::teste::kHoje},
                                                  {QStringLiteral("HORA"), QStringLiteral("08:00:00")},
                                                  {QStringLiteral("CODBICO"), QStringLiteral("01/01")},
                                                  {QStringLiteral("LITRAGEM"), 10.0}}});

    MessageScript script;
    // [\s\S]* is used because a plain dot does not match line breaks, and the database's reason
    // may stand on a later line than the prefix.
    const QString motivo = QStringLiteral("[\\s\\S]*recusado pelo teste");
    // The expected messages are listed in the order of the calls below: fuelling, calibration,
    // deletion, expense, cheque. The first and fourth share the same text, so only their position
    // tells them apart.
    script.ExpectMatching(QStringLiteral("^Erro ao gravar Registros\\. ") + motivo, mtInformacao);
    script.ExpectMatching(QStringLiteral("^Erro ao gravar a aferição\\. ") + motivo, mtInformacao);
    script.ExpectMatching(QStringLiteral("^Erro ao tentar deletar o abastecimento vendido Registros\\. ") + motivo,
                          mtInformacao);
    script.ExpectMatching(QStringLiteral("^Erro ao gravar Registros\\. ") + motivo, mtInformacao);
    script.ExpectMatching(QStringLiteral("^Erro ao gravar Cheque Troco\\. ") + motivo, mtInformacao);
    EXPECT_FALSE(t.dm().GravaAbastecimento(QStringLiteral("15/03/2024"), QStringLiteral("09:20:00"),
                                           QStringLiteral("01/01"), QStringLiteral("GASOLINA"), QStringLiteral("GAS"),
                                           QStringLiteral("0000"), QStringLiteral("N"), QString(), 10, 50, 5, 0));
    EXPECT_FALSE(t.dm().GravaAfericao(QStringLiteral("08:00:00"), QStringLiteral("01/01"), sql::teste::kHoje));
    TColAbastecimento venda;
    venda.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:00:00")));
    EXPECT_FALSE(t.dm().ExcluiAbastecimento(venda));
    // The refused calibration and deletion left the row as it was, and a null EMITIDO counts as
    // pending.
    EXPECT_EQ(t.Pendentes(), 1);
    EXPECT_FALSE(
        t.dm().GravaDespesa(QStringLiteral("15/03/2024"), QStringLiteral("3010101"), QStringLiteral("X"), 10, 0, 10));
    TCheque cheque;
    cheque.SetBanco(QStringLiteral("001"));
    // No result is checked here, so the failure shows only through the last message of the script.
    t.dm().GravaChequeTroco(cheque);
    // Unlike the writes above, which show a message, these reads must throw, each with its own
    // prefix. The pairs tie each call to the text it has to start with.
    const std::pair<const char*, std::function<void()>> leituras[] = {
        {"Erro ao buscar as transportadoras:", [&] { t.dm().BuscaTransportadoras(); }},
        {"Erro ao buscar os dados do contrato do cliente:",
         [&] { t.dm().BuscaContratoCliente(QStringLiteral("00000001")); }},
        {"Erro ao buscar Cheques Troco:", [&] { t.dm().BuscaChequesTroco(); }},
    };
    for (const auto& [prefixo, leitura] : leituras) {
        try {
            leitura();
            // Reached only when the read returned normally. Without it a read that hid its failure
            // would pass unnoticed.
            ADD_FAILURE() << prefixo << " a failing read must raise";
        } catch (const ErroBancoDados& e) {
            EXPECT_TRUE(e.Texto().startsWith(QString::fromUtf8(prefixo))) << e.what();
        }
    }
}

// The station's reads hand their statement to AbreCursor: it runs once, so a statement
// with an effect (here a generator step) has it once and the cursor holds its one answer.
TEST(LeiturasDoPosto, AbreCursorRodaOComandoUmaVez)
{
    PostoTeste t;
    // GEN_ID with a step of 0 reads the generator without moving it, so it can be sampled before
    // and after without disturbing the count.
    const auto gerador = [&] {
        auto q = t.dm().CriaQuery(QStringLiteral("SELECT GEN_ID(G_NUMIDENTTEF, 0) AS N FROM RDB$DATABASE"));
        q->Abre();
        return q->CampoPorNome(QStringLiteral("N")).Int64();
    };
    const qint64 antes = gerador();
    // The step of 1 makes each run of the statement leave a trace. Running it once to test and
    // again to fetch would move the generator by 2.
    auto cursor =
        sql::AbreCursor(t.dm().CriaQuery(QStringLiteral("SELECT GEN_ID(G_NUMIDENTTEF, 1) AS N FROM RDB$DATABASE")),
                        QStringLiteral("Erro:"));
    // Sampled before the cursor is read, so this counts only what opening it did.
    EXPECT_EQ(gerador(), antes + 1);
    ASSERT_FALSE(cursor->Eof());
    // The cursor must hold the value produced by that single run, antes + 1, and not one from a
    // second execution.
    EXPECT_EQ(cursor->FieldByName(QStringLiteral("N")).toLongLong(), antes + 1);
    // Moving on must end the cursor after its one row, without running the statement again.
    cursor->Next();
    EXPECT_TRUE(cursor->Eof());
}

} // namespace
