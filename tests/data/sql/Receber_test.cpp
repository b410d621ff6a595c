// A customer's standing: overdue documents, credit limit, open documents, issuers,
// credits and cheques, each on the database its settings send it to.
#include "core/registros/classCheque.h"
#include "core/registros/classCredito.h"
#include "core/registros/classDocuRec.h"

#include "ReceberTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::ReceberTeste;

// Each case places one document and asks whether the customer is free of overdue ones. With a
// grace of 3 days, a document due 3 days before the movement date still passes and one due 4 days
// before does not. Situations 1, 3 and 5 count as owing, 2 does not, and another company's
// document counts only when all branches are included.
TEST(Receber, AtrasoDoClienteContaCarenciaEmpresaESituacao)
{
    struct Caso {
        // Printed when a case fails, since the loop gives no other clue to which row it was.
        const char* nome;
        // Days from the movement date to the due date; negative means already past due.
        int dias;
        const char* empresa;
        const char* situacao;
        bool todasFiliais;
        bool semAtraso;
    };
    const Caso casos[] = {
        {"vence exatamente na carencia", -3, "01", "1", false, true},
        {"um dia alem da carencia", -4, "01", "1", false, false},
        {"situacao 3 conta", -4, "01", "3", false, false},
        {"situacao 5 conta", -4, "01", "5", false, false},
        {"quitado nao conta", -4, "01", "2", false, true},
        {"outra empresa sem todas as filiais", -4, "02", "1", false, true},
        {"outra empresa com todas as filiais", -4, "02", "1", true, false},
    };
    for (const Caso& c : casos) {
        // A new environment for each case, so that a document left by an earlier case cannot make
        // a later one overdue.
        ReceberTeste t;
        t.params().ParamEcf.Carencia = 3;
        t.params().ParaRec.FinancClienteTodasFiliais = c.todasFiliais;
        // The extra columns override the defaults of Documento: inserting an existing key replaces
        // its value, so company 01 and situation 1 give way to those of the case.
        t.Documento(t.local, QStringLiteral("D1"), c.dias,
                    {{QStringLiteral("CodEmpresa"), QString::fromLatin1(c.empresa)},
                     {QStringLiteral("Situacao"), QString::fromLatin1(c.situacao)}});
        EXPECT_EQ(t.dm.VerificaClienteSemAtraso(QStringLiteral("00000123")), c.semAtraso) << c.nome;
    }
}

// The overdue document exists only in the server's database, so the answer shows which database
// was asked. With HistCliBdServ at N the local one is read and the customer passes; at S the
// server is read and the same customer fails. The setting is changed on a live module, so it has
// to be read at each check.
TEST(Receber, AtrasoSoNoServidorAparecaComHistoricoNoServidor)
{
    ReceberTeste t;
    t.Documento(t.servidor, QStringLiteral("D1"), -10);
    t.params().ParamEcf.HistCliBdServ = QStringLiteral("N");
    EXPECT_TRUE(t.dm.VerificaClienteSemAtraso(QStringLiteral("00000123")));
    t.params().ParamEcf.HistCliBdServ = QStringLiteral("S");
    EXPECT_FALSE(t.dm.VerificaClienteSemAtraso(QStringLiteral("00000123")));
}

// The drawee check reads AtualizaEst from the database at the moment of the check.
TEST(Receber, SacadoNoServidorOuNoLocalComAviso)
{
    // The server's database holds the overdue document in both rounds; only the settings differ.
    // With the server configured the drawee fails. Without it the check falls back to the local
    // database, where the same customer has no documents, and so passes after a warning.
    for (const bool comServidor : {true, false}) {
        SCOPED_TRACE(comServidor ? "server reachable" : "no server");
        ReceberTeste t(comServidor);
        t.local.Insere(QStringLiteral("ParamEcf"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                     {QStringLiteral("AtualizaEst"), QStringLiteral("N")}}});
        t.Cliente(t.servidor, QStringLiteral("00000123"), QStringLiteral("12345678909"));
        t.Documento(t.servidor, QStringLiteral("D1"), -10);
        t.Cliente(t.local, QStringLiteral("00000123"), QStringLiteral("12345678909"));
        MessageScript mensagens;
        // The warning is expected only in the round without a server, and it must be registered
        // before the check that shows it.
        if (!comServidor)
            mensagens.Expect(QStringLiteral("Não foi possivel conectar ao servidor. \nA validação do sacado será feita "
                                            "no banco de dados local!"),
                             mtInformacao);
        EXPECT_EQ(t.dm.VerificaSacadoSemAtraso(QStringLiteral("12345678909")), !comServidor);
    }
}

