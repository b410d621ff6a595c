// F12 from the closing screen: keys dropped while finalising runs, a refusal keeping the
// screen and its amounts, a second F12 closing the coupon and the screen.
#include "PdvEncFixture.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Both tests press F12 on the open screen and use the database's counters to tell how far the
// closing went. In the first, aoFinalizar refuses one attempt and accepts the next, pressing
// further keys from inside the database call. In the second nothing has been paid, so the rule
// stops the closing before the database is reached.
TEST(PdvEncFinaliza, TeclasDescartadasRecusaENovaTentativa)
{
    FixtureEncerramento f;
    QList<int> status;
    const ReceptorStatus anterior = DefineReceptorStatus([&](int codigo) { status << codigo; });
    // Filled in once the screen exists; the hook is set before that and reaches the screen through
    // this variable.
    TFPdvEnc* aberta = nullptr;
    bool recusa = true;
    f.banco().aoFinalizar = [&] {
        // Pressed while the database works: dropped, nothing starts twice, nothing closes.
        EXPECT_FALSE(FindControl<QPushButton>(aberta, QStringLiteral("BtFinalizar"))->isEnabled());
        Tecla(aberta, Qt::Key_F12);
        Tecla(aberta, Qt::Key_Escape);
        Tecla(aberta, Qt::Key_F3);
        // Read by reference at each call, so clearing recusa later turns the same hook into an
        // acceptance.
        return !recusa;
    };
    f.Abre([&](TFPdvEnc* tela) {
        aberta = tela;
        Digita(tela, "EdtDinheiro", QStringLiteral("150"));
        Tecla(tela, Qt::Key_F12);
        EXPECT_TRUE(tela->isVisible()) << "refused: the screen stays open";
        EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), QStringLiteral("150,00"));
        EXPECT_TRUE(FindControl<QPushButton>(tela, QStringLiteral("BtFinalizar"))->isEnabled());
        EXPECT_EQ(f.banco().desfeitas, 1);
        recusa = false;
        Tecla(tela, Qt::Key_F12);
        EXPECT_FALSE(tela->isVisible());
    });
    DefineReceptorStatus(anterior);
    // One call per F12 pressed outside the hook; had the F12 inside it been handled, the count
    // would be higher.
    EXPECT_EQ(f.banco().Chamadas(QStringLiteral("FinalizaCupomBanco")), 2);
    EXPECT_EQ(f.banco().confirmacoes, 1);
    EXPECT_FALSE(f.ambiente->controle().GetCupomAberto());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), 0) << "Caixa Livre!";
}

TEST(PdvEncFinaliza, RegraRecusadaNaoGravaNada)
{
    FixtureEncerramento f;
    f.Abre([&](TFPdvEnc* tela) {
        MessageScript script;
        script.Expect(QStringLiteral("O valor pago não pode ser inferior ao valor total\rda venda!"), mtAlerta);
        Tecla(tela, Qt::Key_F12);
        EXPECT_TRUE(tela->isVisible());
    });
    // With 100 sold and nothing paid the database is not called, and the coupon stays open for
    // another try.
    EXPECT_EQ(f.banco().Chamadas(QStringLiteral("FinalizaCupomBanco")), 0);
    EXPECT_TRUE(f.ambiente->controle().GetCupomAberto());
}

} // namespace
