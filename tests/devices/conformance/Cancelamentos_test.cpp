// Cancellations on every printer row: an item (and the same item again), the open coupon,
// the last coupon, and the last coupon once a later document was printed.
#include "Conformidade.h"

namespace conformidade {
namespace {

TEST_P(Conformidade, ItemCupomAbertoEUltimoCupom)
{
    Item(QStringLiteral("1"), 1, 10.0);
    Item(QStringLiteral("2"), 1, 5.0);
    // Each call sells one of the two items queued above.
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    const qint64 gt = Estado().grandeTotal;
    ASSERT_TRUE(driver().CancelaItem(1));
    simecf::Estado e = Estado();
    ASSERT_TRUE(e.cupom.has_value());
    EXPECT_TRUE(e.cupom->itens.at(0).cancelado);
    // Only the second item's 5.00 still counts. The cancelled item stays in the list with its
    // mark, so the item numbers do not shift.
    EXPECT_EQ(e.cupom->Subtotal(), 500);
    EXPECT_EQ(e.Papel().filter(QStringLiteral("CANCELAMENTO ITEM 001 -10,00")).size(), 1);
    EXPECT_EQ(e.grandeTotal, gt) << "the grand total never decreases";

    EsperaRecusaCancelamento();
    EXPECT_FALSE(driver().CancelaItem(1)) << "the same item again";
    // A refused cancellation must leave no trace on the paper.
    EXPECT_EQ(Estado().Papel(), e.Papel());

    ASSERT_TRUE(driver().CancelaCupom()) << "the open coupon";
    e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_TRUE(e.ultimoCupom->cancelado);
    EXPECT_EQ(e.Papel().filter(QStringLiteral("CUPOM FISCAL CANCELADO")).size(), 1);

    ASSERT_TRUE(CupomEmDinheiro(7.0));
    const simecf::Estado fechado = Estado();
    ASSERT_TRUE(driver().CancelaCupom()) << "the last coupon";
    e = Estado();
    EXPECT_TRUE(e.ultimoCupom->cancelado);
    EXPECT_EQ(e.ultimoCupom->coo, fechado.ultimoCupom->coo);
    EXPECT_EQ(e.dia.cancelamentos - fechado.dia.cancelamentos, 700);
    // The count covers both cancellations so far. Cancelling the open coupon ended that coupon
    // itself, and only the closed one needed a cancellation document of its own.
    EXPECT_EQ(Documentos(QStringLiteral("CANC")), 1);

    ASSERT_TRUE(CupomEmDinheiro(3.0));
    // The supply is now the last document printed, so the coupon before it can no longer be
    // cancelled.
    ASSERT_TRUE(driver().Suprimento(1.0)) << "a later document";
    const simecf::Estado depois = Estado();
    EsperaRecusaCancelamento();
    EXPECT_FALSE(driver().CancelaCupom()) << "the last coupon after a later document";
    e = Estado();
    EXPECT_FALSE(e.ultimoCupom->cancelado);
    // The day's total and the number of cancellation documents stay as they were before the
    // refused attempt.
    EXPECT_EQ(e.dia.cancelamentos, depois.dia.cancelamentos);
    EXPECT_EQ(Documentos(QStringLiteral("CANC")), 1);
}

} // namespace
} // namespace conformidade
