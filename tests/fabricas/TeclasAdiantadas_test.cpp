// An operator who types the next code while the screen still handles the last one never
// loses it to the item's discount prompt: the prompt takes only what is typed after it
// shows, and the code typed ahead is sold next.
#include "TelaVendaDemo.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "harness/MessageScript.h"

#include <QtWidgets/QLabel>

namespace {

// Keys as the window system hands them over: queued, and given to whatever has the focus
// when the event loop reads them (a code typed before the screen is done with the last).
void DigitaAdiantado(const QString& texto, bool enter)
{
    const auto posta = [](auto tecla) {
        QMetaObject::invokeMethod(
            qApp, [tecla] { QTest::keyClick(QApplication::focusWidget(), tecla); }, Qt::QueuedConnection);
    };
    for (const QChar c : texto)
        posta(c.toLatin1());
    if (enter)
        posta(Qt::Key_Return);
}

using TeclasAdiantadas = TelaVendaLogada;

TEST_F(TeclasAdiantadas, CodigoDigitadoAntesDoDescontoNaoViraDesconto)
{
    MessageScript script;
    Abre(true);
    auto* desconto = Controle<TNumEdit>("EdtDesconto");
    auto* produto = Controle<QLabel>("LbProduto");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("000001"));
    // Enter and the next code wait in the queue together: the code arrives while the
    // screen is still handling the rice.
    DigitaAdiantado(QString(), true);
    DigitaAdiantado(QStringLiteral("000002"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == desconto; }, kEsperaMs));
    // Whatever the screen queued for itself runs now; the code must still wait.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), desconto) << "the prompt still waits for its discount";
    EXPECT_EQ(produto->text(), QStringLiteral("ARROZ TIPO 1 5KG"));
    EXPECT_EQ(desconto->Value(), 0.0) << "the code typed ahead became a discount";
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 0);

    // The discount typed after the prompt showed is the rice's; then the code typed ahead
    // is entered and asks for its own discount.
    Digita(QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::focusWidget() == desconto && produto->text() == QStringLiteral("FEIJÃO CARIOCA 1KG");
        },
        kEsperaMs));
    Digita(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ControlePDV()->GetIndiceItem() == 2; }, kEsperaMs));
    // 24,90 - 1,00 + 8,49
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Controle<QLabel>("LbTotalVenda")->text() == QStringLiteral("32,39"); }, kEsperaMs))
        << Controle<QLabel>("LbTotalVenda")->text().toStdString();
}

} // namespace
