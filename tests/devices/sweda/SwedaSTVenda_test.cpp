// The Sweda ST coupon over libCONVECF.so and the simulated printer: the opening's checks, a
// whole sale through the item step, replies lost on the way back, a coupon left open by a
// power failure, and the linked vouchers and cash.
#include "SwedaSTTeste.h"

#include "core/controle/uThreadImp2.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "harness/FakeDatabase.h"

using teste_sweda_st::SwedaSTTeste;

namespace {

// What the driver shows when a command gets no answer; the tests expect it for a dropped command
// and for a printer that switched off.
const QString kSemResposta = QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando");
const QString kAbre = QStringLiteral("ECF_AbreCupomMFD");
const QString kVendeItem = QStringLiteral("ECF_VendeItem");
const QString kIniciaFechamento = QStringLiteral("ECF_IniciaFechamentoCupom");
const QString kPagamento = QStringLiteral("ECF_EfetuaFormaPagamentoDescricaoForma");
const QString kTermina = QStringLiteral("ECF_TerminaFechamentoCupom");

// The index of the first paper line from `desde` on that contains `trecho`; -1 when none.
qsizetype Linha(const QStringList& papel, const QString& trecho, qsizetype desde)
{
    // Starting at or past the end skips the loop and gives -1, so a caller may pass the index
    // after the last hit without checking it against the size.
    for (qsizetype i = desde; i < papel.size(); ++i)
        if (papel[i].contains(trecho))
            return i;
    return -1;
}

// The coupon tests' fixture. The settings come in through the constructor so that a derived
// fixture can add its own before the driver is built.
class SwedaSTCupom : public SwedaSTTeste {
protected:
    explicit SwedaSTCupom(IniBuilder ini = Ini()) : SwedaSTTeste(std::move(ini)) {}

    // The only cheque of the sale: post-dated when it enters after its issue date.
    void UnicoCheque(double valor, bool predatado) const
    {
        TColCheques& cheques = *Enc().GetCheques();
        // The sale record outlives the call, so a cheque left by an earlier call would stay beside
        // the new one and blur which kind the sale has.
        while (cheques.Count() > 0)
            cheques.Exclui(0);
        auto c = std::make_unique<TCheque>();
        c->SetValor(valor);
        c->SetDtEmissao(QStringLiteral("15/03/2024"));
        // With the issue on 15/03, an entry on 16/03 makes the cheque post-dated, and one on 15/03
        // makes it a cash cheque.
        c->SetDtEntrada(predatado ? QStringLiteral("16/03/2024") : QStringLiteral("15/03/2024"));
        cheques.Add(std::move(c));
    }
};

// Two copies, a pause of 3000 and three blank lines: the voucher test derives its counts from
// these values, so changing one here changes what it must expect.
class SwedaSTVinculados : public SwedaSTCupom {
protected:
    SwedaSTVinculados()
        : SwedaSTCupom(Ini()
                           .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 2)
                           .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 3000)
                           .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 3))
    {
    }
};

// A day whose available cash is 50,00: a sale of 100,00 less a withdrawal of 70,00, plus a
// supply of 20,00.
class SwedaSTCaixa : public SwedaSTTeste {
protected:
    void PreparaImpressora(simecf::Estado& e) override
    {
        SwedaSTTeste::PreparaImpressora(e);
        // The simulated day counts in cents: 10000 - 7000 + 2000 leaves 5000, while
        // ValidaValorSangria takes the same limit as 50.0.
        e.dia.aliquotas[0] = 10000;
        e.dia.sangrias = 7000;
        e.dia.suprimentos = 2000;
        e.movimento = teste_sweda_st::kAgora.date();
    }
};

} // namespace

