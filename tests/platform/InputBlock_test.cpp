/*
 * Sends real Qt input to a small window and counts what arrives, to check that BloqueioEntrada
 * stops it while blocking and lets it through to an exempt window. Each Acao performs one kind of
 * input on a Tela and returns a running total, so the test runs the same table against a plain
 * window and a dialog.
 */
#include "platform/InputBlock.h"

#include "harness/ModalDriver.h"

#include <QtGui/QShortcut>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace plataforma;

namespace {

// The same controls, in a plain window or in a dialog; each counts what input reached it.
struct Tela {
    // Owns the window passed in; the three controls are its children and go with it.
    std::unique_ptr<QWidget> janela;
    QLineEdit* edit;
    QPushButton* botao;
    QSpinBox* spin;
    int cliques = 0;
    int atalhos = 0;

    // The connections capture this, so a Tela must stay where it was built.
    explicit Tela(QWidget* w) : janela(w)
    {
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(edit = new QLineEdit);
        layout->addWidget(botao = new QPushButton(QStringLiteral("OK")));
        layout->addWidget(spin = new QSpinBox);
        QObject::connect(botao, &QPushButton::clicked, [this] { ++cliques; });
        auto* atalho = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), w);
        QObject::connect(atalho, &QShortcut::activated, [this] { ++atalhos; });
        w->show();
        w->activateWindow();
        // Keys and shortcuts depend on the active window and the focus, so acting earlier could
        // count 0 with no block in force.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, ModalDriver::kWaitMs));
        edit->setFocus();
    }
};

struct Acao {
    const char* nome;
    std::function<int(Tela&)> efeito; // acts, then returns how many times it took effect
};

const Acao acoes[] = {
    {"key",
     [](Tela& t) {
         QTest::keyClicks(t.edit, QStringLiteral("a"));
         return int(t.edit->text().size());
     }},
    // As the platform delivers it: to the native window first, which hands it to the focused widget.
    {"key through the window",
     [](Tela& t) {
         // windowHandle() is null until the widget has a native window, which the show() in Tela
         // creates.
         QTest::keyClick(t.janela->windowHandle(), Qt::Key_B);
         return int(t.edit->text().size());
     }},
    {"mouse",
     [](Tela& t) {
         QTest::mouseClick(t.botao, Qt::LeftButton);
         return t.cliques;
     }},
    {"wheel",
     [](Tela& t) {
         // 120 is one wheel notch, which takes the spin box from 0 to 1.
         const QPointF centro = t.spin->rect().center();
         QWheelEvent roda(centro, t.spin->mapToGlobal(centro), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
         QApplication::sendEvent(t.spin, &roda);
         return t.spin->value();
     }},
    {"shortcut",
     [](Tela& t) {
         QTest::keyClick(t.edit, Qt::Key_K, Qt::ControlModifier);
         return t.atalhos;
     }},
};

} // namespace

TEST(BloqueioEntrada, DropsInputWhileBlockedExceptInExemptWindows)
{
    BloqueioEntrada bloqueio;
    for (const Acao& a : acoes) {
        SCOPED_TRACE(a.nome);
        {
            // Destroyed before the dialog opens, so the two do not compete for activation.
            Tela comum(new QWidget);
            bloqueio.Bloqueia(true);
            EXPECT_EQ(a.efeito(comum), 0) << "reached a blocked window";
            bloqueio.Bloqueia(false);
            // The total covers both attempts, so 1 also shows that the blocked input was dropped
            // and not held back: a delayed "a" would make the text "aa" and the count 2.
            EXPECT_EQ(a.efeito(comum), 1) << "lost after the block ended";
        }
        auto* dialogo = new QDialog;
        BloqueioEntrada::Isenta(dialogo);
        // Tela takes ownership of the dialog, already marked exempt when it is first shown.
        Tela isenta(dialogo);
        bloqueio.Bloqueia(true);
        EXPECT_EQ(a.efeito(isenta), 1) << "did not reach the exempt dialog";
        bloqueio.Bloqueia(false);
    }
}
