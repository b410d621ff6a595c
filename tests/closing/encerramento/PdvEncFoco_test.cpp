// Where the keys go on the closing screen is always in sight, as the operator moves through
// it by keys: the customer box framed when the screen opens, still there after the cash,
// and the finishing button framed once the sale is paid; after a final discount the focus
// is as plain and the figures agree with each other and with the sale screen beside.
#include "PdvEncFixture.h"
#include "closing/encerramento/forms/DescAcre.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/EstiloPdv.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/PortaTelaVazia.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// The one style's focus colour.
const QColor kLaranja(0xE6, 0x77, 0x00);

// The middle of the left edge of a control, as the screen paints it.
QColor BordaEsquerda(QWidget* tela, QWidget* controle)
{
    const QPoint ponto = controle->mapTo(tela, QPoint(0, controle->height() / 2));
    return tela->grab(QRect(ponto, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// The control that shows the focus: the focused one when it is in sight, else the box that
// stands for the input kept out of sight.
QWidget* MostraFoco(QWidget* tela)
{
    QWidget* foco = QApplication::focusWidget();
    QWidget* entradas = FindControl<QWidget>(tela, QStringLiteral("PanelControle"));
    if (foco && !entradas->isAncestorOf(foco))
        return foco;
    for (QFrame* forma : tela->findChildren<QFrame*>())
        if (forma->property("foco").toBool() && forma->isVisible())
            return forma;
    return nullptr;
}

// How many controls show the focus: the boxes marked, and the focused control when in sight.
int Marcas(QWidget* tela)
{
    QWidget* foco = QApplication::focusWidget();
    int marcas = foco && !FindControl<QWidget>(tela, QStringLiteral("PanelControle"))->isAncestorOf(foco) ? 1 : 0;
    for (QFrame* forma : tela->findChildren<QFrame*>())
        marcas += forma->property("foco").toBool() && forma->isVisible() ? 1 : 0;
    return marcas;
}

// The cash dialog's step: the amount typed, confirmed with F4.
void Dinheiro(TFEncDinheiro* d, const QString& valor)
{
    auto* edit = FindControl<TNumEdit>(d, QStringLiteral("EdtDinheiro"));
    QTest::keyClicks(edit, valor);
    QTest::keyClick(edit, Qt::Key_F4);
}

TEST(PdvEncFoco, FocoSempreEmVistaPorTeclas)
{
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro,
                              [] { return EmCentavos(TFEncDinheiro::InformaValor(QApplication::activeWindow())); });
    AplicaEstiloPdv();
    MessageScript script;
    FixtureEncerramento f;
    f.Vende(100.0);
    ModalDriver driver;
    driver
        .Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            auto* cliente = FindControl<QFrame>(tela, QStringLiteral("ShapeCliente"));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return QApplication::focusWidget() == FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"));
                },
                ModalDriver::kWaitMs));
            EXPECT_EQ(MostraFoco(tela), cliente) << "the customer box shows the focus when the screen opens";
            EXPECT_EQ(BordaEsquerda(tela, cliente), kLaranja);

            // At every step some control in sight wears the focus frame, and the customer box
            // stays in sight, framed only while the customer code has the focus.
            const auto confere = [&](const char* momento) {
                SCOPED_TRACE(momento);
                QWidget* marca = MostraFoco(tela);
                ASSERT_NE(marca, nullptr) << "no control shows the focus";
                EXPECT_EQ(BordaEsquerda(tela, marca), kLaranja) << marca->objectName().toStdString();
                EXPECT_TRUE(cliente->isVisible());
                EXPECT_EQ(BordaEsquerda(tela, cliente) == kLaranja, marca == cliente);
            };
            confere("opened");
            // The display gives the screen back its activation when a dialog closes.
            const auto volta = [&] {
                tela->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(tela, ModalDriver::kWaitMs));
            };
            Tecla(tela, Qt::Key_F3); // 40,00 of 100,00
            volta();
            confere("after the cash");
            // The casual customer typed: the code is locked and the focus moves on.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00000000"));
            Tecla(tela, Qt::Key_Return);
            QCoreApplication::processEvents();
            confere("customer typed");
            EXPECT_NE(MostraFoco(tela), cliente);
            Tecla(tela, Qt::Key_F3); // the remaining 60,00
            volta();
            confere("paid");
            tela->reject();
        })
        .Expect<TFEncDinheiro>([](TFEncDinheiro* d) { Dinheiro(d, QStringLiteral("40,00")); })
        .Expect<TFEncDinheiro>([](TFEncDinheiro* d) { Dinheiro(d, QStringLiteral("60,00")); });
    TFPdvEnc::Executa(nullptr, false);
    EXPECT_TRUE(driver.Finish());
}