// With AtualizaEst at S the drawee is looked up locally even though a server is configured. The
// server's database is left empty here, so the overdue result can only come from the local rows.
TEST(Receber, SacadoComAtrasoNoLocalQuandoAtualizaEstoque)
{
    ReceberTeste t;
    t.local.Insere(QStringLiteral("ParamEcf"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                 {QStringLiteral("AtualizaEst"), QStringLiteral("S")}}});
    t.Cliente(t.local, QStringLiteral("00000123"), QStringLiteral("12345678909"));
    t.Documento(t.local, QStringLiteral("D1"), -10);
    EXPECT_FALSE(t.dm.VerificaSacadoSemAtraso(QStringLiteral("12345678909")));
    // The tax number is matched character by character: the punctuated form finds no customer, and
    // a drawee who is not found counts as not overdue. Callers must pass it in the form in which
    // it is stored.
    EXPECT_TRUE(t.dm.VerificaSacadoSemAtraso(QStringLiteral("123.456.789-09"))) << "compared as passed";
}

// The open document of 1000 uses up part of the limit: 1500 - 1000 leaves 500 available. A new
// value of exactly 500 is accepted and 500.01 is refused, so the comparison includes the boundary.
// A limit of 0 means no limit at all, which is why 99999 passes.
TEST(Receber, LimiteDeCredito)
{
    struct Caso {
        const char* nome;
        double limite;
        double valor;
        bool aceito;
    };
    const Caso casos[] = {
        {"sem limite", 0, 99999, true},
        {"credito igual ao valor", 1500, 500, true},
        {"credito abaixo do valor", 1500, 500.01, false},
    };
    for (const Caso& c : casos) {
        ReceberTeste t;
        // This row is named "CLIENTE 00000123", yet the expected message says JOSÉ DA SILVA: the
        // name shown comes from the closing's customer, while the limit comes from this row.
        t.Cliente(t.local, QStringLiteral("00000123"), QString(), c.limite);
        t.Documento(t.local, QStringLiteral("D1"), 10, {{QStringLiteral("ValorDocto"), 1000.0}});
        MessageScript mensagens;
        // Only the refused case shows a message; the accepted ones register none.
        if (!c.aceito)
            mensagens.Expect(QStringLiteral("O valor deste documento ultrapassou o limite de crédito do cliente\n"
                                            "\"00000123 - JOSÉ DA SILVA\".\nSeu limite total é de R$ 1500,00\n"
                                            "Seu limite disponivel é de R$ 500,00"),
                             mtAlerta);
        EXPECT_EQ(t.dm.VerificaLimiteCredito(QStringLiteral("00000123"), c.valor), c.aceito) << c.nome;
    }
}

// Four documents of one customer are narrowed to two: QUITADO falls out by its situation and FORA
// by its due date, 40 days ahead against a period of 30. The two left are still open and fall due
// within the period.
TEST(Receber, DocumentosAbertosComSaldoNoPeriodo)
{
    ReceberTeste t;
    t.params().ConexaoServ.PRINCIPAL = QStringLiteral("S"); // the work connection
    t.local.Insere(QStringLiteral("TipoDoc"), {{{QStringLiteral("TipoDocto"), QStringLiteral("01")},
                                                {QStringLiteral("DescTipo"), QStringLiteral("DUPLICATA")}}});
    // The trailing space is deliberate: the search by code further down succeeds only if the code
    // read back has been trimmed.
    t.Documento(t.local, QStringLiteral("PARCIAL-A "), 5, {{QStringLiteral("ValorPago"), 30.0}});
    t.Documento(t.local, QStringLiteral("QUITADO"), 5, {{QStringLiteral("Situacao"), QStringLiteral("2")}});
    t.Documento(t.local, QStringLiteral("FORA"), 40);
    t.Documento(t.local, QStringLiteral("OUTRO"), 6);
    auto docs =
        t.dm.BuscaDocumentosReceber(QStringLiteral("00000123"), QString(), t.movimento, t.movimento.addDays(30));
    ASSERT_EQ(docs->Count(), 2);
    // Found by code and not by position, so the test does not depend on the order of the list.
    const TDocuRec* parcial = docs->Primeiro([](const TDocuRec& d) { return d.GetCodDocto() == u"PARCIAL-A"; });
    ASSERT_TRUE(parcial) << "code trimmed";
    // The value handed out is the balance, 100 - 30 = 70, not the face value of the document.
    EXPECT_DOUBLE_EQ(parcial->GetValorDocto(), 70.0);
    EXPECT_EQ(parcial->GetDtVencimento(), t.movimento.addDays(5));
    EXPECT_EQ(parcial->GetDtEmissao(), t.movimento.addDays(-30));
    EXPECT_EQ(parcial->GetTipoDocto(), QStringLiteral("01"));
    EXPECT_EQ(parcial->GetValorDesc(), 0.0);
    auto um = t.dm.BuscaDocumentosReceber(QStringLiteral("00000123"), QStringLiteral("OUTRO"), t.movimento,
                                          t.movimento.addDays(30));
    ASSERT_EQ(um->Count(), 1);
    EXPECT_EQ(um->GetItem(0)->GetCodDocto(), QStringLiteral("OUTRO"));
}

