// Card rows, the cheque register check, cash postings with their order numbers, the
// coupon checks and the Farmácia Popular rows, on a real database.
#include "VendaTeste.h"

#include "core/registros/classCheque.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Linhas;
using sql::teste::VendaTeste;

// Builds one EncCartao row for coupon 000042 in which only the identification, the network code
// kept in Convenio and the cancelled flag vary, so a difference between rows in a result can only
// come from those three.
TestDatabase::Linha Cartao(const char* identificacao, const char* rede, const char* cancelado)
{
    return {{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
            {QStringLiteral("Pdv"), QStringLiteral("0001")},
            {QStringLiteral("Cupom"), QStringLiteral("000042")},
            {QStringLiteral("Identificacao"), QLatin1String(identificacao)},
            {QStringLiteral("Convenio"), QLatin1String(rede)},
            {QStringLiteral("Valor"), 25.5},
            {QStringLiteral("NomeRede"), QStringLiteral("REDE")},
            {QStringLiteral("Documento"), QStringLiteral("NSU1")},
            {QStringLiteral("Data"), QDate(2024, 3, 15)},
            {QStringLiteral("Cancelado"), QLatin1String(cancelado)}};
}

// The lookup joins each card to CartCon through its network code, and the cancellation is keyed by
// coupon and identification together.
TEST(CartoesCupom, SoOsValidosComRedeCadastradaVoltamEACancelaSoAIdentificacaoDada)
{
    VendaTeste v;
    v.banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), QStringLiteral("0001")},
                                                {QStringLiteral("Nome"), QStringLiteral("VISA")}}});
    // Each rejected row fails for one reason only: card 1 has the registered network 0001 but is
    // cancelled, while card 3 is not cancelled but names network 0009, which CartCon does not
    // hold. Card 2 passes both conditions.
    v.banco.Insere(QStringLiteral("EncCartao"),
                   {Cartao("1", "0001", "S"), Cartao("2", "0001", "N"), Cartao("3", "0009", "N")});
    auto cartoes = v.dm().BuscaCartoesCupom(QStringLiteral("000042"));
    // A fatal assertion, because the next line dereferences entry 0 and an empty list must end the
    // test here.
    ASSERT_EQ(cartoes->Count(), 1) << "cancelled and network-less rows are left out";
    const TCartao& c = *cartoes->GetCartao(0);
    EXPECT_EQ(c.GetIdentificacao(), QStringLiteral("2"));
    // The row itself carries REDE in NomeRede, so VISA shows that the name comes from the CartCon
    // record.
    EXPECT_EQ(c.GetNome(), QStringLiteral("VISA"));
    EXPECT_EQ(c.GetData(), QStringLiteral("15/03/2024"));
    EXPECT_DOUBLE_EQ(c.GetVlrConvenio(), 25.5);

    // No card of the coupon has identification 77, so the flags must stay S, N, N. The call with 2
    // then turns only the middle one to S, leaving card 3 of the same coupon alone.
    v.dm().CancelaCartaoCupom(QStringLiteral("000042"), QStringLiteral("77"));
    EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}, {"N"}, {"N"}}));
    v.dm().CancelaCartaoCupom(QStringLiteral("000042"), QStringLiteral("2"));
    EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}, {"S"}, {"N"}}));
}

TEST(CartoesCupom, GravaCartaoGuardaOComprovante)
{
    VendaTeste v;
    TCartao c;
    c.SetIdentificacao(QStringLiteral("9"));
    c.SetCodConvenio(QStringLiteral("0001"));
    c.SetVlrConvenio(10);
    // A day other than the 15/03/2024 that the cash posting test expects, so the stored date is
    // seen to be the card's own.
    c.SetData(QStringLiteral("14/03/2024"));
    c.SetLinhasComprovante({QStringLiteral("VIA CLIENTE"), QStringLiteral("APROVADO")});
    v.dm().GravaCartaoCupom(c, QStringLiteral("000042"));
    // The two receipt lines end up in the single column Dados, joined by a line feed. Cancelado is
    // N although the card object was never given a flag.
    EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), {QStringLiteral("Convenio"), QStringLiteral("Data"),
                                                 QStringLiteral("Dados"), QStringLiteral("Cancelado")}),
              (Linhas{{"0001", "14/03/2024", "VIA CLIENTE\nAPROVADO", "N"}}));
}

