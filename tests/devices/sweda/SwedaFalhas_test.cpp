// Replies lost on the way back: a registering command is never sent twice; the driver reads
// the printer to settle it. And the coupon a previous run left open, met at the next ".17".
#include "SwedaTeste.h"

#include "core/controle/Dialogos.h"
#include "core/registros/classEncerramento.h"
#include "standins/swecf/RespostasSwecf.h"

using teste_sweda::kTempoEsgotado;
using teste_sweda::SwedaTeste;

namespace {

// The printer registers the second item but its answer does not arrive. Two ".01" in all means one
// for each item; a repeat would make three and put the second item on the paper twice.
TEST_F(SwedaTeste, ItemComRespostaPerdidaRegistradoUmaVez)
{
    Item(QStringLiteral("1"), 1, 10.0);
    Item(QStringLiteral("2"), 1, 3.0);
    ASSERT_TRUE(Vende());
    // Set after the first sale, so the fault meets the second item's command and not the first's.
    Falha(QStringLiteral(".01"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(Vende());
    EXPECT_EQ(Quantas(QStringLiteral(".01")), 2);
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
    EXPECT_EQ(Papel().count(QStringLiteral("002 2 PRODUTO")), 1);
}

// The opposite outcome to a lost reply: the printer did not register the item. The driver finds
// that out by reading, reports the timeout and returns false, and still does not send the item
// again.
TEST_F(SwedaTeste, ItemSemRespostaNaoRegistrado)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    Item(QStringLiteral("2"), 1, 3.0);
    Falha(QStringLiteral(".01"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(kTempoEsgotado, mtInformacao);
    EXPECT_FALSE(Vende());
    EXPECT_EQ(Quantas(QStringLiteral(".01")), 2);
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
}

// When no command gets an answer any more, the reading that should settle the item fails too. The
// driver must give up after a fixed number of queries instead of waiting without end.
TEST_F(SwedaTeste, TempoEsgotadoParaSempreTemLimite)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    // More items queued after this one: the item goes without the printer checks first.
    Item(QStringLiteral("2"), 1, 3.0);
    Item(QStringLiteral("3"), 1, 3.0);
    // The first sale may have sent this query as well, so the limit is measured as a difference
    // from here.
    const int consultas = Quantas(QStringLiteral(".28"));
    // "*" covers all commands and -1 sets no end to the fault, so the queries time out like the
    // item itself.
    Recusa(QStringLiteral("*"), swecf::kTempoEsgotado, -1);
    ctx.mensagens.Expect(kTempoEsgotado, mtInformacao);
    EXPECT_FALSE(Vende());
    EXPECT_EQ(Quantas(QStringLiteral(".01")), 2) << "nunca reenviado";
    EXPECT_EQ(Quantas(QStringLiteral(".28")) - consultas, 3) << "as consultas têm limite";
}

// The coupon was opened though the reply got lost. The driver accepts that opening and goes on
// with the item; a second ".17" would reach a printer that already has a coupon open.
TEST_F(SwedaTeste, AberturaPerdidaResolvidaPeloCOO)
{
    Item(QStringLiteral("1"), 1, 10.0);
    Falha(QStringLiteral(".17"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(Vende());
    EXPECT_EQ(Quantas(QStringLiteral(".17")), 1);
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
}

// The printer closed the coupon and the reply was lost. FechaCupom still returns true after a
// single ".12", and the total stands on the paper once.
TEST_F(SwedaTeste, FechamentoPerdidoResolvidoPeloSubtotal)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(10.0);
    Falha(QStringLiteral(".12"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().FechaCupom(false));
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 1);
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_EQ(Estado().Papel().count(QStringLiteral("TOTAL R$ 10,00")), 1);
}

// A payment with no answer is not settled within the same call: FechaCupom reports the timeout and
// fails. Calling it again continues after the cheque the printer did take, so 400 goes once and
// the second call adds just the 600 in cash.
TEST_F(SwedaTeste, PagamentoIncertoNuncaReenviado)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    TEncerramento& enc = *driver().Encerramento();
    enc.SetVlrCheque(4.0);
    enc.SetVlrDinheiro(6.0);
    Falha(QStringLiteral(".10"), QStringLiteral("respostaPerdida"));
    ctx.mensagens.Expect(kTempoEsgotado, mtInformacao);
    EXPECT_FALSE(driver().FechaCupom(false));
    // Confirms the timeout was shown and drops the expectation, so the second call starts without
    // any message allowed for.
    ctx.mensagens.VerifyAndClear();
    EXPECT_TRUE(driver().FechaCupom(false)) << "retoma do que a impressora confirmou";
    EXPECT_EQ(Enviados(QStringLiteral(".10")),
              (QStringList{Quadro(QStringLiteral(".1002000000000400")), Quadro(QStringLiteral(".1001000000000600"))}));
    EXPECT_FALSE(Estado().cupom.has_value());
}

// A power failure left a coupon of two items open; the till restarted with a new driver.
class SwedaCupomDeixadoAberto : public SwedaTeste {
protected:
    // Leaves the two sides in disagreement: the printer holds a coupon of two items, while the
    // till's flag says none is open and its item index is back at 0. Item 3 is queued as the start
    // of the next sale.
    void SetUp() override
    {
        SwedaTeste::SetUp();
        Item(QStringLiteral("1"), 1, 10.0);
        Item(QStringLiteral("2"), 1, 5.0);
        ASSERT_TRUE(Vende());
        ASSERT_TRUE(Vende());
        ctx.ambiente.controle().SetCupomAberto(false);
        ctx.ambiente.controle().SetIndiceItem(0);
        Item(QStringLiteral("3"), 1, 1.0);
    }
    // Each test here meets this warning first, before the driver decides whether it may cancel.
    void EsperaCupomAberto()
    {
        ctx.mensagens.Expect(
            QStringLiteral("Cupom Fiscal Aberto !\rO cupom fiscal atual será fechado, e será impresso o "
                           "cupom de cancelamento do mesmo."),
            mtAlerta);
    }
};

TEST_F(SwedaCupomDeixadoAberto, CanceladoComALiberacao)
{
    // Answers the password dialogue with a yes, so the cancellation may go ahead.
    TRegistroDialogo<decltype(Dialogos::ConfereSenhaLiberacao)> senha(Dialogos::ConfereSenhaLiberacao,
                                                                      [] { return true; });
    EsperaCupomAberto();
    // False although the cancellation worked: this call was spent on clearing the old coupon. The
    // caller has to ask again, as the last check does.
    EXPECT_FALSE(driver().AbreCupom(QString()));
    const simecf::Estado e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_TRUE(e.ultimoCupom->cancelado);
    // The cancellation runs in a transaction of the driver's own, committed once and not started
    // inside another.
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 1);
    EXPECT_EQ(ctx.ambiente.banco().iniciosAninhados, 0);
    EXPECT_EQ(ctx.status.last(), 0);
    EXPECT_TRUE(driver().AbreCupom(QString())) << "o próximo cupom abre";
}

// With a transaction already open in the caller, the driver neither nests one nor commits the
// caller's. It leaves the coupon open, adds a second message and returns false.
TEST_F(SwedaCupomDeixadoAberto, DentroDaTransacaoDeQuemChamou)
{
    ctx.ambiente.banco().IniciaTransacao(1);
    EsperaCupomAberto();
    ctx.mensagens.ExpectMatching(QStringLiteral("^Há um cupom fiscal aberto na impressora"), mtAlerta);
    EXPECT_FALSE(driver().AbreCupom(QString()));
    EXPECT_TRUE(Estado().cupom.has_value()) << "não cancelado";
    EXPECT_EQ(ctx.ambiente.banco().iniciosAninhados, 0);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 0);
    // Ends the transaction this test began itself; the driver left it alone.
    ctx.ambiente.banco().DesfazTransacao(1);
}

// With the release denied, the warning is followed by the refusal message and the coupon stays
// open on the printer for a later attempt.
TEST_F(SwedaCupomDeixadoAberto, SemDireitoNemLiberacao)
{
    TRegistroDialogo<decltype(Dialogos::ConfereSenhaLiberacao)> senha(Dialogos::ConfereSenhaLiberacao,
                                                                      [] { return false; });
    EsperaCupomAberto();
    ctx.mensagens.Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    EXPECT_FALSE(driver().AbreCupom(QString()));
    EXPECT_TRUE(Estado().cupom.has_value());
}

} // namespace
