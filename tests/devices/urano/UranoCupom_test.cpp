// The Urano coupon over libDll1efc3.so and the simulated printer: item texts, the closing's
// payments and message, replies lost on the way back, a closing resumed after a refusal, a
// sale through the item step and a coupon left open by a power failure.
#include "UranoTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCartao.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classLote.h"
#include "core/registros/classSerial.h"
#include "core/registros/classServicoTim.h"

using teste_urano::kFechaCupom;
using teste_urano::kPagamento;
using teste_urano::UranoTeste;

namespace {

const QString kVendaItem = QStringLiteral("VendaItem");
const QString kTimeout = QStringLiteral("Timeout na recepção da resposta da impressora.");

class UranoCupom : public UranoTeste {
protected:
    void Convenio(double valor, const QString& nome) const
    {
        // The list does not exist until the first agreement, so it is created on demand and kept
        // for the following ones.
        if (!Enc().GetConvenios())
            Enc().SetConvenios(std::make_unique<TColConvenios>());
        auto c = std::make_unique<TConvenio>();
        c->SetVlrConvenio(valor);
        c->SetNome(nome);
        Enc().GetConvenios()->Add(std::move(c));
        // The total has to grow along with the list: agreements of 10.00 and 15.00 must leave
        // 25.00 here.
        Enc().SetVlrConvenio(Enc().GetVlrConvenio() + valor);
    }
};

} // namespace

TEST_F(UranoCupom, ItemTexts)
{
    struct Caso {
        const char* nome;
        double quantidade, preco;
        int casas;
        QString aliquota;
        const char *quantidadeEnviada, *precoEnviado, *tributo, *casasEnviadas;
    };
    // The quantity goes with a decimal comma and no trailing zeros, the price as a whole number
    // without a separator. With 3 decimals 4.99 becomes 4990 and the last argument changes from 0
    // to 2. FF, II and NN are translated to 16, 17 and 18, while a numbered rate such as 01 passes
    // unchanged.
    const Caso casos[] = {
        {"1,5 kg at 4,99, 2 decimals", 1.5, 4.99, 2, QStringLiteral("01"), "1,5", "499", "01", "0"},
        {"1,5 kg at 4,99, 3 decimals", 1.5, 4.99, 3, QStringLiteral("01"), "1,5", "4990", "01", "2"},
        {"non-incidence", 2, 1.0, 2, QStringLiteral("NN"), "2", "100", "18", "0"},
        {"substitution", 1, 1.0, 2, QStringLiteral("FF"), "1", "100", "16", "0"},
        {"exemption", 1, 1.0, 2, QStringLiteral("II"), "1", "100", "17", "0"},
    };
    for (const Caso& c : casos) {
        // Item returns a reference to the product in the sale, so the fields set on it are the
        // ones sent, provided they are set before Vende.
        TProduto& p = Item(QStringLiteral("7"), c.quantidade, c.preco);
        p.SetNDecimaisValor(c.casas);
        p.SetCodAliquota(c.aliquota);
        p.SetUnidadeSaida(QStringLiteral("KG"));
        ASSERT_TRUE(Vende()) << c.nome;
        const QJsonArray a = Argumentos(kVendaItem);
        EXPECT_EQ(a.at(0).toString(), QStringLiteral("7")) << c.nome;
        EXPECT_EQ(a.at(2).toString(), QLatin1String(c.quantidadeEnviada)) << c.nome;
        EXPECT_EQ(a.at(3).toString(), QLatin1String(c.precoEnviado)) << c.nome;
        EXPECT_EQ(a.at(4).toString(), QLatin1String(c.tributo)) << c.nome;
        EXPECT_EQ(a.at(5).toString(), QStringLiteral("KG")) << c.nome;
        EXPECT_EQ(a.at(6).toString(), QLatin1String(c.casasEnviadas)) << c.nome;
    }
    const simecf::Estado e = Estado();
    // Must hold before the at() calls below, which are valid only for items that exist.
    ASSERT_EQ(e.cupom->itens.size(), 5);
    EXPECT_EQ(e.cupom->itens.at(0).quantidadeMil, 1500);
    // 1.5 times 4.99 is 7.485, and the half cent is rounded up to 7.49. The next item must give
    // the same amount, since 4990 with three decimals is the same price.
    EXPECT_EQ(e.cupom->itens.at(0).bruto, 749);
    EXPECT_EQ(e.cupom->itens.at(1).bruto, 749);
    EXPECT_EQ(e.cupom->itens.at(2).aliquota, QStringLiteral("NN"));
    EXPECT_EQ(Quantas(QStringLiteral("DescontoItem")), 0) << "no discount, no call";
}

