// The Epson coupon over libInterfaceEpson.so and the simulated printer: the item's arguments,
// the closing's payments and message, lost replies settled by reading the printer, a closing
// resumed after a refusal, a sale through the item step and a coupon left open by a power
// failure.
#include "EpsonTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicoTim.h"

using teste_epson::EpsonTeste;
using teste_epson::kFalhaComunicacao;

namespace {

// The same names serve to inject failures and to search the call log, so both sides agree on the
// spelling.
const QString kVende = QStringLiteral("EPSON_Fiscal_Vender_Item");
const QString kDescontoItem = QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Item");
const QString kPagamento = QStringLiteral("EPSON_Fiscal_Pagamento");
const QString kFecha = QStringLiteral("EPSON_Fiscal_Fechar_Cupom");
const QString kSubtotal = QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Subtotal");

// Item puts a product on the sale and Vende sells one, so several can wait before the first is
// sent. The helpers here fill in the closing that FechaCupom later turns into payments. Amounts
// are given in reais and checked in cents, as the printer keeps them: 10.0 becomes 1000.
class EpsonCupom : public EpsonTeste {
protected:
    TEncerramento& Enc() const { return *driver().Encerramento(); }
    // Leaves a coupon open with one item of 10,00. It also leaves one sale and one item discount
    // call in the log, which later counts must include.
    void CupomDeDez()
    {
        Item(QStringLiteral("1"), 1, 10.0);
        ASSERT_TRUE(Vende());
    }
    // The card and the running card total are updated together, so the list and the sum agree:
    // cards of 10 and 15 leave a total of 25. The list takes ownership of the card.
    void Cartao(double valor) const
    {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        Enc().GetCartoes()->Add(std::move(c));
        Enc().SetVlrCartao(Enc().GetVlrCartao() + valor);
    }
};

} // namespace

TEST_F(EpsonCupom, ItemArguments)
{
    struct Caso {
        const char* nome;
        double quantidade, preco, aliquota;
        const char *codAliquota, *tipoAliquota;
        int decimais;
        const char *quantidadeEnviada, *casasEnviadas, *precoEnviado, *tributo;
    };
    // The tax argument is the type followed by the code as a letter, 01 giving a and 03 giving c,
    // so T with 03 is Tc and S with 01 is Sa; the code F goes alone. Quantities are scaled by the
    // decimals, 1.5 at three being 1500 and at two 150. The price 2.999 is rounded to 300 cents,
    // not cut to 299.
    const Caso casos[] = {
        {"code 03 at 18 %", 1, 1.0, 18, "03", "T", 3, "1000", "3", "100", "Tc"},
        {"service 01", 1, 1.0, 5, "01", "S", 3, "1000", "3", "100", "Sa"},
        {"substitution", 1, 1.0, 0, "F", "T", 3, "1000", "3", "100", "F"},
        {"1,5 at 3 decimals", 1.5, 1.0, 18, "01", "T", 3, "1500", "3", "100", "Ta"},
        {"price 2,999 rounds", 1, 2.999, 18, "01", "T", 3, "1000", "3", "300", "Ta"},
        {"1,15 kg", 1.15, 1.0, 18, "01", "T", 3, "1150", "3", "100", "Ta"},
        {"2 decimals", 1.5, 1.0, 18, "01", "T", 2, "150", "2", "100", "Ta"},
    };
    for (const Caso& c : casos) {
        ctx.params().LocalConfig.NDECIMAISQUANT = c.decimais;
        // Item returns the product already on the sale, so its tax and unit must be set before
        // Vende sends it.
        TProduto& p = Item(QStringLiteral("7"), c.quantidade, c.preco);
        p.SetAliquota(c.aliquota);
        p.SetCodAliquota(QLatin1String(c.codAliquota));
        p.SetTipoAliquota(QLatin1String(c.tipoAliquota));
        // Three letters on purpose: the printer must get only the first two, KG.
        p.SetUnidadeSaida(QStringLiteral("KGS"));
        ASSERT_TRUE(Vende()) << c.nome;
        const QJsonArray a = Argumentos(kVende);
        EXPECT_EQ(a.at(2).toString(), QLatin1String(c.quantidadeEnviada)) << c.nome;
        EXPECT_EQ(a.at(3).toString(), QLatin1String(c.casasEnviadas)) << c.nome;
        EXPECT_EQ(a.at(4).toString(), QStringLiteral("KG")) << c.nome;
        EXPECT_EQ(a.at(5).toString(), QLatin1String(c.precoEnviado)) << c.nome;
        EXPECT_EQ(a.at(6).toString(), QStringLiteral("2")) << c.nome;
        EXPECT_EQ(a.at(7).toString(), QLatin1String(c.tributo)) << c.nome;
        EXPECT_EQ(Argumentos(kDescontoItem).at(0).toString(), QStringLiteral("0")) << "sent with no discount too";
    }
    // One discount call for each of the seven rows, all sold on the same coupon.
    EXPECT_EQ(Quantas(kDescontoItem), int(std::size(casos)));
}

