// The Digiarte coupon over libECF32M.so and the simulated printer: the item's arguments,
// the closing's totalisation, payments and message, lost replies settled by reading the
// printer, a closing resumed after a refusal, a sale through the item step and a coupon left
// open by a power failure.
#include "DigiarteTeste.h"

#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicoTim.h"

using teste_digiarte::DigiarteTeste;
using teste_digiarte::kErroComunicacao;

namespace {

// Items are queued, sold through Vende or the scheduled item step, and closed with the payments
// and adjustment set on the closing record. Results are read from two sides: the recorded library
// calls, looked up by the function names below, and the state and paper of the simulated printer.
// Faults and expected messages are registered just before the call they concern. A closed coupon
// moves from cupom to ultimoCupom, so checks after a closing read the latter.
const QString kVendaItem = QStringLiteral("VendaItem");
const QString kPagamento = QStringLiteral("Pagamento");
const QString kFecha = QStringLiteral("FechaCupomFiscal");

using DigiarteCupom = DigiarteTeste;

} // namespace

TEST_F(DigiarteCupom, ItemArguments)
{
    struct Caso {
        const char* nome;
        double quantidade, preco, desconto;
        QString aliquota;
        const char *quantidadeEnviada, *precoEnviado, *tributo, *descontoEnviado;
        qint64 liquido;
    };
    // Quantity 1.5 goes out in thousandths as 001500 and price 10.5 in cents as 00000001050,
    // giving 15.75, or 1575. In a double, 0.29 times 100 falls just under 29, so cutting instead
    // of rounding would send 28 and leave 72, not 71.
    const Caso casos[] = {
        {"1,5 at 10,5", 1.5, 10.5, 0, QStringLiteral("01"), "001500", "00000001050", "T01", "000000000000000", 1575},
        {"rate 05", 1, 2.0, 0, QStringLiteral("05"), "001000", "00000000200", "T05", "000000000000000", 200},
        {"substitution unchanged", 1, 1.0, 0, QStringLiteral("F00"), "001000", "00000000100", "F00", "000000000000000",
         100},
        {"discount 0,29", 1, 1.0, 0.29, QStringLiteral("01"), "001000", "00000000100", "T01", "000000000000029", 71},
    };
    for (const Caso& c : casos) {
        // Item returns the queued product, so rate and unit can still change before Vende sends
        // it. The cases share one coupon, hence the read of its last item below.
        TProduto& p = Item(QStringLiteral("7"), c.quantidade, c.preco, c.desconto);
        p.SetCodAliquota(c.aliquota);
        p.SetUnidadeSaida(QStringLiteral("KGS"));
        ASSERT_TRUE(Vende()) << c.nome;
        const QJsonArray a = Argumentos(kVendaItem);
        EXPECT_EQ(a.at(1).toString(), QLatin1String(c.quantidadeEnviada)) << c.nome;
        EXPECT_EQ(a.at(2).toString(), QLatin1String(c.precoEnviado)) << c.nome;
        EXPECT_EQ(a.at(3).toString(), QLatin1String(c.tributo)) << c.nome;
        EXPECT_EQ(a.at(4).toString(), QStringLiteral("&")) << c.nome;
        EXPECT_EQ(a.at(5).toString(), QLatin1String(c.descontoEnviado)) << c.nome;
        EXPECT_EQ(a.at(6).toString(), QStringLiteral("KG")) << c.nome;
        EXPECT_EQ(a.at(7).toString().size(), 13) << c.nome;
        EXPECT_EQ(a.at(8).toString(), QStringLiteral("1")) << c.nome;
        EXPECT_EQ(a.at(9).toString().size(), 76) << c.nome;
        EXPECT_EQ(Estado().cupom->itens.last().Liquido(), c.liquido) << c.nome;
    }
}

