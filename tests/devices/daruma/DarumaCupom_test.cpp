// The Daruma coupon over libDaruma32.so and the simulated printer: item arguments, the
// closing's payments and message, replies lost on the way back, a closing resumed after a
// refusal and a coupon left open by a power failure.
#include "DarumaTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "standins/simecf/ImpressoraSimulada.h"

using teste_daruma::DarumaTeste;

namespace {

// This text belongs to return code 0, which is what the driver reports when a command gets no
// reply and cannot be shown to have run.
const QString kSemResposta = QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando");
const QString kVendeItem = QStringLiteral("Daruma_FI_VendeItem");
const QString kAumenta = QStringLiteral("Daruma_FI_AumentaDescricaoItem");
const QString kIniciaFechamento = QStringLiteral("Daruma_FI_IniciaFechamentoCupom");
const QString kPagamento = QStringLiteral("Daruma_FI_EfetuaFormaPagamentoDescricaoForma");
const QString kTermina = QStringLiteral("Daruma_FI_TerminaFechamentoCupom");

class DarumaCupom : public DarumaTeste {
protected:
    // Payment form names and amounts the printer took, in the order sent.
    QStringList Pagamentos() const
    {
        QStringList formas;
        // Refused attempts are in the call log too, so only calls with result 1 count. A payment
        // refused once and accepted later therefore appears once, as a name and an amount such as
        // "Cartao 6,00".
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            if (c.value(QStringLiteral("funcao")).toString() == kPagamento
                && c.value(QStringLiteral("resultado")).toInt() == 1)
                formas << c.value(QStringLiteral("argumentos")).toArray().at(0).toString() + u' '
                              + c.value(QStringLiteral("argumentos")).toArray().at(1).toString();
        return formas;
    }
};

} // namespace

TEST_F(DarumaCupom, ItemArguments)
{
    struct Caso {
        const char* nome;
        QString tipo;
        double quantidade, preco, desconto;
        int casas;
        const char *quantidadeEnviada, *precoEnviado, *descontoEnviado;
    };
    // Quantities travel in thousandths, so 2.5 becomes 2500 and 1 becomes 1000. Prices are scaled
    // by the item's decimals: 10.5 becomes 1050 with two and 10500 with three. The 0.29 discount
    // checks rounding, because 0.29 * 100 falls just below 29 in floating point and cutting it off
    // would send 28.
    const Caso casos[] = {
        {"2,5 kg", QStringLiteral("F"), 2.5, 1.0, 0, 2, "2500", "100", "0"},
        {"10,5 with 2 decimals", QStringLiteral("I"), 1, 10.5, 0, 2, "1000", "1050", "0"},
        {"10,5 with 3 decimals", QStringLiteral("I"), 1, 10.5, 0, 3, "1000", "10500", "0"},
        {"discount 0,29", QStringLiteral("I"), 1, 10.0, 0.29, 2, "1000", "1000", "29"},
    };
    for (const Caso& c : casos) {
        TProduto& p = Item(QStringLiteral("7"), c.quantidade, c.preco, c.desconto);
        p.SetTipoQuant(c.tipo);
        p.SetNDecimaisValor(c.casas);
        ASSERT_TRUE(Vende()) << c.nome;
        // Argumentos gives the latest call of the function, so it has to be read before the next
        // row sells its own item.
        const QJsonArray a = Argumentos(kVendeItem);
        EXPECT_EQ(a.at(4).toString(), QLatin1String(c.quantidadeEnviada)) << c.nome;
        EXPECT_EQ(a.at(5).toInt(), c.casas) << c.nome;
        EXPECT_EQ(a.at(6).toString(), QLatin1String(c.precoEnviado)) << c.nome;
        EXPECT_EQ(a.at(8).toString(), QLatin1String(c.descontoEnviado)) << c.nome;
    }
    // The rows share one coupon, so it ends with four items even though they carry the same
    // product code.
    EXPECT_EQ(Estado().cupom->itens.size(), 4);
    EXPECT_EQ(Estado().cupom->itens.at(0).quantidadeMil, 2500);
}

TEST_F(DarumaCupom, GradeAndSerialGoAsTwoDescriptionsGradeFirst)
{
    TProduto& p = Item(QStringLiteral("9"), 1, 5.0);
    p.SetDescricao(QStringLiteral("CAMISETA"));
    p.SetDescGrade(QStringLiteral("AZUL M"));
    // The serial object has to be attached to the product before its number can be set through
    // GetSerial.
    p.SetSerial(std::make_unique<TSerial>());
    p.GetSerial()->SetNumSerie(QStringLiteral("SN9"));
    ASSERT_TRUE(Vende());
    QStringList textos;
    for (const QJsonObject& c : simecf::LeChamadas(caminho))
        if (c.value(QStringLiteral("funcao")).toString() == kAumenta)
            textos << c.value(QStringLiteral("argumentos")).toArray().at(0).toString();
    // CAMISETA has 8 letters, so 29 spaces bring it to 37 columns. One more space follows, and the
    // grade or serial text starts in column 39. The description is repeated in both calls.
    const QString d37 = QStringLiteral("CAMISETA").leftJustified(37, u' ');
    EXPECT_EQ(textos, (QStringList{d37 + QStringLiteral(" AZUL M"), d37 + QStringLiteral(" Serial:SN9")}));
}