TEST_F(EpsonCupom, DiscountAndDescriptionForms)
{
    // In binary 0.29 times 100 falls just under 29, so cutting instead of rounding would send 28.
    TProduto& p = Item(QStringLiteral("1"), 1, 10.0, 0.29);
    // Too long to fit beside the grade: the description is cut after 44 characters, at "MANGA CU",
    // and the grade still appears whole at the end.
    p.SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA LONGA"));
    p.SetDescGrade(QStringLiteral("AZUL M"));
    ASSERT_TRUE(Vende());
    EXPECT_EQ(Argumentos(kDescontoItem).at(0).toString(), QStringLiteral("29"));
    EXPECT_EQ(Argumentos(kVende).at(1).toString(),
              QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CU       AZUL M"));
    const simecf::Item item = Estado().cupom->itens.at(0);
    EXPECT_EQ(item.desconto, 29);
    TProduto& simples = Item(QStringLiteral("2"), 1, 1.0);
    simples.SetDescricao(QStringLiteral(" ARROZ TIPO 1 ") + QString(60, u'X'));
    // Trimming comes before the cut to 49: "ARROZ TIPO 1 " takes 13 places and leaves 36 for the
    // X. Cutting first would lose one more X to the leading space. This product is only formatted,
    // never sold.
    EXPECT_EQ(TEpson::MontaDescricaoItem(simples), (QStringLiteral("ARROZ TIPO 1 ") + QString(60, u'X')).left(49));
}

TEST_F(EpsonCupom, RefusedItemSendsNoDiscount)
{
    CupomDeDez();
    // Placed after the first sale, so the refusal falls on the second item.
    Recusa(kVende);
    Item(QStringLiteral("2"), 1, 3.0);
    driver().ExibeMensagens = false; // the printer's message is shown all the same
    ctx.mensagens.Expect(QStringLiteral("Comando fora de sequência."), mtInformacao);
    EXPECT_FALSE(Vende());
    EXPECT_EQ(Quantas(kDescontoItem), 1) << "only the first item's";
}

TEST_F(EpsonCupom, PaymentsInTheirOrder)
{
    Item(QStringLiteral("1"), 1, 17.34);
    ASSERT_TRUE(Vende());
    // 12.34 in cash and 5.00 by card add up to the 17.34 of the item, so the coupon closes without
    // change. Cash goes as form 1 and the card as form 3, in that order.
    Enc().SetVlrDinheiro(12.34);
    Cartao(5.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Chamadas(kPagamento), (QStringList{QStringLiteral("1|1234|2||"), QStringLiteral("3|500|2||")}));
    EXPECT_EQ(Quantas(kSubtotal), 0) << "no adjustment";
    EXPECT_EQ(Chamadas(kFecha), QStringList{QStringLiteral("1|0")});
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Estado().ultimoCupom->Pago(), 1734);
}

TEST_F(EpsonCupom, CardsByEncerramentoRapido)
{
    // With S the two cards go as one payment, 10.00 + 15.00 = 2500; with N each goes by itself.
    const struct {
        const char* rapido;
        QStringList pagamentos;
    } casos[] = {{"S", {QStringLiteral("3|2500|2||")}},
                 {"N", {QStringLiteral("3|1000|2||"), QStringLiteral("3|1500|2||")}}};
    for (const auto& c : casos) {
        ctx.params().ParamEcf.EncerramentoRapido = QLatin1String(c.rapido);
        const qsizetype desde = NumeroChamadas();
        ctx.ambiente.controle().SetCupomAberto(false);
        // The second row relies on this to begin from an empty closing: Cartao adds to the total
        // it finds, which would otherwise still hold the first row's 25.00.
        driver().IniciaVenda();
        Item(QStringLiteral("1"), 1, 25.0);
        ASSERT_TRUE(Vende());
        Cartao(10.0);
        Cartao(15.0);
        ASSERT_TRUE(driver().FechaCupom()) << c.rapido;
        QStringList pagos;
        const QStringList todos = Chamadas(kPagamento);
        // Chamadas covers the whole test, so only the tail belongs to this row. The tail alone
        // could hide an extra payment before it, hence the count since desde below.
        pagos = todos.mid(todos.size() - c.pagamentos.size());
        EXPECT_EQ(pagos, c.pagamentos) << c.rapido;
        EXPECT_EQ(Sequencia(desde).count(kPagamento), c.pagamentos.size()) << c.rapido;
    }
}

