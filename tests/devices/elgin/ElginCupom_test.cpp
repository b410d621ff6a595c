// The Elgin coupon over the DLLG2 stand-in: the parameters each command gets, the paper and
// counters of a sale, lost replies settled by reading the printer, a closing resumed after a
// refusal and a coupon left open by a power failure.
#include "ElginTeste.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "standins/elgin/CodigosElgin.h"

using teste_elgin::ElginTeste;

namespace {

// Sells, closes and cancels coupons through TElgin and checks two sides of the work: the
// parameters sent, and the state and paper of the simulated printer. Item prepares a product and
// each Vende sells one; payments and adjustment are then set in Encerramento() for FechaCupom to
// send. A fault has to be armed, and the driver's message registered, before the call that meets
// it. Estado() is a snapshot, so it is read again after a command. The printer's amounts are whole
// cents, the driver's are doubles.
class ElginCupom : public ElginTeste {
protected:
    int Cupons() const { return Documentos(QStringLiteral("CF")); }
};

} // namespace

TEST_F(ElginCupom, SaleGoesOnPaperAndMovesTheCounters)
{
    const simecf::Estado antes = Estado();
    ASSERT_TRUE(VendeEFecha({2.5, 7.5}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.coo, antes.coo + 1);
    EXPECT_EQ(depois.ccf, antes.ccf + 1);
    // 2.50 + 7.50 makes 10.00, which the printer keeps as 1000 cents.
    EXPECT_EQ(depois.grandeTotal, antes.grandeTotal + 1000);
    EXPECT_FALSE(depois.cupom.has_value());
    const QStringList cupom = Documento(QStringLiteral("CF"));
    EXPECT_TRUE(cupom.contains(QStringLiteral("TOTAL R$ 10,00")));
    EXPECT_EQ(cupom.filter(QStringLiteral("Dinheiro")).size(), 1);
    EXPECT_EQ(Parametros(QStringLiteral("AvancaPapel")).last(), QStringLiteral("Avanco=200"));
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("%1").arg(depois.coo, 6, 10, QLatin1Char('0'))) << "the last document's";
}

TEST_F(ElginCupom, ItemParametersInTheirOrderAndFormats)
{
    TProduto& p = Item(QStringLiteral("789"), 1.5, 3.99, 1.5);
    p.SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA"));
    p.SetDescGrade(QStringLiteral("AZUL M"));
    p.SetUnidadeSaida(QStringLiteral("UNID"));
    ASSERT_TRUE(Vende());
    // The description is cut at 30 characters, which ends it at the C of CARECA, then come four
    // blanks and the grade. The unit is cut to two letters, UNID to UN. The price keeps two
    // decimals while the quantity drops its trailing zeros.
    EXPECT_EQ(Parametros(QStringLiteral("VendeItem")),
              QStringList{QStringLiteral("CodAliquota=01|CodProduto=789|NomeProduto=CAMISETA MALHA PENTEADA GOLA C"
                                         "    AZUL M|PrecoUnitario=3,99|Quantidade=1,5|Unidade=UN")});
    // The item's discount of 1.50 follows as a surcharge with a minus sign, in a second command
    // after the sale.
    EXPECT_EQ(Parametros(QStringLiteral("AcresceItemFiscal")),
              QStringList{QStringLiteral("Cancelar=f|ValorAcrescimo=-1,5")});
    EXPECT_EQ(Estado().cupom->itens.first().desconto, 150);
}

TEST_F(ElginCupom, DescriptionTakesTheGradeOrTheSerialOrTheLots)
{
    TProduto item;
    item.SetDescricao(QStringLiteral("TV"));
    EXPECT_EQ(TElgin::MontaDescricaoItem(item), QStringLiteral("TV").leftJustified(30));
    item.SetDescGrade(QString(300, u'G'));
    const QString longa = TElgin::MontaDescricaoItem(item);
    // 30 characters of description, 4 blanks and 300 of grade would make 334; the cut at 200
    // leaves 166 of the G's.
    EXPECT_EQ(longa.size(), 200);
    EXPECT_TRUE(longa.startsWith(QStringLiteral("TV").leftJustified(30) + QStringLiteral("    G")));
}

