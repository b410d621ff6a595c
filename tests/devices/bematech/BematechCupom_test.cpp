// The Bematech coupon over libBEMAFI32.so and the simulated printer: item arguments, the
// closing's payments and message, replies lost on the way back, and a coupon left open by
// a power failure.
#include "BematechTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "standins/simecf/ImpressoraSimulada.h"

using teste_bematech::BematechTeste;

namespace {

// What the operator sees when a command gets no answer. The tests that set "semResposta" must
// expect it before they call the driver.
const QString kSemResposta = QStringLiteral("Erro de comunicação, a função não conseguiu enviar o comando!");
const QString kVendeItem = QStringLiteral("Bematech_FI_VendeItem");
const QString kAumenta = QStringLiteral("Bematech_FI_AumentaDescricaoItem");
const QString kIniciaFechamento = QStringLiteral("Bematech_FI_IniciaFechamentoCupom");
const QString kPagamento = QStringLiteral("Bematech_FI_EfetuaFormaPagamentoDescricaoForma");
const QString kTermina = QStringLiteral("Bematech_FI_TerminaFechamentoCupom");

class BematechCupom : public BematechTeste {
protected:
    // Payment form names, in the order sent.
    QStringList Pagamentos(qsizetype desde = 0) const
    {
        QStringList formas;
        const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
        // Starts at `desde`, so a test can leave earlier calls out. A payment counts when its
        // result is 1, which drops refused ones, and its first two arguments are joined, as in
        // "Cheque 20,00".
        for (qsizetype i = desde; i < chamadas.size(); ++i)
            if (chamadas[i].value(QStringLiteral("funcao")).toString() == kPagamento
                && chamadas[i].value(QStringLiteral("resultado")).toInt() == 1)
                formas << chamadas[i].value(QStringLiteral("argumentos")).toArray().at(0).toString() + u' '
                              + chamadas[i].value(QStringLiteral("argumentos")).toArray().at(1).toString();
        return formas;
    }
};

} // namespace

TEST_F(BematechCupom, ItemArguments)
{
    // 26 letters, 10 digits and one more letter make 37 characters; the second text adds three to
    // reach 40.
    const QString d37 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789A");
    const QString d40 = d37 + QStringLiteral("BCD");
    struct Caso {
        const char* nome;
        QString descricao;
        QString serie;
        double quantidade, preco;
        int casas;
        QString adicional; // "-" when none is sent
        QString quantidadeEnviada, precoEnviado;
    };
    // The quantity goes out in thousandths, so 1 is "1000" and 0,5 is "500". The price is scaled
    // by the item's decimals: 1,00 with 2 is "100", while 10,00 with 3 is "10000". A description
    // of 29 characters fits the item itself and needs no extra call; the longer ones send up to 37
    // characters ahead, with a blank added in the serial case.
    const Caso casos[] = {
        {"37 characters alone: rule 5", d37, {}, 1, 1.0, 2, d37, "1000", "100"},
        {"40 characters with a serial: rule 1", d40, QStringLiteral("SN9"), 1, 1.0, 2, d37 + u' ', "1000", "100"},
        {"29 characters: nothing extra", d37.left(29), {}, 1, 1.0, 2, QStringLiteral("-"), "1000", "100"},
        {"0,5 kg at 10,00 with 3 decimals",
         QStringLiteral("QUEIJO"),
         {},
         0.5,
         10.0,
         3,
         QStringLiteral("-"),
         "500",
         "10000"},
        {"2,99 with 3 decimals", QStringLiteral("PAO"), {}, 1, 2.99, 3, QStringLiteral("-"), "1000", "2990"},
    };
    for (const Caso& c : casos) {
        TProduto& p = Item(QStringLiteral("7"), c.quantidade, c.preco);
        p.SetDescricao(c.descricao);
        p.SetNDecimaisValor(c.casas);
        // The serial object is created just for the row that has one; the others leave the product
        // without it.
        if (!c.serie.isEmpty()) {
            p.SetSerial(std::make_unique<TSerial>());
            p.GetSerial()->SetNumSerie(c.serie);
        }
        // Taken before the sale because the calls pile up over the loop: in the rows that send
        // nothing extra, the count must stay where the earlier rows left it.
        const int aumentos = Quantas(kAumenta);
        ASSERT_TRUE(Vende()) << c.nome;
        if (c.adicional == QLatin1String("-"))
            EXPECT_EQ(Quantas(kAumenta), aumentos) << c.nome;
        else
            EXPECT_EQ(Argumentos(kAumenta).at(0).toString(), c.adicional) << c.nome;
        const QJsonArray a = Argumentos(kVendeItem);
        // The description is cut to 29 characters and filled with blanks to the same width, so
        // "QUEIJO" goes out with 23 blanks after it.
        EXPECT_EQ(a.at(1).toString(), c.descricao.left(29).leftJustified(29, u' ')) << c.nome;
        EXPECT_EQ(a.at(4).toString(), c.quantidadeEnviada) << c.nome;
        EXPECT_EQ(a.at(5).toInt(), c.casas) << c.nome;
        EXPECT_EQ(a.at(6).toString(), c.precoEnviado) << c.nome;
    }
    // The rows share one coupon, so the five sales leave five items on it.
    EXPECT_EQ(Estado().cupom->itens.size(), 5);
}