TEST_F(DarumaCupom, PaymentsInTheFixedOrder)
{
    struct Caso {
        const char* nome;
        const char* rapido;
        double dinheiro;
        QList<double> cartoes;
        QStringList esperado;
    };
    // The amounts in each row add up to the coupon's 10.00, so no change is due and the payment
    // list holds nothing else. With quick closing, 6.00 and 4.00 go out as one card payment of
    // 10.00.
    const Caso casos[] = {
        {"cash before card", "N", 4.0, {6.0}, {QStringLiteral("Dinheiro 4,00"), QStringLiteral("Cartao 6,00")}},
        {"one per card", "N", 0, {6.0, 4.0}, {QStringLiteral("Cartao 6,00"), QStringLiteral("Cartao 4,00")}},
        {"quick closing sums the cards", "S", 0, {6.0, 4.0}, {QStringLiteral("Cartao 10,00")}},
    };
    for (const Caso& c : casos) {
        ctx.params().ParamEcf.EncerramentoRapido = QLatin1String(c.rapido);
        // The rows reuse one driver, so each begins a new sale and marks the coupon as closed
        // before opening its own.
        driver().IniciaVenda();
        ctx.ambiente.controle().SetCupomAberto(false);
        // The log keeps the payments of earlier rows. Their number is taken here so that mid()
        // leaves just this row's.
        const qsizetype antes = Pagamentos().size();
        CupomDeDez();
        Enc().SetVlrDinheiro(c.dinheiro);
        for (double v : c.cartoes)
            Cartao(v);
        ASSERT_TRUE(driver().FechaCupom()) << c.nome;
        EXPECT_EQ(Pagamentos().mid(antes), c.esperado) << c.nome;
        EXPECT_EQ(Argumentos(kIniciaFechamento), (QJsonArray{"A", "$", "0"})) << "sent on every closing";
        EXPECT_FALSE(Estado().cupom.has_value());
    }
    // Three rows close three coupons, giving one pause of 2000 ms each. Pauses of other lengths
    // are ignored.
    EXPECT_EQ(ctx.pausas.count(2000), 3) << "the printer's pause before each closing";
}

TEST_F(DarumaCupom, ClosingMessageKeepsEightLines)
{
    CupomDeDez();
    for (int i = 1; i <= 10; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    Enc().SetVlrDinheiro(10.0);
    const QStringList rodape = driver().MontaMensagemRodape();
    // This stops the test before rodape.at(8) could run past the end, and makes sure there is
    // something to cut.
    ASSERT_GE(rodape.size(), 10);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Argumentos(kTermina).at(0).toString(), rodape.mid(0, 8).join(QString()));
    EXPECT_EQ(Ocorrencias(rodape.at(8).trimmed()), 0);
}

// The number given to AbreCupom loses to the customer's document when an order is present. While
// the coupon is open, RetornaCOO answers that coupon's own number, not the next one.
TEST_F(DarumaCupom, ImportedOrderOpensWithTheCustomersDocument)
{
    Enc().GetCliente()->SetCGCCPF(QStringLiteral("11222333000181"));
    Enc().SetPedido(std::make_unique<TPedido>());
    Enc().GetPedido()->SetCodigo(QStringLiteral("000123"));
    ASSERT_TRUE(driver().AbreCupom(QStringLiteral("98765432100")));
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FI_AbreCupom")).at(0).toString(), QStringLiteral("11222333000181"));
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo.toInt(), Estado().cupom->coo);
}