// PreTerc keeps each number with its check digit attached, while TCheque holds the two apart, so
// they must be joined before comparing: 1234 and 5 give 12345, 99 and 8 give 998, 100 and 7 give
// 1007. True means the cheque is not registered yet.
TEST(ChequeNaoInformado, AgenciaContaENumeroComparadosComSeusDigitos)
{
    VendaTeste v;
    v.banco.Insere(QStringLiteral("PreTerc"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                {QStringLiteral("CODBANCO"), QStringLiteral("001")},
                                                {QStringLiteral("CODAGEN"), QStringLiteral("12345")},
                                                {QStringLiteral("CONTA"), QStringLiteral("998")},
                                                {QStringLiteral("NUMCHEQUE"), QStringLiteral("1007")}}});
    TCheque cheque;
    cheque.SetBanco(QStringLiteral("001"));
    cheque.SetAgencia(QStringLiteral("1234"));
    cheque.SetDigAgencia(QStringLiteral("5"));
    cheque.SetConta(QStringLiteral("99"));
    cheque.SetDigConta(QStringLiteral("8"));
    cheque.SetNumCheque(QStringLiteral("100"));
    cheque.SetDigCheque(QStringLiteral("7"));
    {
        // The block ends the script's life before the second check, which expects no message.
        MessageScript script;
        script.Expect(QStringLiteral("Cheque já informado no Sistema!"), mtAlerta);
        EXPECT_FALSE(v.dm().VerificaChequeNaoInformado(cheque));
    }
    // Only the agency digit changes, making 12346 against the stored 12345. One differing part is
    // enough for the cheque to count as new.
    cheque.SetDigAgencia(QStringLiteral("6"));
    EXPECT_TRUE(v.dm().VerificaChequeNaoInformado(cheque));
}

TEST(MovimentoCaixa, ContaVaziaNaoTomaNumeroEHistoricoCortadoEm50)
{
    VendaTeste v;
    // The empty last argument is the account. The posting is dropped before a number is drawn, and
    // the next one confirms it by receiving 000000000001.
    v.dm().GravaMovimentoCaixa(QStringLiteral("SEM CONTA"), QStringLiteral("5601000042"), 5, QString());
    EXPECT_EQ(v.Conta(QStringLiteral("Movimen")), 0);
    EXPECT_TRUE(v.dm().NumeroOrdemAtual().isEmpty()) << "no order number was taken";

    const QString historico = QString(60, QLatin1Char('H'));
    v.dm().GravaMovimentoCaixa(historico, QStringLiteral("5601000042"), 5, QStringLiteral("1.01"));
    // The caller passes neither the C in DC nor the user and the date, so the module supplies
    // them. The 60 letters given as history come back as 50.
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"),
                   {QStringLiteral("NumOrd"), QStringLiteral("DC"), QStringLiteral("Historico"),
                    QStringLiteral("ValorMov"), QStringLiteral("Usuario"), QStringLiteral("Dt_Movimento")}),
              (Linhas{{"000000000001", "C", std::string(50, 'H'), "5", "CAIXA1", "15/03/2024"}}));
    // An empty account is reported here as a false result, not as an exception.
    EXPECT_FALSE(v.dm().InsereMovimentoCaixa(QStringLiteral("X"), QString(), QStringLiteral("D"), 1, QString()));
}

TEST(MovimentoCaixa, FalhaDoNumeroDeOrdemLancaENadaGrava)
{
    VendaTeste v;
    // Only the number generator is removed and Movimen stays usable, so the empty table at the end
    // is due to the posting stopping at the number.
    v.banco.con().ExecutaDireto(QStringLiteral("DROP PROCEDURE PGERANUMORD"));
    try {
        v.dm().GravaMovimentoCaixa(QStringLiteral("DOACAO"), QStringLiteral("5601000042"), 5, QStringLiteral("1.01"));
        // Reached only when nothing was thrown. FAIL also leaves the test, so the row count below
        // is checked only after the expected exception.
        FAIL() << "a posting went on without an order number";
    } catch (const ErroBancoDados& e) {
        // The message wraps the database's text between a fixed first line and a fixed last line.
        // Those are compared exactly, the middle only for the procedure's name, since the rest of
        // its wording belongs to the engine.
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Ocorreu um erro ao gerar o número de ordem.\n"))) << e.what();
        EXPECT_TRUE(e.Texto().endsWith(QStringLiteral("\nEntre em contato com o suporte!"))) << e.what();
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("PGERANUMORD"))) << "the database's reason is kept";
    }
    EXPECT_EQ(v.Conta(QStringLiteral("Movimen")), 0);
}