TEST_F(ElginCupom, PaymentsGoByCodeForCashAndByNameOtherwise)
{
    Item(QStringLiteral("1"), 1, 15.5);
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(10.0);
    Cartao(5.5);
    ASSERT_TRUE(driver().FechaCupom());
    // Cash is listed before the card, and both values carry two decimals, unlike the adjustments,
    // which go out as 2 or -1,5.
    EXPECT_EQ(Parametros(QStringLiteral("PagaCupom")),
              (QStringList{QStringLiteral("CodMeioPagamento=-2|Valor=10,00"),
                           QStringLiteral("NomeMeioPagamento=Cartao|Valor=5,50")}));
    EXPECT_EQ(Parametros(QStringLiteral("AcresceSubtotal")), QStringList{}) << "no adjustment, no command";
    EXPECT_EQ(Parametros(QStringLiteral("EncerraDocumento")).size(), 1);
    EXPECT_TRUE(Parametros(QStringLiteral("EncerraDocumento")).first().startsWith(QStringLiteral("TextoPromocional=")));
}

TEST_F(ElginCupom, SubtotalAdjustmentIsSignedByItsKind)
{
    const std::pair<double, const char*> casos[] = {{2.0, "Cancelar=f|ValorAcrescimo=2"},
                                                    {-2.0, "Cancelar=f|ValorAcrescimo=-2"}};
    for (const auto& [ajuste, enviado] : casos) {
        // Each pass begins a new sale with the open-coupon flag down, so the second case doesn't
        // continue the first.
        driver().IniciaVenda();
        ctx.ambiente.controle().SetCupomAberto(false);
        Item(QStringLiteral("1"), 1, 10.0);
        ASSERT_TRUE(Vende());
        driver().Encerramento()->SetAjuste(ajuste);
        driver().Encerramento()->SetVlrDinheiro(10.0 + ajuste);
        ASSERT_TRUE(driver().FechaCupom());
        // The closing stores the printer's grand total, which a surcharge grew.
        Funcoes()->GravaGT();
        ctx.ambiente.controle().SetCupomAberto(false);
        EXPECT_EQ(Parametros(QStringLiteral("AcresceSubtotal")).last(), QLatin1String(enviado));
        // 12.00 and 8.00 give 1200 and 800 cents. The cast truncates, which is exact for whole
        // amounts like these; a case with cents should be rounded, as 1.15 * 100 falls just under
        // 115.
        EXPECT_EQ(Estado().ultimoCupom->Total(), qint64((10.0 + ajuste) * 100));
    }
}

TEST_F(ElginCupom, ItemWhoseReplyWasLostIsSoldOnce)
{
    Item(QStringLiteral("1"), 1, 4.0);
    ASSERT_TRUE(Vende());
    // Taken after the first item, so only the second one's 6.00 can make up the 600 cents of
    // growth checked below.
    const qint64 gt = Estado().grandeTotal;
    Falha(QStringLiteral("VendeItem"), QStringLiteral("respostaPerdida"));
    Item(QStringLiteral("2"), 1, 6.0);
    EXPECT_TRUE(Vende()) << "the grand total grew: the printer took it";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    EXPECT_EQ(Estado().grandeTotal, gt + 600);
    // One call for each item: the lost reply led to no second sending.
    EXPECT_EQ(Quantas(QStringLiteral("VendeItem")), 2);

    // Here the printer doesn't execute the command, so the grand total stands still and the driver
    // has to report failure. Quantas still counts the attempt, whereas Parametros lists accepted
    // calls.
    Falha(QStringLiteral("VendeItem"), QStringLiteral("semResposta"));
    Item(QStringLiteral("3"), 1, 1.0);
    ctx.mensagens.Expect(QStringLiteral("Tempo de execução esgotado."), mtErro);
    EXPECT_FALSE(Vende()) << "not taken: the message and False";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    EXPECT_EQ(Quantas(QStringLiteral("VendeItem")), 3) << "never sent again";
}