// The sale screen beside the closing: what the closing told it of the final adjustment.
class PortaAjuste : public PortaTelaVazia {
public:
    QList<qint64> ajustes;
    void MostraAjusteFinal(qint64 centavos) override { ajustes << centavos; }
};

qint64 Centavos(QWidget* tela, const char* rotulo)
{
    return EmCentavos(LeNumeroBr(Rotulo(tela, rotulo)));
}

// A coupon discount by keys (F10, 10 and F4 in the real dialog), then the cash: the focus
// shows, "Total a Pagar" is the net amount "Valor Restante" counts down from, and the
// total paid less it is the change.
TEST(PdvEncFoco, DescontoFinalFocoEValoresQueBatem)
{
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro,
                              [] { return EmCentavos(TFEncDinheiro::InformaValor(QApplication::activeWindow())); });
    TRegistroDialogo descAcre(DialogosFechamento::InformaDescontoAcrescimo,
                              [](const QString& tipo, double base, double atual) {
                                  TFDescAcre dialogo(QApplication::activeWindow());
                                  return dialogo.InformaDescontoAcrescimo(tipo, base, atual);
                              });
    AplicaEstiloPdv();
    MessageScript script;
    FixtureEncerramento f;
    PortaAjuste venda;
    ControlePDV()->DefinePorta(&venda);
    f.Vende(100.0);
    ModalDriver driver;
    driver
        .Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            const auto volta = [&] {
                tela->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(tela, ModalDriver::kWaitMs));
            };
            const auto confere = [&](const char* momento) {
                SCOPED_TRACE(momento);
                QWidget* marca = MostraFoco(tela);
                ASSERT_NE(marca, nullptr) << "no control shows the focus";
                EXPECT_EQ(BordaEsquerda(tela, marca), kLaranja) << marca->objectName().toStdString();
                EXPECT_EQ(Marcas(tela), 1) << "one place shows the focus";
                EXPECT_EQ(Centavos(tela, "LbTotalPagar"), Centavos(tela, "LbValorRestante")
                                                              + Centavos(tela, "LbTotalPago")
                                                              - Centavos(tela, "LbTroco"));
            };
            Tecla(tela, Qt::Key_F10);
            volta();
            confere("after the discount");
            EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("10,00"));
            EXPECT_EQ(Rotulo(tela, "LbTotalPagar"), QStringLiteral("90,00"));
            EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("90,00"));
            EXPECT_EQ(venda.ajustes.value(venda.ajustes.size() - 1), -1000);
            Tecla(tela, Qt::Key_O, Qt::AltModifier); // from the cash to the observation
            confere("observation");
            Tecla(tela, Qt::Key_F3);
            volta();
            confere("paid");
            EXPECT_EQ(Rotulo(tela, "LbTroco"), QStringLiteral("10,00"));
            tela->reject();
        })
        .Expect<TFDescAcre>([](TFDescAcre* d) {
            QTest::keyClicks(FindControl<QLineEdit>(d, QStringLiteral("VlrDescAcre")), QStringLiteral("10"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        })
        .Expect<TFEncDinheiro>([](TFEncDinheiro* d) { Dinheiro(d, QStringLiteral("100,00")); });
    TFPdvEnc::Executa(nullptr, false);
    EXPECT_TRUE(driver.Finish());
    ControlePDV()->DefinePorta(nullptr);
    EXPECT_EQ(venda.ajustes.value(venda.ajustes.size() - 1), 0) << "the sale screen's figures are its own again";
}

} // namespace