TEST_F(EpsonCupom, AdjustmentAndEightMessageLines)
{
    CupomDeDez();
    // Ten services make the footer longer than the eight lines the message command takes, so there
    // is something to leave out.
    for (int i = 1; i <= 10; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    // 10.00 less 1.50 leaves 8.50, exactly the cash given below. The amount is sent without its
    // sign, as 150, while the printer records -150.
    Enc().SetAjuste(-1.5);
    Enc().SetVlrDinheiro(8.5);
    const QStringList rodape = driver().MontaMensagemRodape();
    ASSERT_GE(rodape.size(), 10);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Chamadas(kSubtotal), QStringList{QStringLiteral("150|2|1|0")});
    const QJsonArray m = Argumentos(QStringLiteral("EPSON_Fiscal_Imprimir_Mensagem"));
    ASSERT_EQ(m.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.at(i).toString(), rodape.at(i));
    EXPECT_TRUE(Papel().contains(rodape.at(7).trimmed()));
    EXPECT_FALSE(Papel().contains(rodape.at(8).trimmed())) << "eight lines";
    EXPECT_EQ(Estado().ultimoCupom->ajuste, -150);
}

TEST_F(EpsonCupom, LostItemReplies)
{
    CupomDeDez();
    // Read after the first item, so the rise of 300 below is the second item alone, counted once.
    const qint64 gt = Estado().grandeTotal;
    Falha(kVende, QStringLiteral("respostaPerdida"));
    Item(QStringLiteral("2"), 1, 3.0);
    EXPECT_TRUE(Vende()) << "registered although the reply was lost";
    EXPECT_EQ(Quantas(kVende), 2) << "never sent again";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    EXPECT_EQ(Estado().grandeTotal, gt + 300);
    EXPECT_EQ(Ocorrencias(QStringLiteral("002 2")), 1) << "once on paper";

    const struct {
        const char* nome;
        const char* funcao;
        const char* efeito;
    } casos[] = {{"no answer", "EPSON_Fiscal_Vender_Item", "semResposta"},
                 {"GT unreadable while settling", "EPSON_Obter_GT", "semResposta"}};
    // In the first row the sale gets no answer and nothing is registered. In the second the item
    // is registered, but its reply is lost and the grand total cannot be read to settle the doubt.
    // Both must end in False with the communication error.
    for (const auto& c : casos) {
        // The grand total matters only once a sale's reply is lost, so this row needs that failure
        // as well.
        if (QLatin1String(c.funcao) != kVende)
            Falha(kVende, QStringLiteral("respostaPerdida"));
        Falha(QLatin1String(c.funcao), QLatin1String(c.efeito));
        Item(QStringLiteral("3"), 1, 4.0);
        ctx.mensagens.Expect(kFalhaComunicacao, mtErro);
        EXPECT_FALSE(Vende()) << c.nome;
        ctx.mensagens.VerifyAndClear();
    }
    // The first item, the second one settled after its lost reply, and the one of the last row;
    // the unanswered sale added none.
    EXPECT_EQ(Estado().cupom->itens.size(), 3) << "the second case's item reached the printer; the driver cannot tell";
}

TEST_F(EpsonCupom, LostClosingReplyOneClosing)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    // The printer closes the coupon but its answer is lost. FechaCupom must find the coupon closed
    // and return True, since sending the closing again would be a second command for the same
    // coupon.
    Falha(kFecha, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Quantas(kFecha), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Ocorrencias(QStringLiteral("ECF:")), 1) << "one closing on paper";
}

TEST_F(EpsonCupom, RefusedPaymentThenFixedSendsNothingTwice)
{
    CupomDeDez();
    // 10.00 less 1.00 leaves 9.00, paid by 4.00 in cheque and 5.00 in cash.
    Enc().SetAjuste(-1.0);
    Enc().SetVlrCheque(4.0);
    Enc().SetVlrDinheiro(5.0);
    // One payment is let through first: the cheque is accepted and the cash refused, which leaves
    // the closing half done, with the adjustment and one payment already in the printer.
    Recusa(kPagamento, -1, 1);
    ctx.mensagens.Expect(QStringLiteral("Comando fora de sequência."), mtInformacao);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();
    // The same closing is called again and must go on from the cash. Repeating the cheque would
    // show as a third payment in the list below.
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Quantas(kSubtotal), 1) << "the adjustment is not sent again";
    EXPECT_EQ(Chamadas(kPagamento), (QStringList{QStringLiteral("2|400|2||"), QStringLiteral("1|500|2||")}));
    EXPECT_EQ(Estado().ultimoCupom->pagamentos.size(), 2);
}