TEST(UranoDescricao, FirstFormWhoseSourceIsNotEmpty)
{
    const QString longa = QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA ALGODAO EGIPCIO EXTRAS");
    // Guards the premise of the cases: the text must be longer than the widest cut, 66, or that
    // cut would go untested.
    ASSERT_EQ(longa.size(), 70);
    struct Caso {
        const char* nome;
        QString grade, serie, lote;
        QString esperada;
    };
    // The order of preference is grade, serial, lots, then the bare description. Each form cuts
    // the description first and then adds its suffix: with a serial, 37 characters are kept,
    // ending in \"CARECA M\", before \" SERIAL: SN123\". The first case has both a grade and a
    // serial, and the serial is dropped.
    const Caso casos[] = {
        {"grade and serial: the grade form", QStringLiteral("AZUL M"), QStringLiteral("SN123"), QString(),
         longa.left(40) + QStringLiteral(" AZUL M")},
        {"serial", QString(), QStringLiteral("SN123"), QString(), longa.left(37) + QStringLiteral(" SERIAL: SN123")},
        {"lots", QString(), QString(), QStringLiteral("L77"), longa.left(40) + QStringLiteral(" Lote(s): L77")},
        {"nothing else: 66, trimmed", QString(), QString(), QString(), longa.left(66).trimmed()},
    };
    for (const Caso& c : casos) {
        TProduto p;
        p.SetDescricao(longa);
        p.SetDescGrade(c.grade);
        // Serial and lots are attached only when the case has them, so the remaining cases also
        // run MontaDescricaoItem on a product without those objects.
        if (!c.serie.isEmpty()) {
            p.SetSerial(std::make_unique<TSerial>());
            p.GetSerial()->SetNumSerie(c.serie);
        }
        if (!c.lote.isEmpty()) {
            p.SetLotes(std::make_unique<TColLotes>());
            auto lote = std::make_unique<TLote>();
            lote->SetCodLote(c.lote);
            lote->SetQtdeBaixada(1);
            p.GetLotes()->Add(std::move(lote));
        }
        EXPECT_EQ(TUrano::MontaDescricaoItem(p), c.esperada) << c.nome;
    }
}

TEST_F(UranoCupom, ItemDiscountAfterTheAcceptedItem)
{
    Item(QStringLiteral("1"), 1, 10.0, 0.29);
    ASSERT_TRUE(Vende());
    // 0.29 times 100 falls just below 29 in binary floating point, so truncating would send 28.
    // The value has to be rounded to cents.
    EXPECT_EQ(Chamadas(QStringLiteral("DescontoItem")), QStringList{QStringLiteral("0| |29")});
    EXPECT_EQ(Estado().cupom->itens.at(0).desconto, 29);
    // A discount of 5.00 on an item of 1.00 is refused. It is a separate call made after the item
    // was accepted, so Vende can answer false for an item the printer has already registered.
    Item(QStringLiteral("2"), 1, 1.0, 5.0);
    ctx.mensagens.Expect(QStringLiteral("Parâmetro inválido."), mtErro);
    EXPECT_FALSE(Vende()) << "the discount's check is the answer";
}

TEST_F(UranoCupom, AgreementsPaidOneByOneWithTheirNames)
{
    CupomDeDez();
    // Together with the 10.00 already on the coupon this makes 25.00, exactly what the two
    // agreements pay.
    Item(QStringLiteral("2"), 1, 15.0);
    ASSERT_TRUE(Vende());
    ParamsEcf()->ParamEcf.UsarNomeAdmNaFormaPagto = true;
    driver().operador = QStringLiteral("CAIXA");
    Convenio(10.0, QStringLiteral("ADMINISTRADORA DE CONVENIOS"));
    Convenio(15.0, QString());
    ASSERT_TRUE(driver().FechaCupom());
    // With the option on, the name travels with the payment cut to 16 characters, hence
    // \"ADMINISTRADORA D\". An empty name is sent as a single space.
    EXPECT_EQ(Chamadas(kPagamento),
              (QStringList{QStringLiteral("04|ADMINISTRADORA D|1000|1"), QStringLiteral("04| |1500|1")}));
    EXPECT_EQ(Quantas(QStringLiteral("AcrescimoSubtotal")) + Quantas(QStringLiteral("DescontoSubtotal")), 0)
        << "no adjustment, no subtotal call";
    const simecf::Estado e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    EXPECT_EQ(e.dia.formas.at(e.formas.indexOf(QStringLiteral("Convenio"))), 2500);
    EXPECT_TRUE(Papel().contains(QStringLiteral("OPERADOR: CAIXA")));
}