// The description gives way to the grade: its first 38 characters, ending in MA, then a space and
// AZUL M, 45 in total.
TEST_F(DigiarteCupom, GradeMakesTheLongDescription)
{
    Item(QStringLiteral("1"), 1, 1.0).SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA"));
    ColProdutos()->GetItem(0)->SetDescGrade(QStringLiteral("AZUL M"));
    ASSERT_TRUE(Vende());
    EXPECT_EQ(Argumentos(kVendaItem).at(8).toString(), QStringLiteral("2"));
    EXPECT_EQ(Estado().cupom->itens.at(0).descricao, QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MA AZUL M"));
}

// The payments cover the 30.00 sold: 1000 + 1200 + 800 cents. The cards go out as two payments
// under code 03, not as one of 2000, and a zero-value payment with 1 in its last field ends the
// series.
TEST_F(DigiarteCupom, ClosingWithCashAndTwoCards)
{
    Item(QStringLiteral("1"), 1, 30.0);
    ASSERT_TRUE(Vende());
    Enc().SetVlrDinheiro(10.0);
    Cartao(12.0);
    Cartao(8.0);
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Chamadas(QStringLiteral("TotalizarCupom")), QStringList{QStringLiteral("\\0|&|000000000000000|")});
    EXPECT_EQ(Chamadas(kPagamento),
              (QStringList{QStringLiteral("01|000000000001000|0"), QStringLiteral("03|000000000001200|0"),
                           QStringLiteral("03|000000000000800|0"), QStringLiteral("01|000000000000000|1")}));
    const simecf::Estado e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    EXPECT_EQ(e.ultimoCupom->Pago(), 3000);
}

TEST_F(DigiarteCupom, SurchargeAndTheMessageOfSevenLines)
{
    // The coupon of 10.00 plus the surcharge of 1.50 needs the 11.50 in cash set below. Nine
    // services push the footer past the seven lines that are sent.
    CupomDeDez();
    for (int i = 1; i <= 9; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    Enc().SetAjuste(1.5);
    Enc().SetVlrDinheiro(11.5);
    const QStringList rodape = driver().MontaMensagemRodape();
    ASSERT_GE(rodape.size(), 9);
    const QString esperada = rodape.mid(0, 7).join(QString());
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Chamadas(QStringLiteral("TotalizarCupom")), QStringList{QStringLiteral("@|&|000000000000150|")});
    const QJsonArray a = Argumentos(kFecha);
    EXPECT_EQ(a.at(1).toString(), esperada);
    // The first argument is S and the length of the joined lines in three digits, so 85 characters
    // would give S085.
    EXPECT_EQ(a.at(0).toString(), QStringLiteral("S%1").arg(esperada.size(), 3, 10, QLatin1Char('0')));
    EXPECT_FALSE(Papel().contains(rodape.at(7).trimmed())) << "only 7 lines";
    EXPECT_EQ(Estado().ultimoCupom->ajuste, 150);
}

TEST_F(DigiarteCupom, LostItemReplies)
{
    CupomDeDez();
    // Registered after CupomDeDez so that it hits the second item and not the first sale.
    Falha(kVendaItem, QStringLiteral("respostaPerdida"));
    Item(QStringLiteral("2"), 1, 3.0);
    EXPECT_TRUE(Vende()) << "registered although the reply was lost";
    EXPECT_EQ(Quantas(kVendaItem), 2) << "never sent again";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);

    // Here the item never reaches the coupon, so the sale must fail and the item index stay at 2,
    // in step with the printer.
    Falha(kVendaItem, QStringLiteral("semResposta"));
    Item(QStringLiteral("3"), 1, 4.0);
    ctx.mensagens.Expect(kErroComunicacao, mtErro);
    EXPECT_FALSE(Vende());
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    EXPECT_EQ(ctx.ambiente.controle().GetIndiceItem(), 2);
}

// The printer has already closed the coupon when the reply goes missing. The driver must learn
// that from the printer's state and report success without sending the closing again.
TEST_F(DigiarteCupom, LostClosingReplyOneClosing)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(10.0);
    Falha(kFecha, QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Quantas(kFecha), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Ocorrencias(QStringLiteral("ECF:")), 1) << "one closing on paper";
}