// A lost reply does not tell whether the item was sold, so the driver compares the grand total. In
// the first case the printer did sell it: the total rises by 350 cents, and the sale counts as
// done without a message or a second send.
TEST_F(DarumaCupom, LostItemRepliesSettledByTheGrandTotal)
{
    CupomDeDez();
    const qint64 gt = Estado().grandeTotal;
    Item(QStringLiteral("2"), 1, 3.5);
    Falha(kVendeItem, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(Vende());
    EXPECT_EQ(Estado().grandeTotal, gt + 350);
    EXPECT_EQ(Ocorrencias(QStringLiteral("002 2 ")), 1) << Papel().toStdString();

    Item(QStringLiteral("3"), 1, 1.5);
    // Here the command never took effect. The total stays at 350 above the start instead of
    // reaching 500, so the driver reports the failure and the coupon keeps two items.
    Falha(kVendeItem, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().VendeItem());
    EXPECT_EQ(Estado().grandeTotal, gt + 350);
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    // One call comes from CupomDeDez and one from each of the two faulty sales, so a resend would
    // make it four.
    EXPECT_EQ(Quantas(kVendeItem), 3) << "never sent again";
}

// The printer finishes the closing and only its answer is lost. Sending the command again would
// repeat the closing, so both the call count and the total on paper must be exactly one.
TEST_F(DarumaCupom, CloseReplyLostButExecutedCountsAsClosed)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    Falha(kTermina, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Quantas(kTermina), 1);
    EXPECT_EQ(Estado().Papel().count(QStringLiteral("TOTAL R$ 10,00")), 1) << "one closing on paper";
}

TEST_F(DarumaCupom, RefusedPaymentResumesWithoutSendingAcceptedStepsAgain)
{
    // Cartao is left out of the programmed forms, so the closing start and the cheque are accepted
    // and the card is refused. The closing stops halfway with the coupon already in payment.
    Altera([](simecf::Estado& e) {
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque")});
    });
    CupomDeDez();
    Enc().SetVlrCheque(4.0);
    Cartao(6.0);
    // The discount brings the 10.00 coupon down to 9.00, while cheque and card still add up to
    // 10.00. The remaining 1.00 becomes change.
    Enc().SetAjuste(-1.0);
    ctx.mensagens
        .Expect(QStringLiteral("Comando Nao Executado!! - \rVerifique se a Impressora está Online.\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de Execução da Função"), mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();

    // With the card form now programmed, the second FechaCupom goes on from the refused payment.
    // Repeating the start or the cheque would show up in the counts below.
    Altera([](simecf::Estado& e) {
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartao")});
    });
    EXPECT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Quantas(kIniciaFechamento), 1);
    EXPECT_EQ(Pagamentos(), (QStringList{QStringLiteral("Cheque 4,00"), QStringLiteral("Cartao 6,00")}));
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.dia.descontos, 100);
    // The day's amounts run parallel to the list of forms, so the position of the name finds the
    // amount. In cents, 400 + 600 - 100 gives the 900 due.
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Cheque"))), 400);
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Cartao"))), 600);
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Dinheiro"))), -100) << "the change, handed out in cash";
    EXPECT_EQ(Ocorrencias(QStringLiteral("Cheque ")), 1);
}

TEST_F(DarumaCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // The last argument lets two calls through before the fault, so the third sale is the one that
    // loses power. The coupon stays open in the printer with items already on it.
    Falha(kVendeItem, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(QStringLiteral("Impressora desligada ou cabo de comunicação desconectado."), mtErro);
    EXPECT_FALSE(Vende());
    ctx.mensagens.VerifyAndClear();
    // The number is taken from the simulated printer itself, since the driver has just lost
    // contact with it.
    const int coo = Estado().cupom->coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TDaruma>();
    novo->DefineDormidor(ctx.Dormidor());
    // The reference is taken before the pointer is moved, because novo is empty afterwards. It
    // stays valid while the installed driver lives, and hides the fixture's driver() for the rest
    // of the test.
    TDaruma& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    // The program's record says no coupon is open while the printer still holds one. That
    // disagreement is what VerificaCupomAberto has to find.
    ctx.ambiente.controle().SetCupomAberto(false);
    ctx.mensagens.Expect(
        QStringLiteral("Cupom Fiscal Aberto !\rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
        mtInformacao);
    // False means the way is not free: the check announces the coming cancellation and raises the
    // open flag. CancelaCupom then clears the flag.
    EXPECT_FALSE(driver.VerificaCupomAberto());
    EXPECT_TRUE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1) << Papel().toStdString();
    QString proximo;
    driver.RetornaCOO(proximo);
    // The cancellation took no number of its own, so the next document follows the cancelled
    // coupon directly.
    EXPECT_EQ(proximo.toInt(), coo + 1);
}

TEST_F(DarumaCupom, ItemCancelledByItsThreeDigitNumber)
{
    CupomDeDez();
    Item(QStringLiteral("2"), 1, 3.5);
    ASSERT_TRUE(Vende());
    EXPECT_TRUE(driver().CancelaItem(2));
    // The item number is padded to three digits, so 2 goes as 002. Item numbers start at 1 while
    // the printer's list starts at 0, which is why the cancelled item is at(1).
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FI_CancelaItemGenerico")), QJsonArray{"002"});
    EXPECT_TRUE(Estado().cupom->itens.at(1).cancelado);
}