// The cases share one fixture and run in order, so the second has to undo the state that the first
// one set.
TEST_F(SwedaSTCupom, OpeningRunsTheBaseChecksFirst)
{
    const struct {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;
        int tipo;
    } casos[] = {
        {"cash not open", [this] { ctx.ambiente.banco().caixaAberto = false; },
         QStringLiteral("Caixa Não Aberto Para Este Usuário"), mtErro},
        {"next COO recorded",
         [this] {
             // Without opening the cash again, the first case's check would still stop the opening
             // and the recorded COO would not be reached.
             ctx.ambiente.banco().caixaAberto = true;
             // The number the next coupon would take, as six digits with leading zeros: a counter
             // at 120 gives 000121.
             ctx.ambiente.banco().cuponsGravados << QStringLiteral("%1").arg(Estado().coo + 1, 6, 10, QLatin1Char('0'));
         },
         QStringLiteral(
             "Cupom já existe no banco de dados!\rFavor incrementar o número do PDV no sistema de configurações."),
         mtInformacao},
    };
    for (const auto& c : casos) {
        c.prepara();
        ctx.mensagens.Expect(c.mensagem, c.tipo);
        EXPECT_FALSE(driver().AbreCupom(QString())) << c.nome;
        ctx.mensagens.VerifyAndClear();
    }
    // Counted over both cases: a failed check ends the opening before the printer is asked for a
    // coupon.
    EXPECT_EQ(Quantas(kAbre), 0);
}

TEST_F(SwedaSTCupom, OpenedButCooUnreadableFails)
{
    // The base check's read and the settlement's read before the opening pass; the read
    // after it gets no answer.
    Falha(QStringLiteral("ECF_NumeroCupom"), QStringLiteral("semResposta"), 2);
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().AbreCupom(QString()));
    // The opening did go out, with three empty arguments, so the failure comes from the COO read
    // that follows it and not from a refused opening.
    EXPECT_EQ(Argumentos(kAbre), (QJsonArray{QString(), QString(), QString()}));
}

TEST_F(SwedaSTCupom, WholeSaleThroughTheItemStepAndTheClosing)
{
    const simecf::Estado antes = Estado();
    // 0.75 x 12.90 is 9.675, which the printer books as 9.68; the half cent is there to pin the
    // rounding.
    TProduto& pesado = Item(QStringLiteral("10"), 0.75, 12.90);
    pesado.SetDescricao(QStringLiteral("QUEIJO PRATO"));
    pesado.SetUnidadeSaida(QStringLiteral("KG"));
    TProduto& grade = Item(QStringLiteral("20"), 1, 15.0);
    grade.SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA"));
    grade.SetDescGrade(QStringLiteral("AZUL M"));
    Item(QStringLiteral("30"), 1, 20.0, 2.0);
    // Item() only queues the items here; the sale happens when the pending steps are run, one step
    // for each of the three.
    TEscalonadorEmLinha escalonador;
    EXPECT_EQ(escalonador.ExecutaPendentes(), 3);
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 3);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 3) << "one commit per item step";

    // The items come to 9.68 + 15.00 + 20.00 = 44.68. Less the third item's discount of 2.00 and
    // this 1.00, 41.68 is due; the payments add up to 45.00, which leaves the change of 3.32
    // looked for on the paper.
    Enc().SetAjuste(-1.0);
    Enc().SetVlrDinheiro(20.0);
    Enc().SetVlrCheque(10.0);
    Cartao(5.0);
    Cartao(10.0);
    ASSERT_TRUE(driver().FechaCupom());

    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.coo, antes.coo + 1);
    EXPECT_EQ(depois.ccf, antes.ccf + 1);
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    ASSERT_EQ(depois.ultimoCupom->itens.size(), 3);
    // The 37th character is the M of MANGA, hence the lone M before the grade's own text.
    EXPECT_EQ(depois.ultimoCupom->itens.at(1).descricao, QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA M AZUL M"))
        << "cut at 37 and followed by the grade";
    // Neither the item's discount nor the coupon's lowers the grand total: it grows by 4468 cents,
    // not by the 4168 due.
    EXPECT_EQ(depois.grandeTotal - antes.grandeTotal, 968 + 1500 + 2000) << "the items' gross amounts";
    const QStringList papel = depois.Papel();
    qsizetype i = 0;
    // Each search starts after the previous hit, so the texts must appear in this order and the
    // two card payments must take two separate lines. The cheque is expected before the cash
    // although the cash was set first.
    for (const QString& trecho :
         {QStringLiteral("001 10 QUEIJO PRATO"), QStringLiteral("002 20 CAMISETA MALHA PENTEADA GOLA"),
          QStringLiteral("003 30"), QStringLiteral("DESCONTO R$ "), QStringLiteral("Cheque"),
          QStringLiteral("Dinheiro"), QStringLiteral("Cartao"), QStringLiteral("Cartao"),
          QStringLiteral("TROCO R$ 3,32")}) {
        const qsizetype achada = Linha(papel, trecho, i);
        ASSERT_GE(achada, 0) << trecho.toStdString() << " after line " << i << "\n" << papel.join(u'\n').toStdString();
        i = achada + 1;
    }
    // The adjustment of -1.0 travels as a discount letter and an unsigned amount in cents, so the
    // sign must not show up in the number.
    EXPECT_EQ(Argumentos(kIniciaFechamento),
              (QJsonArray{QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("100")}));
}