TEST_F(BematechCupom, PaymentsInTheFixedOrderWithChangeFromThePrinter)
{
    Item(QStringLiteral("1"), 1, 100.0);
    ASSERT_TRUE(Vende());
    Enc().SetVlrDinheiro(30.0);
    Enc().SetVlrCheque(20.0);
    Cartao(25.0);
    Cartao(30.0);
    // The discount makes the total 95,00. The payments are 20 + 30 + 25 + 30 = 105,00, so the
    // printer has to work out 10,00 of change.
    Enc().SetAjuste(-5.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Argumentos(kIniciaFechamento), (QJsonArray{"D", "$", "500"}));
    // Cash was set first, yet the cheque is sent first: the order is the driver's own and not that
    // of the calls above. The two cards stay apart here, unlike in the quick closing.
    EXPECT_EQ(Pagamentos(), (QStringList{QStringLiteral("Cheque 20,00"), QStringLiteral("Dinheiro 30,00"),
                                         QStringLiteral("Cartao 25,00"), QStringLiteral("Cartao 30,00")}));
    EXPECT_EQ(Ocorrencias(QStringLiteral("TROCO R$ 10,00")), 1) << Papel().toStdString();
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(BematechCupom, QuickClosingSendsOneCardAndOneAgreementTotal)
{
    // Set before the closing, since this parameter is what turns the two cards of 4,00 and 6,00
    // into one payment of 10,00.
    ctx.params().ParamEcf.EncerramentoRapido = QStringLiteral("S");
    CupomDeDez();
    Cartao(4.0);
    Cartao(6.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Pagamentos(), QStringList{QStringLiteral("Cartao 10,00")});
    // With no adjustment the step still goes out, as an addition of zero.
    EXPECT_EQ(Argumentos(kIniciaFechamento), (QJsonArray{"A", "$", "0"})) << "sent on every closing";
}

TEST_F(BematechCupom, AgreementsUnderTheirOwnFormNames)
{
    ctx.params().ParamEcf.UsarNomeAdmNaFormaPagto = true;
    // The form name has to be programmed in the printer first; a payment under an unknown form is
    // refused, as RefusedPaymentResumesWithoutSendingAcceptedStepsAgain shows.
    Altera([](simecf::Estado& e) { simecf::ProgramaFormas(e, e.formas + QStringList{QStringLiteral("Unimed")}); });
    CupomDeDez();
    for (const auto& [nome, valor] : {std::pair{"Unimed", 6.0}, std::pair{"Convenio", 4.0}}) {
        auto c = std::make_unique<TConvenio>();
        c->SetNome(QString::fromUtf8(nome));
        c->SetVlrConvenio(valor);
        Enc().GetConvenios()->Add(std::move(c));
    }
    // The agreement total is a field of its own and is set here by hand; it must match the list,
    // 6,00 + 4,00.
    Enc().SetVlrConvenio(10.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Pagamentos(), (QStringList{QStringLiteral("Unimed 6,00"), QStringLiteral("Convenio 4,00")}));
}

TEST_F(BematechCupom, ClosingMessageKeepsEightLines)
{
    CupomDeDez();
    // Eight services push the message past its limit, so the cut has something to remove.
    for (int i = 1; i <= 8; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    Enc().SetVlrDinheiro(10.0);
    const QStringList rodape = driver().MontaMensagemRodape();
    // Stops the test here if the message is too short: the checks below read its ninth line, and a
    // shorter message would prove no cut.
    ASSERT_GE(rodape.size(), 10);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Argumentos(kTermina).at(0).toString(),
              rodape.mid(0, 8).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Index 7 is the eighth line, the last one kept and printed once; index 8 is the first one
    // dropped.
    EXPECT_EQ(Ocorrencias(rodape.at(7).trimmed()), 1);
    EXPECT_EQ(Ocorrencias(rodape.at(8).trimmed()), 0);
}

TEST_F(BematechCupom, ItemReplyLostButExecutedIsSettledByTheGrandTotal)
{
    CupomDeDez();
    // The printer's grand total before the sale is the yardstick: 350 cents more means that the
    // item was registered, even though no reply says so.
    const qint64 gt = Estado().grandeTotal;
    Item(QStringLiteral("2"), 1, 3.5);
    Falha(kVendeItem, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(Vende());
    EXPECT_EQ(Estado().grandeTotal, gt + 350);
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    // One call is the item of CupomDeDez and the other the item whose reply was lost. A third
    // would have sold that item twice.
    EXPECT_EQ(Quantas(kVendeItem), 2) << "never sent again";
}

// The start-up's grand-total check weighs the printer's lead against this running total.
TEST_F(BematechCupom, OpenCouponSubtotalIsItsRunningTotalAndNoneIsZero)
{
    EXPECT_EQ(driver().SubtotalCupomAberto(), 0.0);
    CupomDeDez();
    Item(QStringLiteral("2"), 2, 1.25);
    ASSERT_TRUE(Vende());
    // The first item's 10,00 plus 2 x 1,25 make 12,50.
    EXPECT_DOUBLE_EQ(driver().SubtotalCupomAberto(), 12.5);
    // Cancelling must bring the subtotal back to zero, or a total of a coupon that is gone would
    // still count as open.
    ASSERT_TRUE(driver().CancelaCupom());
    EXPECT_EQ(driver().SubtotalCupomAberto(), 0.0);
}

TEST_F(BematechCupom, ItemWithNoAnswerFailsWithNothingOnPaper)
{
    CupomDeDez();
    const QString papel = Papel();
    Item(QStringLiteral("2"), 1, 3.5);
    // Unlike "respostaPerdida", this fault means that the printer did not carry out the command,
    // so the sale must fail and both the paper and the item list must stay as they were.
    Falha(kVendeItem, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().VendeItem());
    EXPECT_EQ(Papel(), papel);
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
}

TEST_F(BematechCupom, CloseReplyLostButExecutedCountsAsClosed)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    const int coo = Estado().coo;
    // The printer closes the coupon and the reply is lost, so the driver has to find out that the
    // coupon is no longer open and report success without sending the step again.
    Falha(kTermina, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Estado().coo, coo);
    EXPECT_EQ(Quantas(kTermina), 1);
    EXPECT_EQ(Ocorrencias(QStringLiteral("ECF:001")), 1);
}

TEST_F(BematechCupom, CloseWithNoAnswerIsFinishedByTheMessageAlone)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    Falha(kTermina, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    // The failed ending leaves the coupon open with its adjustment and payments already accepted,
    // which is the state the second attempt starts from.
    ASSERT_TRUE(Estado().cupom.has_value());

    // Marks the end of the first attempt, so that Sequencia lists the calls of the second one
    // alone.
    const qsizetype antes = NumeroChamadas();
    EXPECT_TRUE(driver().FechaCupom());
    const QStringList depois = Sequencia(antes);
    EXPECT_FALSE(depois.contains(kIniciaFechamento));
    EXPECT_FALSE(depois.contains(kPagamento));
    EXPECT_EQ(depois.count(kTermina), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(BematechCupom, RefusedPaymentResumesWithoutSendingAcceptedStepsAgain)
{
    Altera([](simecf::Estado& e) {
        // The card form is left out on purpose: the cheque is accepted first and the card is then
        // refused, which stops the closing halfway.
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque")});
    });
    CupomDeDez();
    Enc().SetVlrCheque(4.0);
    Cartao(6.0);
    ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("Forma de pagamento não configurada corretamente.\rVenda não poderá ser finalizada. "
                               "Verifique as configurações."),
                mtAlerta);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();

    // Puts the missing form at the end, so the first two keep their positions. The day's totals
    // are looked up by a form's position in this list.
    Altera([](simecf::Estado& e) {
        simecf::ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartao")});
    });
    EXPECT_TRUE(driver().FechaCupom());
    // One start over the two attempts: the second goes on from the refused card.
    EXPECT_EQ(Quantas(kIniciaFechamento), 1);
    EXPECT_EQ(Pagamentos(), (QStringList{QStringLiteral("Cheque 4,00"), QStringLiteral("Cartao 6,00")}));
    const simecf::Estado e = Estado();
    // Totals are in cents. A cheque sent again would show here as 800 instead of 400.
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Cheque"))), 400);
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Cartao"))), 600);
    EXPECT_EQ(Ocorrencias(QStringLiteral("Cheque ")), 1);
}

TEST_F(BematechCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // The last argument lets two sales through before the fault, so the power goes off on the
    // third item and leaves a coupon with registered items open.
    Falha(kVendeItem, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(QStringLiteral("Impressora desligada ou cabo de comunicação desconectado!"), mtErro);
    EXPECT_FALSE(Vende());
    const int coo = Estado().coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TBematech>();
    novo->DefineDormidor(ctx.Dormidor());
    // The reference is taken before the pointer is moved into the context, which owns the driver
    // from then on; `novo` is empty after that. It also hides the fixture's driver() in the rest
    // of the test.
    TBematech& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    ctx.mensagens.Expect(
        QStringLiteral("Cupom fiscal aberto!\rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
        mtInformacao);
    // The new driver has no memory of the sale, so it must learn of the coupon from the printer.
    // The message names the number noted before the restart.
    EXPECT_FALSE(driver.VerificaCupomAberto());
    ctx.ambiente.controle().SetCupomAberto(false);
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_FALSE(driver.ExisteCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1) << Papel().toStdString();

    ctx.ambiente.controle().SetCupomAberto(false);
    ASSERT_TRUE(driver.AbreCupom(QString()));
    EXPECT_EQ(Estado().cupom->coo, Estado().coo);
    // The new coupon takes a later number than the cancelled one, so the old number is not used
    // again.
    EXPECT_GT(Estado().coo, coo);
}

TEST_F(BematechCupom, AdjustmentReplyLostIsSettledByTheFiscalFlags)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    // The two attempts fail in different ways: here the printer does not take the adjustment and
    // the coupon stays in its item phase; in the second attempt the step is taken and just the
    // reply is lost.
    Falha(kIniciaFechamento, QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kSemResposta, mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(Estado().cupom->fase, QStringLiteral("itens")) << "not taken: it may be sent";

    Falha(kIniciaFechamento, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom()) << "taken, as the flags tell: the payments follow";
    // One call for each attempt. A third would mean that the driver sent the adjustment again
    // after the printer had taken it.
    EXPECT_EQ(Quantas(kIniciaFechamento), 2);
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(BematechCupom, ImportedQuoteSendsTheCustomersDocumentUnlessCat52)
{
    // The customer's document differs from the one passed to AbreCupom below, so the argument sent
    // shows which of the two the driver chose.
    Enc().GetCliente()->SetCGCCPF(QStringLiteral("11222333000181"));
    Enc().SetOrcamento(std::make_unique<TOrcamento>(teste_bematech::kAgora.date()));
    Enc().GetOrcamento()->SetCodigo(QStringLiteral("000123"));
    const QString abre = QStringLiteral("Bematech_FI_AbreCupom");
    ASSERT_TRUE(driver().AbreCupom(QStringLiteral("98765432100")));
    EXPECT_EQ(Argumentos(abre).at(0).toString(), QStringLiteral("11222333000181"));
    // The first coupon has to be cancelled before another can be opened, and it leaves an older
    // number that the last check tells apart from the new one.
    ASSERT_TRUE(driver().CancelaCupom());

    ctx.params().ParamEcf.usacat52 = true;
    ASSERT_TRUE(driver().AbreCupom(QStringLiteral("98765432100")));
    EXPECT_EQ(Argumentos(abre).at(0).toString(), QStringLiteral("98765432100"));
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo.toInt(), Estado().cupom->coo) << "the new coupon's number, not the cancelled one's";
}

// The printer's counter names its last coupon until the new one is open: the step log must
// name the coupon opened.
namespace {

class BematechAberturaLog : public BematechTeste {
protected:
    // The step log is off unless this key turns it on, and it must be in the ini before the driver
    // is set up.
    BematechAberturaLog()
        : BematechTeste(Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("SIM")))
    {
    }
};

} // namespace

TEST_F(BematechAberturaLog, OPassoNomeiaOCupomAberto)
{
    // Read before the opening, because the printer's counter moves on with the new coupon.
    const int anterior = Estado().coo;
    ASSERT_TRUE(driver().AbreCupom(QString()));
    ASSERT_TRUE(Estado().cupom.has_value());
    EXPECT_EQ(Estado().cupom->coo, anterior + 1);
    // Builds the log text with the number filled to six digits, so coupon 5 would read 000005. It
    // is used for the right number and for the one before it, which must be absent.
    const auto linha = [](int coo) { return "Abriu o Cupom: " + QByteArray::number(coo).rightJustified(6, '0'); };
    const QByteArray log = ctx.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"));
    EXPECT_TRUE(log.contains(linha(anterior + 1))) << log.toStdString();
    EXPECT_FALSE(log.contains(linha(anterior))) << log.toStdString();
}

TEST_F(BematechCupom, ItemCancelledByItsThreeDigitNumber)
{
    CupomDeDez();
    Item(QStringLiteral("2"), 1, 3.5);
    ASSERT_TRUE(Vende());
    EXPECT_TRUE(driver().CancelaItem(2));
    // The item number goes out as three digits, so 2 becomes "002".
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_CancelaItemGenerico")), QJsonArray{"002"});
    // A cancelled item stays in the list and is marked, so the later items keep their numbers.
    // Item 2 is at index 1.
    EXPECT_TRUE(Estado().cupom->itens.at(1).cancelado);
    EXPECT_EQ(Ocorrencias(QStringLiteral("CANCELAMENTO ITEM 002")), 1);
}