TEST_F(UranoCupom, PaymentsInTheFamilysOrderWithTheirFlags)
{
    CupomDeDez();
    // The negative adjustment is a discount, which leaves 9.00 to pay. The four amounts below, 2 +
    // 3 + 3 + 1, cover it exactly.
    Enc().SetAjuste(-1.0);
    Enc().SetVlrCheque(2.0);
    Enc().SetVlrTicket(3.0);
    Enc().SetVlrDinheiro(3.0);
    Cartao(1.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Chamadas(QStringLiteral("DescontoSubtotal")), QStringList{QStringLiteral("0| |100")});
    // The order sent does not follow the order in which the amounts were set: cash, cheque, ticket
    // and then card, so 06 goes before 03.
    EXPECT_EQ(Chamadas(kPagamento), (QStringList{QStringLiteral("01| |300|0"), QStringLiteral("02| |200|1"),
                                                 QStringLiteral("06| |300|0"), QStringLiteral("03| |100|1")}));
    EXPECT_EQ(Estado().ultimoCupom->ajuste, -100);
}

TEST_F(UranoCupom, FreightLettersAreNotPaidOnThisPrinter)
{
    CupomDeDez();
    // The amount covers the whole coupon on the till's side, but no payment is sent for it. The
    // printer therefore still sees an unpaid coupon and refuses to close it.
    Enc().SetVlrCartaFrete(10.0);
    ctx.mensagens.Expect(QStringLiteral("Comando fora de seqüência."), mtErro);
    EXPECT_FALSE(driver().FechaCupom()) << "the printer will not close an unpaid coupon";
    EXPECT_EQ(Quantas(kPagamento), 0);
}

TEST_F(UranoCupom, ClosingMessageIsTheFirstFourLinesCutAt192)
{
    CupomDeDez();
    for (int i = 1; i <= 6; ++i) {
        auto s = std::make_unique<TServicoTim>();
        // Each text is padded to exactly 48 characters, so four full lines make 192. Six are added
        // to be sure there are more than the message can take.
        s->SetDescricao(QStringLiteral("SERVICO %1 ").arg(i).leftJustified(48, u'*'));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    Enc().SetVlrDinheiro(10.0);
    // Built before the closing, from the same sale data. The lines are joined with no separator,
    // because each one fills its width.
    const QString esperada = driver().MontaMensagemRodape().mid(0, 4).join(QString());
    ASSERT_TRUE(driver().FechaCupom());
    const QString enviada = Argumentos(QStringLiteral("Propaganda")).at(1).toString();
    EXPECT_EQ(enviada.size(), 192);
    EXPECT_EQ(enviada, esperada.left(192));
    EXPECT_EQ(Argumentos(QStringLiteral("Propaganda")).at(0).toString(), QStringLiteral("0"));
}

TEST_F(UranoCupom, LostItemReplySettledByTheItemsRegister)
{
    CupomDeDez();
    // With this failure the printer carries out the command and only the answer is lost. The
    // driver has to find out by itself that the item was registered.
    Falha(kVendaItem, QStringLiteral("respostaPerdida"));
    Item(QStringLiteral("2"), 1, 3.0);
    EXPECT_TRUE(Vende()) << "registered although the answer was lost";
    // One of the two calls belongs to the coupon's first item, so the item with the lost answer
    // was sent just once.
    EXPECT_EQ(Quantas(kVendaItem), 2) << "never sent again";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);

    // Here the command is not carried out at all. The printer's item count stays the same, so the
    // driver must report the timeout and fail the item.
    Falha(kVendaItem, QStringLiteral("semResposta"));
    Item(QStringLiteral("3"), 1, 4.0);
    ctx.mensagens.Expect(kTimeout, mtErro);
    EXPECT_FALSE(Vende());
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    // The till's item index must stay level with the two items on paper, or later items would be
    // numbered wrongly.
    EXPECT_EQ(ctx.ambiente.controle().GetIndiceItem(), 2);
}

TEST_F(UranoCupom, LostClosingReplySettledByTheState)
{
    CupomDeDez();
    const int coo = Estado().coo;
    Enc().SetVlrDinheiro(10.0);
    Falha(kFechaCupom, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    // Sending the closing again would act on a coupon that is already closed. The driver checks
    // the printer's state instead and answers true with a single call made.
    EXPECT_EQ(Quantas(kFechaCupom), 1);
    EXPECT_EQ(Estado().coo, coo);
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Ocorrencias(QStringLiteral("ECF:")), 1) << "one closing on paper";
}