// An untaxed item goes with the driver's own code for its kind, and the printer takes it
// under that kind's total.
TEST_F(SwedaSTCupom, UntaxedItemsByTheDriversCodes)
{
    // Each code is paired with a pointer to the total it should feed, so the same table drives
    // both the sales and the check after the closing.
    const std::pair<QString, qint64 simecf::TotaisDia::*> tipos[] = {
        {driver().CodSubstituicao, &simecf::TotaisDia::substituicao},
        {driver().CodIsencao, &simecf::TotaisDia::isento},
        {driver().CodNaoIncidencia, &simecf::TotaisDia::naoIncidencia}};
    int n = 0;
    for (const auto& [codigo, total] : tipos) {
        TProduto& p = Item(QString::number(++n), 1, 2.0);
        p.SetCodAliquota(codigo);
        p.SetAliquota(0);
        ASSERT_TRUE(Vende()) << codigo.toStdString();
    }
    Enc().SetVlrDinheiro(6.0);
    ASSERT_TRUE(driver().FechaCupom());
    // One sale of 2.00 for each kind gives 200 in each total; two codes landing under one kind
    // would show 400 there and 0 elsewhere.
    for (const auto& [codigo, total] : tipos)
        EXPECT_EQ(Estado().dia.*total, 200) << codigo.toStdString();
}

TEST_F(SwedaSTCupom, ItemRepliesLostOrMissing)
{
    CupomDeDez();
    // Taken before the sale because the growth of the grand total is what tells a sold item from a
    // lost one: 3.50 must add 350.
    const qint64 gt = Estado().grandeTotal;
    Item(QStringLiteral("2"), 1, 3.5);
    // Here the printer does the work and only its answer is lost; with "semResposta", further
    // down, it does nothing at all. The driver sees the same silence in both and must tell them
    // apart.
    Falha(kVendeItem, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(Vende()) << "taken, as the grand total shows";
    EXPECT_EQ(Estado().grandeTotal, gt + 350);
    EXPECT_EQ(Estado().cupom->itens.size(), 2);

    const QString papel = Papel();
    Item(QStringLiteral("3"), 1, 4.0);
    Falha(kVendeItem, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().VendeItem());
    EXPECT_EQ(Papel(), papel);
    // One sale from CupomDeDez and one for each item here; sending either of them again would make
    // it four and could charge the item twice.
    EXPECT_EQ(Quantas(kVendeItem), 3) << "never sent again";
}

TEST_F(SwedaSTCupom, CloseReplyLostCountsAsClosedOnce)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    Falha(kTermina, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    // The coupon is no longer open in the printer, which is why a closing without an answer may
    // count as done.
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Quantas(kTermina), 1);
}

