// The Bematech cash operations, drawer, X and Z and the daylight-saving switch over
// libBEMAFI32.so and the simulated printer.
#include "BematechTeste.h"

#include "core/config/classParamEcf.h"

using teste_bematech::BematechTeste;
using teste_bematech::kAgora;

namespace {

class BematechCaixa : public BematechTeste {
protected:
    // The drawer setting is on for these tests; the one about an unconfigured drawer turns it off
    // while running.
    BematechCaixa()
        : BematechTeste(Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("ABRIRGAVETA"), QStringLiteral("S")))
    {
    }
    // A day whose available cash is 130,00: sales, exempt, non-incidence, substitution and a
    // receipt, less a withdrawal, plus a supply.
    void PreparaImpressora(simecf::Estado& e) override
    {
        // Amounts are in cents: 10000 + 500 + 250 + 250 + 1000 - 2000 + 3000 = 13000, the 130,00
        // that the withdrawal limit is tested against.
        e.dia.aliquotas[0] = 10000;
        e.dia.isento = 500;
        e.dia.naoIncidencia = 250;
        e.dia.substituicao = 250;
        e.dia.naoFiscais[0] = 1000;
        e.dia.sangrias = 2000;
        e.dia.suprimentos = 3000;
        // Marks the day as already in movement, which makes the printer defer the daylight-saving
        // change in that test.
        e.movimento = kAgora.date();
    }
};

} // namespace

TEST_F(BematechCaixa, WithdrawalUpToTheDaysAvailableCash)
{
    const struct {
        const char* nome;
        double valor;
        bool permitido;
    } casos[] = {
        {"equal to the available 130,00", 130.0, true}, {"one cent more", 130.01, false}, {"less", 0.01, true}};
    // The limit is inclusive: 13000 cents are allowed and 13001 are refused.
    for (const auto& c : casos)
        EXPECT_EQ(driver().ValidaValorSangria(c.valor), c.permitido) << c.nome;
}

TEST_F(BematechCaixa, UnreadableTotalsRefuseTheWithdrawalWithAMessageAndPrintNothing)
{
    const qsizetype documentos = Estado().documentos.size();
    Falha(QStringLiteral("Bematech_FI_VerificaTotalizadoresParciais"), QStringLiteral("naoNumerico"));
    ctx.mensagens.Expect(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro);
    // 1,00 is far below the available 130,00, so the refusal comes only from the totals that could
    // not be read.
    EXPECT_FALSE(driver().ValidaValorSangria(1.0));
    EXPECT_EQ(Estado().documentos.size(), documentos);
}

TEST_F(BematechCaixa, WithdrawalSupplyAndDayOpeningReachCountersTotalsAndPaper)
{
    // A copy taken before the operations, so counters and totals are compared as differences and
    // do not depend on the starting state.
    const simecf::Estado antes = Estado();
    ASSERT_TRUE(driver().Sangria(20.0));
    ASSERT_TRUE(driver().Suprimento(150.0));
    // The library receives amounts as text with a decimal comma and two places.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_Suprimento")), (QJsonArray{"150,00", ""}));
    ASSERT_TRUE(driver().AberturaDia(50.0));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_AberturaDoDia")), (QJsonArray{"50,00", ""}));

    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 3) << "withdrawal, supply and the opening's supply; its X reading is fiscal";
    EXPECT_EQ(depois.coo, antes.coo + 4) << "the X reading takes a COO";
    EXPECT_EQ(depois.dia.sangrias, antes.dia.sangrias + 2000);
    // The opening amount counts as a supply, so 50,00 is added to the 150,00: 15000 + 5000 cents.
    EXPECT_EQ(depois.dia.suprimentos, antes.dia.suprimentos + 15000 + 5000);
    // Label and right-aligned amount fill a 48-column line: 7 + 41 here and 10 + 38 for the
    // supply.
    EXPECT_TRUE(Papel().contains(QStringLiteral("SANGRIA") + QStringLiteral("20,00").rightJustified(41)));
    EXPECT_TRUE(Papel().contains(QStringLiteral("SUPRIMENTO") + QStringLiteral("150,00").rightJustified(38)));
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
}

TEST_F(BematechCaixa, DrawerOpenedByTheSaleAndClosedByHand)
{
    ASSERT_TRUE(driver().AbreGaveta());
    EXPECT_TRUE(Estado().gavetaAberta);
    EXPECT_TRUE(driver().VerificaGaveta());
    // Closes the drawer in the printer's state, as a person would, with no command from the
    // driver.
    Altera([](simecf::Estado& e) { e.gavetaAberta = false; });
    EXPECT_FALSE(driver().VerificaGaveta());

    Falha(QStringLiteral("Bematech_FI_VerificaEstadoGaveta"), QStringLiteral("recusa"));
    EsperaRecusa();
    EXPECT_TRUE(driver().VerificaGaveta()) << "a drawer that cannot be read counts as open";
}

