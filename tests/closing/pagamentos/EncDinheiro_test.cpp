// The cash dialog driven by keys: the typed amount on F4, 0 when empty or cancelled, a
// negative amount refused with the dialog kept open.
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "core/config/forms/NumEdit.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Each case opens the modal cash dialog through its static call, feeds it keys and compares the
// returned amount. The expectation is queued first, because InformaValor returns only once the
// dialog has closed. F4 hands back the typed value, so "150,00" gives 150.0, while Escape drops
// it.
double Informa(const QString& digitado, Qt::Key tecla)
{
    ModalDriver driver;
    driver.Expect<TFEncDinheiro>([&](TFEncDinheiro* d) {
        auto* edit = FindControl<TNumEdit>(d, QStringLiteral("EdtDinheiro"));
        QTest::keyClicks(edit, digitado);
        QTest::keyClick(edit, tecla);
    });
    const double valor = TFEncDinheiro::InformaValor(nullptr);
    EXPECT_TRUE(driver.Finish());
    return valor;
}

TEST(EncDinheiro, ValorNoOkZeroSemValorOuCancelado)
{
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("150,00"), Qt::Key_F4), 150.0);
    EXPECT_DOUBLE_EQ(Informa(QString(), Qt::Key_F4), 0.0);
    // A valid amount is typed here, so the 0 can come only from the Escape.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("12,50"), Qt::Key_Escape), 0.0);
}

TEST(EncDinheiro, NegativoRecusado)
{
    MessageScript script;
    script.Expect(QStringLiteral("Valor não pode ser inferior a zero."), mtErro);
    ModalDriver driver;
    driver.Expect<TFEncDinheiro>([](TFEncDinheiro* d) {
        auto* edit = FindControl<TNumEdit>(d, QStringLiteral("EdtDinheiro"));
        QTest::keyClicks(edit, QStringLiteral("-5"));
        QTest::keyClick(edit, Qt::Key_F4);
        EXPECT_TRUE(d->isVisible()) << "refused: the dialog stays";
        // F4 left the dialog open, so this Escape is what lets InformaValor return, with 0.
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_DOUBLE_EQ(TFEncDinheiro::InformaValor(nullptr), 0.0);
    EXPECT_TRUE(driver.Finish());
}

} // namespace