TEST_F(SwedaSTCupom, AdjustmentReplyLostIsSettledByTheFirstPayment)
{
    const struct {
        const char* efeito;
        bool fecha;
    } casos[] = {{"semResposta", false}, {"respostaPerdida", true}};
    CupomDeDez();
    Enc().SetAjuste(-1.0);
    Enc().SetVlrDinheiro(9.0);
    // Both rounds work on the same coupon. In the first the adjustment never takes effect, so the
    // closing fails and can be started afresh; in the second it takes effect without an answer and
    // the closing goes through. In the opposite order the first round would close the coupon and
    // leave none for the second.
    for (const auto& c : casos) {
        Falha(kIniciaFechamento, QLatin1String(c.efeito));
        if (!c.fecha) // the refused question is the last command the status reports
            ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
                .Expect(kSemResposta, mtErro);
        EXPECT_EQ(driver().FechaCupom(), c.fecha) << c.efeito;
        ctx.mensagens.VerifyAndClear();
    }
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Ocorrencias(QStringLiteral("DESCONTO R$ ")), 1) << "no second adjustment";
    EXPECT_EQ(Ocorrencias(QStringLiteral("Dinheiro")), 1);
}

TEST_F(SwedaSTCupom, RefusedPaymentThenProgrammingFixedSendsNothingTwice)
{
    // With no "Cartao" programmed, the cheque of 4.00 is accepted and the card of 5.00 refused,
    // which leaves the closing halfway: 9.00 due, 4.00 paid.
    Altera([](simecf::Estado& e) {
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque")});
    });
    CupomDeDez();
    Enc().SetAjuste(-1.0);
    Enc().SetVlrCheque(4.0);
    Cartao(5.0);
    ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função."), mtErro)
        .Expect(QStringLiteral("Forma de pagamento não configurada corretamente.\rVenda não poderá ser finalizada. "
                               "Verifique as configurações."),
                mtAlerta);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();
    // The missing kind is added at the end, so the two already programmed keep their positions
    // while the coupon is still open.
    Altera([](simecf::Estado& e) {
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartao")});
    });
    EXPECT_TRUE(driver().FechaCupom());
    // The counts cover both closings: the second one resumes at the refused card and repeats
    // neither the adjustment nor the cheque.
    EXPECT_EQ(Quantas(kIniciaFechamento), 1);
    EXPECT_EQ(Ocorrencias(QStringLiteral("DESCONTO R$ ")), 1);
    EXPECT_EQ(Ocorrencias(QStringLiteral("Cheque ")), 1);
}