TEST_F(ElginCupom, LostReplyOfTheOpeningAndTheClosingAreSettledByTheRegisters)
{
    // Both faults are armed before the sale starts, since the first Vende opens the coupon and
    // VendeEFecha runs through to the closing.
    Falha(QStringLiteral("AbreCupomFiscal"), QStringLiteral("respostaPerdida"));
    Falha(QStringLiteral("EncerraDocumento"), QStringLiteral("respostaPerdida"));
    ASSERT_TRUE(VendeEFecha({5.0}));
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Quantas(QStringLiteral("AbreCupomFiscal")), 1);
    EXPECT_EQ(Quantas(QStringLiteral("EncerraDocumento")), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(ElginCupom, ClosingResumedAfterARefusalSendsNothingTwice)
{
    Item(QStringLiteral("1"), 1, 30.0);
    ASSERT_TRUE(Vende());
    // 30.00 less 2.00 leaves 28.00 to pay, split into 8.00 in cash and 20.00 by card.
    driver().Encerramento()->SetAjuste(-2.0);
    driver().Encerramento()->SetVlrDinheiro(8.0);
    Cartao(20.0);
    // The last argument lets one payment through, so the cash is accepted and the card is the one
    // refused.
    Recusa(QStringLiteral("PagaCupom"), elgin::kMeioPagamento, 1);
    ctx.mensagens.Expect(QStringLiteral("Meio de pagamento não programado ou inválido."), mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ASSERT_TRUE(driver().FechaCupom()) << "the card's payment, fixed";
    EXPECT_EQ(Parametros(QStringLiteral("AcresceSubtotal")).size(), 1);
    // The refused card payment isn't listed, as these are accepted calls; a cash payment sent
    // again by the second closing would appear as a third entry.
    EXPECT_EQ(Parametros(QStringLiteral("PagaCupom")),
              (QStringList{QStringLiteral("CodMeioPagamento=-2|Valor=8,00"),
                           QStringLiteral("NomeMeioPagamento=Cartao|Valor=20,00")}));
    EXPECT_EQ(Estado().ultimoCupom->Total(), 2800);
}

TEST_F(ElginCupom, LostPaymentIsNeverSentAgain)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(10.0);
    // Unlike a lost item reply, a lost payment reply makes the first closing fail with a message;
    // the second call then finds the payment already made.
    Falha(QStringLiteral("PagaCupom"), QStringLiteral("respostaPerdida"));
    ctx.mensagens.Expect(QStringLiteral("Tempo de execução esgotado."), mtErro);
    EXPECT_FALSE(driver().FechaCupom());
    ASSERT_TRUE(driver().FechaCupom()) << "the printer had it: the closing goes on";
    EXPECT_EQ(Quantas(QStringLiteral("PagaCupom")), 1);
    EXPECT_EQ(Cupons(), 1);
}

TEST_F(ElginCupom, CouponLeftOpenByAPowerFailureIsFoundAndCancelled)
{
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 2.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    // The open coupon's number is kept now because the warning after the restart must name it.
    const int coo = Estado().coo;
    // The asterisk hits whichever command comes next, so opening the drawer serves just to meet
    // the power failure.
    Falha(QStringLiteral("*"), QStringLiteral("desliga"));
    ctx.mensagens.Expect(QStringLiteral("ECF não encontra-se em linha para executar o comando."), mtErro);
    EXPECT_FALSE(driver().AbreGaveta());
    Altera([](simecf::Estado& e) { e.desligada = false; });

    // A new driver stands for the program started again: it has no memory of the sale, and with
    // the control flag cleared below, the open coupon can be learnt from the printer alone.
    Contexto().InstalaImpressoraFiscal(std::make_unique<TElgin>());
    ctx.driver().CarregaDll();
    ctx.driver().IniciaVenda();
    ctx.ambiente.controle().SetCupomAberto(false);
    ctx.mensagens.Expect(
        QStringLiteral("Cupom Fiscal Aberto !\rO cupom %1 será cancelado.").arg(coo, 6, 10, QLatin1Char('0')),
        mtInformacao);
    // False means a coupon is open, and true, as after the cancellation, that none is.
    EXPECT_FALSE(ctx.driver().VerificaCupomAberto());
    EXPECT_TRUE(ctx.driver().CancelaCupom());
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_TRUE(Documento(QStringLiteral("CF")).contains(QStringLiteral("CUPOM FISCAL CANCELADO")));
    EXPECT_TRUE(ctx.driver().VerificaCupomAberto());
}

TEST_F(ElginCupom, LostReplyOfTheCancellationIsSettledByTheRegisters)
{
    Item(QStringLiteral("1"), 1, 1.0);
    ASSERT_TRUE(Vende());
    Falha(QStringLiteral("CancelaCupom"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().CancelaCupom());
    // A second cancellation must not go out, so the driver has to conclude success from the
    // printer's state.
    EXPECT_EQ(Quantas(QStringLiteral("CancelaCupom")), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
}
