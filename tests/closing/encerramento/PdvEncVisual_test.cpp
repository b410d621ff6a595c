// The closing screen as the operator sees it over the sale screen at the till's display
// sizes: every means of payment with its key, the amounts in large type, nothing cut.
// The pictures go to the build folder's "telas".
#include "PdvEncFixture.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/EstiloPdv.h"
#include "core/config/forms/NumEdit.h"
#include "core/config/forms/RetornoFoco.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

// Opens the closing screen over a plain window of each display size, fills in the cash and
// measures the visible widgets: each must lie inside the screen and have room for its text. The
// four amounts listed here must also use larger type than the rest. The checks run in a
// ModalDriver callback, because Executa blocks until the screen is closed. The callback ends by
// painting the screen onto the window behind it, saving the picture and closing the screen.
const QSize kTamanhos[] = {{800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}};
const char* const kValores[] = {"LbValorRestante", "LbTotalPagar", "LbTotalPago", "LbTroco"};

bool Inteiro(const QRect& area, const QString& texto, const QFont& fonte)
{
    const QFontMetrics fm(fonte);
    // Measures the text as a single line: its advance against the width and the font's full height
    // against the height.
    return fm.horizontalAdvance(texto) <= area.width() && fm.height() <= area.height();
}

// Where a button draws its caption, the style sheet's padding taken off.
QRect AreaTexto(const QPushButton* botao)
{
    QStyleOptionButton opcao;
    // Copies the button's size, font and state into the option, so the style measures the button
    // as it is drawn.
    opcao.initFrom(botao);
    opcao.text = botao->text();
    return botao->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, botao);
}

} // namespace

TEST(PdvEncVisual, ValoresGrandesECadaMeioComSuaTeclaEmCadaTamanho)
{
    // Applied before the widgets exist, so that fonts and paddings are final when they are
    // measured.
    AplicaEstiloPdv();
    TRetornoFoco::Instala();
    FixtureEncerramento f(
        {"DINHEIRO", "CHEQUE", "CARTAO", "CONVENIO", "RECEBER", "TICKET", "CREDITO", "FINANCEIRA", "CARTAFRETE"});
    f.ambiente->params().ParamEcf.UsaPosto = QStringLiteral("S");
    // A five-digit total gives the large labels a long text to fit. Paid with 12400,00 in cash it
    // leaves 12400,00 - 12345,67 = 54,33 of change.
    f.Vende(12345.67);
    const QString pasta = QStringLiteral(VORPANE_PASTA_BIN "/../telas");
    QDir().mkpath(pasta);
    for (const QSize tamanho : kTamanhos) {
        const QString nome = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
        SCOPED_TRACE(nome.toStdString());
        QWidget venda;
        // Qt ends the application when its last window closes. This window is shown and destroyed
        // once per size and must not set that off.
        venda.setAttribute(Qt::WA_QuitOnClose, false);
        venda.setGeometry(QRect(QPoint(0, 0), tamanho));
        venda.setStyleSheet(QStringLiteral("background: #e9edf2;"));
        venda.show();
        // The window's position and size can be relied on only once it is really on the display,
        // and the centring is measured against them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&venda, ModalDriver::kWaitMs));
        ModalDriver driver;
        // The callback is registered before Executa, which returns only after the screen has
        // closed.
        driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            Digita(tela, "EdtDinheiro", QStringLiteral("12400,00"));
            // Lets the layout and the labels settle after the typing, before anything is measured.
            QCoreApplication::processEvents();
            const QRect caixa = tela->frameGeometry();
            EXPECT_TRUE(venda.geometry().contains(caixa)) << "the screen fits the display";
            // Centred over the window that opened it (the frame's rounding allows a pixel).
            const QPoint desvio = caixa.center() - venda.frameGeometry().center();
            EXPECT_LE(std::abs(desvio.x()), 1) << desvio.x();
            EXPECT_LE(std::abs(desvio.y()), 1) << desvio.y();
            EXPECT_EQ(tela->windowTitle(), QStringLiteral("Finalizando Venda."));
            int maiorOutro = 0;
            for (QWidget* w : tela->findChildren<QWidget*>()) {
                // The typed inputs sit out of sight on purpose.
                QWidget* entrada = FindControl<QWidget>(tela, QStringLiteral("PanelControle"));
                // Leaves out what is hidden, what belongs to another window, and the panel of
                // typed inputs with all that it contains.
                if (!w->isVisible() || w->window() != tela || w == entrada || entrada->isAncestorOf(w))
                    continue;
                // Positions are relative to the parent, so nested widgets have to be mapped to the
                // screen before they are compared with its area.
                const QRect area(w->mapTo(tela, QPoint(0, 0)), w->size());
                EXPECT_TRUE(tela->rect().contains(area)) << w->objectName().toStdString();
                QString texto;
                QRect areaTexto = w->contentsRect();
                if (auto* rotulo = qobject_cast<QLabel*>(w)) {
                    // The ampersand marks the shortcut letter and is not drawn; counting it would
                    // make the text look wider than it is.
                    texto = rotulo->text().remove(QLatin1Char('&'));
                } else if (auto* botao = qobject_cast<QPushButton*>(w)) {
                    texto = botao->text().remove(QLatin1Char('&'));
                    areaTexto = AreaTexto(botao);
                    // A payment panel's caption is aligned right: its leading blanks fall
                    // off the left, the key and the name must show whole.
                    if (botao->property("papel").toString() == QLatin1String("meio"))
                        texto = texto.trimmed();
                }
                if (!texto.isEmpty()) {
                    EXPECT_TRUE(Inteiro(areaTexto, texto, w->font()))
                        << w->objectName().toStdString() << ": \"" << texto.toStdString() << "\"";
                }
                // Finds the largest type among the widgets that are not one of the four amounts.
                // The amounts have to beat it, not merely equal it.
                if (std::none_of(std::begin(kValores), std::end(kValores),
                                 [&](const char* v) { return w->objectName() == QLatin1String(v); }))
                    maiorOutro = std::max(maiorOutro, w->font().pointSize());
            }
            for (const char* valor : kValores)
                EXPECT_GT(FindControl<QLabel>(tela, QLatin1String(valor))->font().pointSize(), maiorOutro) << valor;
            EXPECT_EQ(Rotulo(tela, "LbTroco"), QStringLiteral("54,33"));
            for (const char* painel :
                 {"PanelDinheiro", "PanelCheque", "PanelReceber", "PanelConvenio", "PanelTicket", "PanelCartao",
                  "PanelFinanceira", "PanelCredito", "PanelCartaFrete", "PanelChequeTroco"})
                EXPECT_TRUE(FindControl<QPushButton>(tela, QLatin1String(painel))->isVisible()) << painel;
            // Grabbing the sale window does not include the closing screen, which is a window of
            // its own, so it is painted on top at its offset from the sale window.
            QImage quadro = venda.grab().toImage();
            QPainter pintor(&quadro);
            pintor.drawPixmap(tela->geometry().topLeft() - venda.geometry().topLeft(), tela->grab());
            pintor.end();
            EXPECT_TRUE(quadro.save(pasta + QStringLiteral("/encerramento-%1.png").arg(nome)));
            // Closes the screen and lets Executa return; without it the loop would never reach the
            // next size.
            tela->reject();
        });
        TFPdvEnc::Executa(&venda);
        // Confirms for each size that the screen really came up and its callback ran; otherwise a
        // screen that never opened would pass unnoticed.
        EXPECT_TRUE(driver.Finish());
    }
}