TEST_F(SwedaSTCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // The first two sales pass and the third switches the printer off, so the coupon stays open
    // with nothing able to close it.
    Falha(kVendeItem, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(Vende());
    // Kept from before the restart: the warning must name this coupon, and the next one must have
    // a higher number.
    const int coo = Estado().coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TSwedaST100>();
    novo->DefineDormidor(ctx.Dormidor());
    // The reference is taken before the move, since the context owns the driver afterwards and the
    // pointer is left empty. It also hides the fixture's driver() for the rest of the test.
    TSwedaST100& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    ctx.mensagens.Expect(
        QStringLiteral("Cupom fiscal aberto!\rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
        mtInformacao);
    // The check only announces the cancellation and returns false; the coupon is cancelled by the
    // separate call below.
    EXPECT_FALSE(driver.VerificaCupomAberto());
    // The control object survives the change of driver, unlike in a program that starts again, so
    // its open-coupon mark is cleared by hand.
    ctx.ambiente.controle().SetCupomAberto(false);
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_FALSE(driver.ExisteCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1);

    ASSERT_TRUE(driver.AbreCupom(QString()));
    EXPECT_EQ(Estado().cupom->coo, Estado().coo);
    // Only growth is required, not exactly one more, so the test does not depend on how many
    // numbers the cancellation uses.
    EXPECT_GT(Estado().coo, coo);
}

TEST_F(SwedaSTCupom, OpeningAndCancellationRepliesLostAreSettledByTheCouponState)
{
    const int coo = Estado().coo;
    Falha(kAbre, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().AbreCupom(QString()));
    EXPECT_EQ(Estado().cupom->coo, coo + 1);
    EXPECT_EQ(Quantas(kAbre), 1);

    // The same loss on the way out: the cancellation is accepted because no coupon is open any
    // more, and it is sent once.
    Falha(QStringLiteral("ECF_CancelaCupom"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().CancelaCupom());
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Quantas(QStringLiteral("ECF_CancelaCupom")), 1);

    // Now the command has no effect, so the state shows no coupon and the opening must fail
    // instead of being taken as done.
    Falha(kAbre, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().AbreCupom(QString())) << "nothing done";
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(SwedaSTVinculados, CardVouchersWithCopiesPausesAndBlankLines)
{
    // The coupon's payments are in cents and the cards' values below in units: 500 and 700 stand
    // for 5.0 and 7.0.
    CupomFechado({{QStringLiteral("Cartao"), 500}, {QStringLiteral("Cartao"), 700}});
    const int cdc = Estado().cdc;
    TColCartoes cartoes;
    for (double valor : {5.0, 7.0}) {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        c->SetLinhasComprovante({QStringLiteral("CARTAO %1").arg(valor)});
        cartoes.Add(std::move(c));
    }
    // Drops the pauses recorded so far, so that the count below covers the vouchers alone.
    ctx.pausas.clear();
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Estado().cdc, cdc + 2) << "one voucher per card";
    EXPECT_EQ(Ocorrencias(QStringLiteral("CARTAO 5")), 2) << "two copies";
    EXPECT_EQ(ctx.pausas.count(3000), 2) << "one pause between each card's copies";
    // The blank lines are added to the card's own list, so the caller's collection is changed by
    // the printing: 1 + 3 = 4.
    EXPECT_EQ(cartoes.GetCartao(0)->GetLinhasComprovante().size(), 4) << "its line and 3 blank ones";
}

TEST_F(SwedaSTCupom, ChangeCreditVoucherUnderTheChequesKind)
{
    const struct {
        const char* nome;
        bool predatado;
        QString forma;
    } casos[] = {
        {"cash cheque", false, QStringLiteral("Cheque")},
        {"post-dated only", true, QStringLiteral("Predatado")},
    };
    for (const auto& c : casos) {
        Altera([](simecf::Estado& e) {
            simecf::ProgramaFormas(e,
                                   {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Predatado")});
        });
        CupomFechado({{c.forma, 1000}});
        driver().cacheCOO.clear(); // as the next coupon's opening leaves it
        UnicoCheque(10.0, c.predatado);
        // Both totals are set alike in both cases, so only the cheque's dates can decide which
        // kind the voucher is opened under.
        Enc().SetVlrCheque(10.0);
        Enc().SetVlrChPreDatado(10.0);
        const int cdc = Estado().cdc;
        driver().ImprimeVinculadoCreditoTroco({QStringLiteral("CREDITO 1,00")});
        EXPECT_EQ(Estado().cdc, cdc + 1) << c.nome;
        EXPECT_EQ(Argumentos(QStringLiteral("ECF_AbreComprovanteNaoFiscalVinculado")).at(0).toString(), c.forma)
            << c.nome;
    }
    // Removes the only cheque while the totals keep their 10.0: the empty list alone must be
    // enough to stop the voucher.
    Enc().GetCheques()->Exclui(0);
    const qsizetype antes = NumeroChamadas();
    driver().ImprimeVinculadoCreditoTroco({QStringLiteral("CREDITO 1,00")});
    EXPECT_EQ(NumeroChamadas(), antes) << "no voucher to print into: nothing sent";
}

TEST_F(SwedaSTCaixa, WithdrawalLimitIsTheDaysCash)
{
    // The limit itself is allowed, so the comparison has to include equality.
    EXPECT_TRUE(driver().ValidaValorSangria(50.0)) << "equal passes";
    EXPECT_FALSE(driver().ValidaValorSangria(50.01)) << "one cent more fails";
}
