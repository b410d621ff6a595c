// Keys typed while F11's work runs (it handles window messages before the closing screen
// shows) reach the window that work opens, in the order typed, and never the screen behind.
#include "core/tela/forms/RetencaoTeclas.h"

#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A screen whose key filter asks the hold first, as the sale screen's does.
class Tela : public QWidget {
public:
    Tela() : retencao(this, [] { return false; })
    {
        (new QVBoxLayout(this))->addWidget(caixa);
        caixa->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        return (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && retencao.Retem(e);
    }
    QLineEdit* caixa = new QLineEdit(this);
    TRetencaoTeclas retencao;
};

} // namespace

TEST(RetencaoTeclas, TeclasDigitadasAntesDaJanelaAbrirChegamAElaEmOrdem)
{
    Tela tela;
    tela.show();
    tela.caixa->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    QString recebido;
    QString naTela;
    tela.retencao.AteOutraJanela([&] {
        // Typed while the work still runs on the screen, before any window opens.
        QTest::keyClicks(tela.caixa, QStringLiteral("150"));
        QDialog janela(&tela);
        auto* campo = new QLineEdit(&janela);
        (new QVBoxLayout(&janela))->addWidget(campo);
        QObject::connect(campo, &QLineEdit::textChanged, &janela, [&](const QString& t) {
            recebido = t;
            if (t.size() == 3)
                janela.accept();
        });
        QTimer::singleShot(ModalDriver::kWaitMs, &janela, &QDialog::reject);
        janela.exec();
        naTela = tela.caixa->text();
    });
    EXPECT_EQ(recebido, QStringLiteral("150"));
    EXPECT_EQ(naTela, QString());
    EXPECT_EQ(tela.caixa->text(), QString()) << "nothing is left for the screen afterwards";
}

TEST(RetencaoTeclas, SemJanelaAsTeclasVoltamATelaAoFimDoTrabalho)
{
    Tela tela;
    tela.show();
    tela.caixa->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.retencao.AteOutraJanela([&] {
        QTest::keyClicks(tela.caixa, QStringLiteral("12"));
        EXPECT_EQ(tela.caixa->text(), QString()) << "held while the work runs";
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.caixa->text() == QStringLiteral("12"); }, ModalDriver::kWaitMs));
}

// F11's work raises when the database has just failed, and the error message that follows
// takes the focus once the work's frame is gone: nothing of the hold may act then, and the
// keys typed afterwards reach the screen again.
TEST(RetencaoTeclas, TrabalhoQueFalhaNaoDeixaNadaParaTras)
{
    Tela tela;
    tela.show();
    tela.caixa->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    EXPECT_THROW(tela.retencao.AteOutraJanela([] { throw std::runtime_error("banco fora"); }), std::runtime_error);
    EXPECT_FALSE(QObject::disconnect(qApp, &QApplication::focusChanged, &tela.retencao, nullptr))
        << "the hold's focus handler outlived the work";
    {
        // The message the failure leads to, opened from a deeper frame than the work's.
        QDialog mensagem(&tela);
        auto* botao = new QLineEdit(&mensagem);
        (new QVBoxLayout(&mensagem))->addWidget(botao);
        QTimer::singleShot(0, &mensagem, [&] {
            botao->setFocus();
            mensagem.accept();
        });
        mensagem.exec();
    }
    // The offscreen platform gives no window the activation back when a dialog goes.
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.caixa->setFocus();
    QTest::keyClicks(tela.caixa, QStringLiteral("7"));
    EXPECT_EQ(tela.caixa->text(), QStringLiteral("7")) << "no key is held after the failed work";
}

// A message shown and answered while an item is being entered: the window system gives the
// screen its activation back only a moment later (the offscreen platform, never), and the
// keys held meanwhile are handed on in that moment. They belong to the screen's own entry,
// where they would have gone had they been typed then; given to the bare window, an Enter
// only moved the focus on and the code stayed in its box, unsold and untold.
TEST(RetencaoTeclas, SemJanelaAtivaAsTeclasRetidasVaoAoCampoDaTela)
{
    Tela tela;
    tela.show();
    tela.caixa->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    {
        const TRetencaoTeclas::Entrada entrada(tela.retencao);
        QTest::keyClicks(tela.caixa, QStringLiteral("000010"));
        QDialog mensagem(&tela);
        QTimer::singleShot(0, &mensagem, &QDialog::accept);
        mensagem.exec();
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr) << "the moment this is about";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tela.caixa->text().isEmpty(); }, ModalDriver::kWaitMs));
    EXPECT_EQ(tela.caixa->text(), QStringLiteral("000010"));
}