TEST_F(UranoCupom, RefusedPaymentThenFixedSendsNoPaymentTwice)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(4.0);
    Enc().SetVlrCheque(6.0);
    // The last argument lets one call through first, so the cash payment is accepted and the
    // cheque is the one refused.
    Recusa(kPagamento, 93, 1);
    ctx.mensagens.Expect(QStringLiteral("Índice de forma de pagamento inválido."), mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();
    ASSERT_TRUE(driver().FechaCupom());
    // The second FechaCupom resumes at the cheque, because the driver remembers that the cash was
    // taken. Chamadas leaves out the refused call, so the 6.00 appears once.
    EXPECT_EQ(Chamadas(kPagamento), (QStringList{QStringLiteral("01| |400|0"), QStringLiteral("02| |600|1")}));
    EXPECT_EQ(Estado().ultimoCupom->pagamentos.size(), 2);

    // A payment whose answer was lost is never sent again either.
    ctx.ambiente.controle().SetCupomAberto(false);
    // Starts a new sale, so the payments remembered from the previous closing do not make the
    // driver skip these.
    driver().IniciaVenda();
    CupomDeDez();
    driver().Encerramento()->SetVlrDinheiro(4.0);
    driver().Encerramento()->SetVlrCheque(6.0);
    Falha(kPagamento, QStringLiteral("respostaPerdida"));
    ctx.mensagens.Expect(kTimeout, mtErro);
    // Unlike a lost item reply, a lost payment reply makes this closing fail with the timeout
    // message. The payment is nevertheless marked as sent, and the next attempt goes on to the
    // cheque.
    EXPECT_FALSE(driver().FechaCupom());
    ASSERT_TRUE(driver().FechaCupom());
    // Two calls come from the first coupon and one is this coupon's cheque. The cash call with the
    // lost answer is not listed, yet the printer holds both payments.
    EXPECT_EQ(Chamadas(kPagamento).size(), 3) << "the lost one is not sent again";
    EXPECT_EQ(Estado().ultimoCupom->pagamentos.size(), 2);
}

TEST_F(UranoCupom, SaleThroughTheItemStep)
{
    const simecf::Estado antes = Estado();
    Item(QStringLiteral("10"), 0.75, 12.90).SetDescricao(QStringLiteral("QUEIJO PRATO"));
    Item(QStringLiteral("20"), 1, 15.0);
    TEscalonadorEmLinha escalonador;
    // Runs the pending items within the test itself and returns how many were processed, so
    // everything below sees a finished sale.
    EXPECT_EQ(escalonador.ExecutaPendentes(), 2);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 2) << "one commit per item";
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 0);
    driver().operador = QStringLiteral("MARIA");
    driver().Encerramento()->SetVlrDinheiro(30.0);
    ASSERT_TRUE(driver().FechaCupom());
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.coo, antes.coo + 1);
    // 0.75 times 12.90 is 9.675, rounded to 9.68. With the 15.00 item the total is 24.68, so
    // paying 30.00 leaves the 5.32 of change checked on paper.
    EXPECT_EQ(depois.ultimoCupom->Total(), 968 + 1500);
    EXPECT_TRUE(Papel().contains(QStringLiteral("001 10 QUEIJO PRATO")));
    EXPECT_TRUE(Papel().contains(QStringLiteral("TROCO R$ 5,32")));
    EXPECT_TRUE(Papel().contains(QStringLiteral("OPERADOR: MARIA")));
}

TEST_F(UranoCupom, ItemStepRollsBackAnItemTheLibraryDidNotTake)
{
    Item(QStringLiteral("10"), 1, 1.0);
    Item(QStringLiteral("20"), 1, 2.0);
    Falha(kVendaItem, QStringLiteral("respostaPerdida"));
    // This failure lets one call pass, so it hits the second item while the lost reply above hits
    // the first. The database must follow the printer: commit what it registered, roll back what
    // it did not.
    Falha(kVendaItem, QStringLiteral("semResposta"), 1);
    ctx.mensagens.Expect(kTimeout, mtErro);
    TEscalonadorEmLinha escalonador;
    escalonador.ExecutaPendentes();
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 1) << "the lost reply's item committed";
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 1) << "the unanswered one rolled back";
}