TEST(VerificacoesCupom, BancoVazioNaoTemCuponsNemPendenciasEDepoisTem)
{
    VendaTeste v;
    EXPECT_FALSE(v.dm().VerificaCuponsGravados());
    EXPECT_FALSE(v.dm().VerificaMovimentosIntegracao());
    v.banco.Insere(QStringLiteral("MvIntegGeral"), {{{QStringLiteral("Ordem"), 1}}});
    // The coupon is stored already cancelled, which separates two checks: VerificaCuponsGravados
    // counts it, VerificaCupomAtivo does not.
    v.banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                {QStringLiteral("Cupom"), QStringLiteral("000040")},
                                                {QStringLiteral("Cancelado"), QStringLiteral("S")}}});
    EXPECT_TRUE(v.dm().VerificaCuponsGravados());
    EXPECT_TRUE(v.dm().VerificaMovimentosIntegracao());
    EXPECT_FALSE(v.dm().VerificaCupomAtivo(QStringLiteral("000040"), QStringLiteral("0001"), QStringLiteral("01")))
        << "a cancelled coupon is not active";
    // Nothing but the flag changes, so the opposite answer below rests on Cancelado alone.
    v.banco.con().ExecutaDireto(QStringLiteral("update Encerra set Cancelado = 'N'"));
    EXPECT_TRUE(v.dm().VerificaCupomAtivo(QStringLiteral("000040"), QStringLiteral("0001"), QStringLiteral("01")));
}

TEST(VerificacoesCupom, CaixaAbertoSoConsultaComUsaAberturaCaixa)
{
    VendaTeste v;
    // With the table gone, a query on it must fail, which turns the missing table into a probe for
    // whether the check reads it.
    v.banco.con().ExecutaDireto(QStringLiteral("DROP TABLE AberturaCaixa"));
    v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("N");
    EXPECT_TRUE(v.dm().VerificaCaixaAberto()) << "no query is made, so the missing table is never read";
    v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
    // A failed query reaches the caller as an exception and is not turned into a closed cash.
    EXPECT_THROW(v.dm().VerificaCaixaAberto(), sql::ErroBanco);
}

TEST(VerificacoesCupom, CaixaAbertoPeloUsuarioNoDiaDoMovimento)
{
    VendaTeste v;
    v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
    EXPECT_FALSE(v.dm().VerificaCaixaAberto());
    // Dt_Fecha is left null, and that is what marks the opening as still open. Filling it below
    // closes the cash even though user and day still match.
    v.banco.Insere(QStringLiteral("AberturaCaixa"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                      {QStringLiteral("Usuario"), QStringLiteral("CAIXA1")},
                                                      {QStringLiteral("Dt_Abertura"), QDate(2024, 3, 15)}}});
    EXPECT_TRUE(v.dm().VerificaCaixaAberto());
    v.banco.con().ExecutaDireto(QStringLiteral("update AberturaCaixa set Dt_Fecha = '15.03.2024'"));
    EXPECT_FALSE(v.dm().VerificaCaixaAberto()) << "a closed cash is not open";
}

TEST(FarmaciaPopular, LinhasComoDadasUmaPorChaveECancelamento)
{
    VendaTeste v;
    // Every call writes the same company, till and coupon, so a second call is a duplicate header
    // by construction.
    auto grava = [&v] {
        v.dm().GravaFarmaciaPopular(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000042"),
                                    QStringLiteral("12345678901"), QStringLiteral("CRM1"), QStringLiteral("SP"),
                                    QStringLiteral("AUT9"), QStringLiteral("MARIA"), QStringLiteral("N"),
                                    QDate(2024, 3, 1));
    };
    // Only the item number varies, which makes it the part of the key that lets several items
    // share one coupon.
    auto item = [&v](const char* numero) {
        v.dm().GravaItemFarmaciaPopular(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000042"),
                                        QLatin1String(numero), QStringLiteral("000001"), QStringLiteral("0000"), 30, 2,
                                        12.5, 1.25);
    };
    grava();
    item("000");
    item("001");
    // Repeating the header or item 000 raises an error instead of overwriting, and the two item
    // rows read next are still the first ones.
    EXPECT_THROW(grava(), ErroBancoDados);
    EXPECT_THROW(item("000"), ErroBancoDados);
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARI"),
                   {QStringLiteral("ITEM"), QStringLiteral("QUANTIDADEAUTORIZADA"), QStringLiteral("PARCELAMS")}),
              (Linhas{{"000", "30", "12,5"}, {"001", "30", "12,5"}}));
    // Cancelling keeps the header row and its data and only changes CANCELADO, written as N by
    // grava, to S.
    v.dm().CancelaFarmaciaPopular(QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("000042"));
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARC"),
                   {QStringLiteral("CPFPACIENTE"), QStringLiteral("DATAPRESCRICAO"), QStringLiteral("CANCELADO")}),
              (Linhas{{"12345678901", "01/03/2024", "S"}}));
}

} // namespace
