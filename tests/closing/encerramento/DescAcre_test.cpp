// The discount and surcharge dialog driven by keys: percentages of the base, the checks of
// the typed amount, the maximum discount with the supervisor's release.
#include "closing/encerramento/forms/DescAcre.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// Drives the discount and surcharge dialog by keyboard and checks both the amount it returns and
// the text left in its field. Informa opens it, types the value, sends the closing keys and
// cancels it if it is still open, so a refused value comes back as 0. Messages must be scripted
// before Informa is called, because they appear while it runs.
class DescAcre : public ::testing::Test {
protected:
    // Types the keys into the value field, then each of the closing keys in turn.
    double Informa(const QString& tipo, double base, const QString& teclas, std::vector<Qt::Key> fim, double atual = 0)
    {
        ModalDriver driver;
        driver.Expect<TFDescAcre>([&](TFDescAcre* d) {
            auto* campo = FindControl<QLineEdit>(d, QStringLiteral("VlrDescAcre"));
            QTest::keyClicks(campo, teclas);
            // Each key goes to whatever has the focus at that moment, since an earlier key may
            // have moved it, and is skipped once the dialog has closed.
            for (Qt::Key tecla : fim)
                if (d->isVisible())
                    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, tecla);
            // Read before the dialog is cancelled, so it shows what a refusal left in the field.
            textoFinal = campo->text();
            if (d->isVisible())
                d->reject();
        });
        TFDescAcre dialogo;
        const double valor = dialogo.InformaDescontoAcrescimo(tipo, base, atual);
        EXPECT_TRUE(driver.Finish());
        return valor;
    }

    SaleEnvironment ambiente;
    QString textoFinal;
};

TEST_F(DescAcre, PercentuaisEValores)
{
    // 10% of 200 gives 20.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("10x"), {Qt::Key_F4}), 20.0);
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("A"), 200, QStringLiteral("5%"), {Qt::Key_F4}), 10.0);
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("12,5"), {Qt::Key_F4}), 12.5);
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("10x1"), {}), 0.0);
    EXPECT_EQ(textoFinal, QStringLiteral("10")) << "after the percent sign a key erases";
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("15"), {Qt::Key_Escape}), 0.0);
}

TEST_F(DescAcre, ValorRecusado)
{
    MessageScript script;
    script.Expect(QStringLiteral("Digite um valor válido!"), mtAlerta);
    // The key filter lets a second comma through, so the text is only rejected on confirmation,
    // and the field goes back to "0".
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("1,2,3"), {Qt::Key_Return}), 0.0);
    EXPECT_EQ(textoFinal, QStringLiteral("0"));

    script.Expect(QStringLiteral("O desconto dado é maior que o valor a pagar."), mtInformacao);
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("250"), {Qt::Key_F4}), 0.0);
    EXPECT_EQ(textoFinal, QString()) << "refused: the field emptied, the dialog open";

    script.Expect(QStringLiteral("O Valor do desconto não pode ultrapassar\ro valor da venda"), mtAlerta);
    // 100% of 200 is 200, which is not above the base, so the previous check lets it pass and this
    // other message stops it.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 200, QStringLiteral("100%"), {Qt::Key_Return, Qt::Key_F4}), 0.0);
}

TEST_F(DescAcre, DescontoMaximoPedeLiberacao)
{
    ambiente.params().ParamEcf.PercDescontoMaximo = 10;
    // The item leaves 95 to pay out of 100, so 5 of the maximum of 10 is already used.
    ambiente.Enfileira(QStringLiteral("A"), 1, 100, 5);
    bool libera = true;
    // Captured by reference, so changing libera changes the supervisor's answer for later calls.
    TRegistroDialogo registro(Dialogos::ConfereSenhaLiberacao, [&]() -> bool { return libera; });
    const QString maximo = QStringLiteral("O desconto dado é maior que o desconto máximo permitido.");
    MessageScript script;
    script.Expect(maximo, mtInformacao);
    // 5 + 6 = 11 is above 10, but the release lets it through.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 95, QStringLiteral("6"), {Qt::Key_F4}), 6.0);

    libera = false;
    script.Expect(maximo, mtInformacao);
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 95, QStringLiteral("6"), {Qt::Key_F4}), 0.0);
    EXPECT_EQ(textoFinal, QString());

    script.Expect(maximo, mtInformacao);
    // 5 on the item, 5 already given and 1 typed make 11, so even 1 is refused.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 95, QStringLiteral("1"), {Qt::Key_F4}, -5.0), 0.0)
        << "the discount already given counts";
    // 5 + 5 is exactly 10, which is allowed without a message.
    EXPECT_DOUBLE_EQ(Informa(QStringLiteral("D"), 95, QStringLiteral("5"), {Qt::Key_F4}), 5.0);
}

} // namespace