TEST_F(EpsonCupom, SaleThroughTheItemStep)
{
    const simecf::Estado antes = Estado();
    // 0.75 of 12.90 is 9.675, which the printer must round to 968 cents. With the 1500 of the next
    // item the total is 24.68, and 30.00 in cash leaves the change of 5.32.
    Item(QStringLiteral("10"), 0.75, 12.90).SetDescricao(QStringLiteral("QUEIJO PRATO"));
    Item(QStringLiteral("20"), 1, 15.0);
    TEscalonadorEmLinha escalonador;
    EXPECT_EQ(escalonador.ExecutaPendentes(), 2);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 2) << "one commit per item";
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 0);
    driver().Encerramento()->SetVlrDinheiro(30.0);
    ASSERT_TRUE(driver().FechaCupom());
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.coo, antes.coo + 1);
    EXPECT_EQ(depois.ccf, antes.ccf + 1);
    EXPECT_EQ(depois.grandeTotal, antes.grandeTotal + 968 + 1500);
    EXPECT_EQ(depois.ultimoCupom->Total(), 968 + 1500);
    EXPECT_TRUE(Papel().contains(QStringLiteral("QUEIJO PRATO")));
    EXPECT_TRUE(Papel().contains(QStringLiteral("TROCO R$ 5,32")));
}

TEST_F(EpsonCupom, ItemStepCommitsTheLostReplyAndRollsBackTheUnanswered)
{
    Item(QStringLiteral("10"), 1, 1.0);
    Item(QStringLiteral("20"), 1, 2.0);
    Falha(kVende, QStringLiteral("respostaPerdida"));
    // Both failures are on the same function; skipping one call keeps this one for the second
    // item. The first item is therefore found registered and committed, and the second is rolled
    // back.
    Falha(kVende, QStringLiteral("semResposta"), 1);
    ctx.mensagens.Expect(kFalhaComunicacao, mtErro);
    TEscalonadorEmLinha escalonador;
    escalonador.ExecutaPendentes();
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 1);
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 1);
}

TEST_F(EpsonCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // Skips two sales, so the power goes during the third and the coupon stays open with the first
    // two items.
    Falha(kVende, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(kFalhaComunicacao, mtErro);
    EXPECT_FALSE(Vende());
    ctx.mensagens.VerifyAndClear();
    // Taken while the coupon is still open: the warning must quote this number, and the next
    // coupon must go past it.
    const int coo = Estado().coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TEpson>();
    novo->DefineDormidor(ctx.Dormidor());
    // The reference is taken before the move, which leaves novo null; the object lives on with its
    // new owner.
    TEpson& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    // The till starts with no coupon of its own, so only the printer can tell that one is open.
    ctx.ambiente.controle().SetCupomAberto(false);
    ctx.mensagens.Expect(
        QStringLiteral("Cupom Fiscal Aberto!\rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
        mtInformacao);
    EXPECT_FALSE(driver.VerificaCupomAberto());
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_FALSE(driver.ExisteCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1);
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
    // Clears the till's flag again so that the next sale opens a coupon of its own.
    ctx.ambiente.controle().SetCupomAberto(false);
    Item(QStringLiteral("4"), 1, 4.0);
    ASSERT_TRUE(Vende());
    EXPECT_GT(Estado().cupom->coo, coo) << "the next COO";
}

TEST_F(EpsonCupom, CancellationIsTrueOnlyForTheFiscalCoupon)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    ASSERT_TRUE(driver().FechaCupom());
    ASSERT_TRUE(driver().CancelaCupom()) << "the last coupon, nothing after it";
    EXPECT_EQ(Documentos(QStringLiteral("CANC")), 1);
    // Nothing left to cancel: the fallback is still sent, the answer stays False.
    ctx.mensagens.Expect(QStringLiteral("Cancelamento não permitido."), mtInformacao);
    EXPECT_FALSE(driver().CancelaCupom());
    // A single call in the whole test also shows that the first, successful cancellation did not
    // go through the fallback.
    EXPECT_EQ(Quantas(QStringLiteral("EPSON_NaoFiscal_Cancelar_Comprovante")), 1);
}