TEST_F(UranoCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // Two sales go through and the printer switches off on the third, leaving a coupon open with
    // items in it.
    Falha(kVendaItem, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(QStringLiteral("Impressora fora de linha, desligada ou desconectada."), mtErro);
    EXPECT_FALSE(Vende());
    ctx.mensagens.VerifyAndClear();
    // Read while the coupon is still open, because its number is needed for the warning expected
    // after the restart.
    const int coo = Estado().cupom->coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TUrano>();
    novo->DefineDormidor(ctx.Dormidor());
    // The reference is taken before the pointer is moved away. It also hides the fixture's
    // driver(), whose object is replaced on the next line.
    TUrano& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    // A restarted till does not know about the coupon, so its flag is cleared and the driver must
    // learn of it from the printer.
    ctx.ambiente.controle().SetCupomAberto(false);
    ctx.mensagens.Expect(QStringLiteral("Cupom fiscal aberto."), mtErro)
        .Expect(QStringLiteral("Cupom Fiscal Aberto! \rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
                mtInformacao);
    // False means that a coupon was found open. The call also sets the till's flag, and the
    // cancellation that follows goes out as CancelaVenda, the command for a coupon still open.
    EXPECT_FALSE(driver.VerificaCupomAberto());
    EXPECT_TRUE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_TRUE(driver.ExisteCupomAberto());
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_EQ(Quantas(QStringLiteral("CancelaVenda")), 1);
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1) << Papel().toStdString();
    EXPECT_FALSE(driver.ExisteCupomAberto());
}

TEST_F(UranoCupom, LastClosedCouponCancelledWithTheOperator)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    ASSERT_TRUE(driver().FechaCupom());
    // With the flag off, the driver cancels the last closed coupon through the library's
    // CancelaCupom instead of CancelaVenda.
    ctx.ambiente.controle().SetCupomAberto(false);
    driver().operador = QStringLiteral("JOAO");
    const int coo = Estado().coo;
    Falha(QStringLiteral("CancelaCupom"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().CancelaCupom());
    EXPECT_EQ(Argumentos(QStringLiteral("CancelaCupom")), (QJsonArray{QStringLiteral("0"), QStringLiteral("JOAO")}));
    EXPECT_EQ(Quantas(QStringLiteral("CancelaCupom")), 1);
    // The cancellation is a document of its own and takes the next COO. With the reply lost, the
    // driver still answers true without sending the command a second time.
    EXPECT_EQ(Estado().coo, coo + 1);
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
    EXPECT_EQ(Documentos(QStringLiteral("CANC")), 1);
}

TEST_F(UranoCupom, OpenCouponCancelRefusedEndsItWithFechaCupom)
{
    CupomDeDez();
    Recusa(QStringLiteral("CancelaVenda"), 55);
    ctx.mensagens.Expect(QStringLiteral("Cancelamento não permitido."), mtErro);
    // After the refusal the driver still sends FechaCupom to get out of the open coupon, but
    // CancelaCupom answers false whatever that call returns.
    EXPECT_FALSE(driver().CancelaCupom()) << "the closing that follows is not checked";
    EXPECT_EQ(Sequencia().mid(Sequencia().size() - 2),
              (QStringList{QStringLiteral("CancelaVenda"), QStringLiteral("FechaCupom")}));
}

TEST_F(UranoCupom, ItemCancelledByItsDescriptionAndNumber)
{
    CupomDeDez();
    Item(QStringLiteral("2"), 1, 3.5).SetDescricao(QStringLiteral("SABAO"));
    ASSERT_TRUE(Vende());
    EXPECT_TRUE(driver().CancelaItem(2));
    // The library gets the item's description and its number padded to three digits. Numbers start
    // at 1, so item 2 is at index 1 in the printer's list.
    EXPECT_EQ(Chamadas(QStringLiteral("CancelaItem")), QStringList{QStringLiteral("SABAO|002")});
    EXPECT_TRUE(Estado().cupom->itens.at(1).cancelado);
    const qsizetype antes = NumeroChamadas();
    // The coupon has two items, so 0 and 3 lie just outside the valid range on either side. The
    // driver rejects them itself.
    for (int numero : {0, 3}) {
        ctx.mensagens.Expect(QStringLiteral("Item %1 não encontrado na venda.").arg(numero), mtErro);
        EXPECT_FALSE(driver().CancelaItem(numero)) << numero;
    }
    EXPECT_EQ(Sequencia(antes).count(QStringLiteral("CancelaItem")), 0) << "nothing sent";
}