TEST_F(BematechCaixa, DrawerLeftAloneWhileItemsAreQueuedOrWhenNotConfigured)
{
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 1.0);
    Item(QStringLiteral("3"), 1, 1.0);
    // The call count is the real check of this test: the driver must decide without asking the
    // library.
    const qsizetype antes = NumeroChamadas();
    EXPECT_TRUE(driver().AbreGaveta());
    // AbreGaveta reports success although nothing was opened, so the sale is not held up, and the
    // drawer is then answered as closed.
    EXPECT_FALSE(driver().VerificaGaveta());
    EXPECT_EQ(NumeroChamadas(), antes) << "two items still to sell";
    EXPECT_FALSE(Estado().gavetaAberta);

    ctx.ambiente.controle().SetIndiceItem(2);
    ctx.params().LocalConfig.ABRIRGAVETA = QStringLiteral("N");
    // The printer now has its drawer open, so the false answer below can only come from the
    // driver's own decision. The setting is changed in a running driver and must take effect at
    // once.
    Altera([](simecf::Estado& e) { e.gavetaAberta = true; });
    EXPECT_FALSE(driver().VerificaGaveta());
    EXPECT_EQ(NumeroChamadas(), antes);
}

TEST_F(BematechCaixa, ReductionTakesTheClocksDateAndTimeAndWritesTheFiscalMemory)
{
    ASSERT_TRUE(driver().LeituraX());
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
    const simecf::Estado antes = Estado();
    ASSERT_TRUE(driver().ReducaoZ());
    // Date and time come from the test's clock, 15 March 2024 at 10:00, in two separate texts.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_ReducaoZ")), (QJsonArray{"15/03/2024", "10:00:00"}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.crz, antes.crz + 1);
    // An assertion, because last() below needs at least one entry.
    ASSERT_EQ(depois.memoriaFiscal.size(), antes.memoriaFiscal.size() + 1);
    EXPECT_EQ(depois.memoriaFiscal.last().movimento, kAgora.date());
    // The day's totals move into the fiscal memory record; 3000 is the supply set in
    // PreparaImpressora.
    EXPECT_EQ(depois.memoriaFiscal.last().totais.suprimentos, 3000);
}

TEST_F(BematechCaixa, DaylightSavingSwitchEndsTheProgramOnlyWhenThePrinterMovedItsClock)
{
    // Movement since the last Z: the printer defers the change to the next reduction.
    EXPECT_FALSE(driver().AlternaHorarioVerao());
    EXPECT_EQ(ctx.terminacoes, 0);
    EXPECT_TRUE(Estado().relogio.trocaVeraoPendente);

    // Puts the printer in the state it has after a reduction, with no movement and no change
    // pending, so the next attempt moves the clock right away.
    Altera([](simecf::Estado& e) {
        e.movimento = QDate();
        e.relogio.trocaVeraoPendente = false;
    });
    // The printer's clock has moved one hour ahead of the system's, beyond the accepted
    // difference, so the usual clock warning appears before the program ends.
    ctx.mensagens.Expect(
        QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: 15/03/2024 "
                       "11:00\rSistema: 15/03/2024 10:00\rVocê deve acertar a Data/Hora do sistema e/ou "
                       "da impressora."),
        mtErro);
    EXPECT_TRUE(driver().AlternaHorarioVerao());
    EXPECT_EQ(ctx.terminacoes, 1);
}

TEST_F(BematechCaixa, ReceiptClearsTheCachedCooAndAuthenticationPrints)
{
    QString coo;
    // This first reading fills the cache. If the receipt did not clear it, the second reading
    // would repeat the same number instead of giving the next one.
    driver().RetornaCOO(coo);
    ASSERT_TRUE(driver().EmiteRecebimento(
        {QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"), QStringLiteral("Dinheiro")}, 12.5));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), (QJsonArray{"01", "12,50", "Dinheiro"}));
    // 12,50 is added as 1250 cents to the 1000 already in the first non-fiscal total.
    EXPECT_EQ(Estado().dia.naoFiscais[0], 1000 + 1250);
    QString depois;
    driver().RetornaCOO(depois);
    EXPECT_EQ(depois.toInt(), coo.toInt() + 1);
    ASSERT_TRUE(driver().Autentica(0));
    EXPECT_TRUE(Papel().contains(QStringLiteral("AUTENTICACAO COO:")));
}