// The issuer's code is looked up by tax number, first among the customers and then among the
// cheques received. 111 exists only as a customer and 222 only on a cheque, so each step is
// reached on its own.
TEST(Receber, EmitentePeloClienteDepoisPeloCheque)
{
    ReceberTeste t;
    t.Cliente(t.local, QStringLiteral("00000200"), QStringLiteral("111"));
    t.local.Insere(QStringLiteral("PreTerc"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("CodBanco"), QStringLiteral("001")},
                                                {QStringLiteral("CodAgen"), QStringLiteral("1")},
                                                {QStringLiteral("Conta"), QStringLiteral("2")},
                                                {QStringLiteral("NumCheque"), QStringLiteral("3")},
                                                {QStringLiteral("CgcCpf"), QStringLiteral("222")},
                                                {QStringLiteral("CodCliente"), QStringLiteral("00000300")}}});
    // A junk starting value shows that the output argument is overwritten, whatever it held
    // before.
    QString codigo = QStringLiteral("lixo");
    t.dm.BuscaCodigoEmitente(QStringLiteral("111"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000200"));
    t.dm.BuscaCodigoEmitente(QStringLiteral("222"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000300"));
    t.dm.BuscaCodigoEmitente(QStringLiteral("333"), codigo);
    // When neither table knows the number the argument is cleared; the 00000300 of the previous
    // call must not linger, or the caller would take it for a match.
    EXPECT_EQ(codigo, QString());
}

// Credits belong to the server under these settings, and here none is configured. Writing returns
// false and reading returns null, with no fallback to the local database.
TEST(Receber, CreditoExigeOServidorQuandoOsCreditosMoramLa)
{
    ReceberTeste t(false);
    // A local credit with 10 still unused, which a mistaken local read would find; the null result
    // below therefore proves that the local table was not consulted.
    t.local.Insere(QStringLiteral("Creditos"), {{{QStringLiteral("IdCredito"), 1},
                                                 {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                 {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                 {QStringLiteral("TipoRegistro"), QStringLiteral("C")},
                                                 {QStringLiteral("ValorMovimento"), 10.0},
                                                 {QStringLiteral("ValorAproveitado"), 0.0}}});
    EXPECT_FALSE(t.dm.GravaCredito(25.0));
    EXPECT_EQ(t.local.Le(QStringLiteral("Creditos"), {QStringLiteral("IdCredito")}).size(), 1u) << "no row written";
    EXPECT_EQ(t.dm.BuscaCreditosCliente(QStringLiteral("01"), QStringLiteral("00000123")), nullptr);
}

// Writes a credit through the module and reads it back, checking that it lands on the server and
// leaves the local table empty.
TEST(Receber, CreditoGravadoELidoNoServidor)
{
    ReceberTeste t;
    // Replaces the closing built by the fixture with a bare one that has only a customer code, so
    // the credit is written without the customer's name.
    t.env.impressora().DefineEncerramento(std::make_unique<TEncerramento>());
    t.encerramento().SetCliente(std::make_unique<TCliente>());
    t.encerramento().GetCliente()->SetCodCliente(QStringLiteral("00000123"));
    // A fatal check, since everything below reads the row this call writes.
    ASSERT_TRUE(t.dm.GravaCredito(25.5));
    EXPECT_EQ(t.servidor.Le(QStringLiteral("Creditos"),
                            {QStringLiteral("CodEmpresa"), QStringLiteral("TipoDocumento"), QStringLiteral("Documento"),
                             QStringLiteral("CodCliente"), QStringLiteral("TipoRegistro"),
                             QStringLiteral("TipoDocumentoBaixa"), QStringLiteral("DocumentoBaixa"),
                             QStringLiteral("DataMovimento"), QStringLiteral("ValorMovimento"),
                             QStringLiteral("ValorAproveitado"), QStringLiteral("UsuAlteracao")}),
              (TestDatabase::Lidas{
                  {"01", "56", "01000042", "00000123", "C", "0", "00000000", "15/03/2024", "25,5", "0", "CAIXA1"}}));
    EXPECT_TRUE(t.local.Le(QStringLiteral("Creditos"), {QStringLiteral("IdCredito")}).empty());
    // A second credit whose whole 10 is already used, so nothing remains of it. The listing must
    // skip it and return only the 25.5 just written.
    t.servidor.Insere(QStringLiteral("Creditos"), {{{QStringLiteral("IdCredito"), 900},
                                                    {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("Documento"), QStringLiteral("00000009")},
                                                    {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                    {QStringLiteral("TipoRegistro"), QStringLiteral("C")},
                                                    {QStringLiteral("ValorMovimento"), 10.0},
                                                    {QStringLiteral("ValorAproveitado"), 10.0}}});
    auto creditos = t.dm.BuscaCreditosCliente(QStringLiteral("01"), QStringLiteral("00000123"));
    ASSERT_TRUE(creditos);
    ASSERT_EQ(creditos->Count(), 1) << "a used-up credit is not listed";
    EXPECT_DOUBLE_EQ(creditos->GetItem(0)->GetValorMov(), 25.5);
    EXPECT_EQ(creditos->GetItem(0)->GetTipoDocto(), QStringLiteral("56"));
}

// Fixture for cheques held against one tax number. The rows differ only in company, cheque number
// and returned flag; bank, branch, account, drawee and value are the same in all.
class ChequesEmitente : public ::testing::Test {
protected:
    void Cheque(const QString& empresa, const QString& numero, const QString& devolvido)
    {
        t.local.Insere(QStringLiteral("PreTerc"), {{{QStringLiteral("CodEmpresa"), empresa},
                                                    {QStringLiteral("CodBanco"), QStringLiteral("001")},
                                                    {QStringLiteral("CodAgen"), QStringLiteral("1234")},
                                                    {QStringLiteral("Conta"), QStringLiteral("55")},
                                                    {QStringLiteral("NumCheque"), numero},
                                                    {QStringLiteral("CgcCpf"), QStringLiteral("12345678909")},
                                                    {QStringLiteral("Sacado"), QStringLiteral("MARIA")},
                                                    {QStringLiteral("Dt_Emissao"), QDate(2024, 3, 1)},
                                                    {QStringLiteral("Dt_Entrada"), QDate(2024, 4, 1)},
                                                    {QStringLiteral("VlrCheque"), 80.0},
                                                    {QStringLiteral("ChDevolvido"), devolvido}}});
    }
    ReceberTeste t;
};

// The two queries differ in scope. The returned-cheque check looks only at company 01, so it stays
// true until that company has a returned cheque of its own. The listing covers every company.
TEST_F(ChequesEmitente, DevolvidosDaEmpresaEChequesDeTodasAsEmpresas)
{
    // The cheques are added one at a time, with a check after each, so that the change to false
    // can be put down to the last one alone.
    Cheque(QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("S"));
    EXPECT_TRUE(t.dm.VerificaSemChequeDevolvido(QStringLiteral("12345678909"))) << "another company's";
    Cheque(QStringLiteral("01"), QStringLiteral("11"), QStringLiteral("N"));
    EXPECT_TRUE(t.dm.VerificaSemChequeDevolvido(QStringLiteral("12345678909")));
    Cheque(QStringLiteral("01"), QStringLiteral("12"), QStringLiteral("S"));
    EXPECT_FALSE(t.dm.VerificaSemChequeDevolvido(QStringLiteral("12345678909")));

    auto todos = t.dm.BuscaChequesEmitente(false, QStringLiteral("12345678909"));
    ASSERT_TRUE(todos);
    // All three cheques, from both companies; the returned ones are number 10 of company 02 and
    // number 12 of company 01.
    EXPECT_EQ(todos->Count(), 3);
    auto devolvidos = t.dm.BuscaChequesEmitente(true, QStringLiteral("12345678909"));
    ASSERT_TRUE(devolvidos);
    EXPECT_EQ(devolvidos->Count(), 2);
    // Either of the two may come first: the fields checked below hold the same values in both.
    const TCheque& c = *devolvidos->GetItem(0);
    EXPECT_EQ(c.GetTipo(), QString::fromLatin1(TCheque::Predatado));
    EXPECT_EQ(c.GetCliente(), QStringLiteral("MARIA"));
    EXPECT_EQ(c.GetAgencia(), QStringLiteral("1234"));
    EXPECT_DOUBLE_EQ(c.GetValor(), 80.0);
    // No cheque found gives a null pointer, not an empty list, so callers must test the result
    // before using it.
    EXPECT_EQ(t.dm.BuscaChequesEmitente(false, QStringLiteral("999")), nullptr);
}

// The two rows share bank, branch, account and number and differ only in company, so they count as
// the same cheque. The list keeps one and reports the other with a message.
TEST_F(ChequesEmitente, OMesmoChequeDuasVezesVemUmaSo)
{
    Cheque(QStringLiteral("01"), QStringLiteral("10"), QStringLiteral("N"));
    Cheque(QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("N"));
    MessageScript mensagens;
    // Registered before the search, because the message appears while the list is being filled.
    mensagens.Expect(QStringLiteral("Cheque já Informado!"), mtInformacao);
    auto cheques = t.dm.BuscaChequesEmitente(false, QStringLiteral("12345678909"));
    ASSERT_TRUE(cheques);
    EXPECT_EQ(cheques->Count(), 1);
}

} // namespace