TEST_F(DigiarteCupom, RefusedPaymentThenFixedSendsNoPaymentTwice)
{
    CupomDeDez();
    Enc().SetVlrDinheiro(4.0);
    Enc().SetVlrCheque(6.0);
    // The skip of 1 lets the cash through and refuses the cheque, leaving the coupon totalised and
    // partly paid.
    Recusa(kPagamento, 57, 1);
    ctx.mensagens.Expect(QStringLiteral("Registrador não programado ou troco já realizado."), mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ctx.mensagens.VerifyAndClear();
    ASSERT_TRUE(driver().FechaCupom());
    EXPECT_EQ(Quantas(QStringLiteral("TotalizarCupom")), 1) << "the totalisation is not sent again";
    // The second closing sends the refused cheque again, yet it stands here once, so a refused
    // attempt is not in this list. Cash must not reappear, or 4.00 would count twice.
    EXPECT_EQ(Chamadas(kPagamento),
              (QStringList{QStringLiteral("01|000000000000400|0"), QStringLiteral("02|000000000000600|0"),
                           QStringLiteral("01|000000000000000|1")}));
    EXPECT_EQ(Estado().ultimoCupom->pagamentos.size(), 2);
}

TEST_F(DigiarteCupom, SaleThroughTheItemStep)
{
    const simecf::Estado antes = Estado();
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
    // 0.75 x 12.90 is 9.675, rounded to 968 cents; with 1500 the total is 2468, and 3000 in cash
    // leaves the 5,32 of change.
    EXPECT_EQ(depois.ultimoCupom->Total(), 968 + 1500);
    EXPECT_TRUE(Papel().contains(QStringLiteral("QUEIJO PRATO")));
    EXPECT_TRUE(Papel().contains(QStringLiteral("TROCO R$ 5,32")));
}

TEST_F(DigiarteCupom, ItemStepCommitsTheLostReplyAndRollsBackTheUnanswered)
{
    Item(QStringLiteral("10"), 1, 1.0);
    Item(QStringLiteral("20"), 1, 2.0);
    Falha(kVendaItem, QStringLiteral("respostaPerdida"));
    // The skip of 1 leaves the first item to the lost reply and gives this fault to the second.
    // The database must follow the printer: commit what it registered, roll back what it did not.
    Falha(kVendaItem, QStringLiteral("semResposta"), 1);
    ctx.mensagens.Expect(kErroComunicacao, mtErro);
    TEscalonadorEmLinha escalonador;
    escalonador.ExecutaPendentes();
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
    EXPECT_EQ(Ocorrencias(QStringLiteral("001 10")), 1) << "once on paper";
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 1);
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 1);
}

TEST_F(DigiarteCupom, CouponLeftOpenByAPowerFailureIsCancelledAfterRestart)
{
    // Two sales pass and the third switches the printer off, leaving a coupon with items open.
    Falha(kVendaItem, QStringLiteral("desliga"), 2);
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    Item(QStringLiteral("3"), 1, 3.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    ctx.mensagens.Expect(kErroComunicacao, mtErro);
    EXPECT_FALSE(Vende());
    ctx.mensagens.VerifyAndClear();
    const int coo = Estado().coo;
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver over the same printer, as after the program starts again.
    auto novo = std::make_unique<TDigiarte>();
    novo->DefineDormidor(ctx.Dormidor());
    // Taken before the move below, which hands the driver to the context and leaves novo empty.
    TDigiarte& driver = *novo;
    Contexto().InstalaImpressoraFiscal(std::move(novo));
    driver.CarregaDll();
    driver.IniciaVenda();
    // With the program's own flag cleared, the open coupon can only be learned from the printer.
    ctx.ambiente.controle().SetCupomAberto(false);
    ctx.mensagens.Expect(QStringLiteral("Cupom Fiscal Aberto !\rO cupom fiscal atual será fechado, e será impresso o "
                                        "cupom de cancelamento do mesmo."),
                         mtInformacao);
    // This check only warns and refuses; the coupon is still open until CancelaCupom ends it.
    EXPECT_FALSE(driver.VerificaCupomAberto());
    EXPECT_TRUE(driver.ExisteCupomAberto());
    EXPECT_TRUE(driver.CancelaCupom());
    EXPECT_FALSE(driver.ExisteCupomAberto());
    EXPECT_EQ(Ocorrencias(QStringLiteral("CUPOM FISCAL CANCELADO")), 1) << Papel().toStdString();
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
    EXPECT_EQ(Estado().ultimoCupom->coo, coo);
    ctx.ambiente.controle().SetCupomAberto(false);
    Item(QStringLiteral("4"), 1, 4.0);
    ASSERT_TRUE(Vende());
    EXPECT_GT(Estado().cupom->coo, coo) << "the next COO";
}
