// The closing dialogs' key navigator: the key table on its own, then a real dialog driven
// by keys: exit checks only on Enter, OK repeating them, shortcuts and the modal answer.
#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/PosDialog.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Tests key handling at two levels. ClassificaTecla is called directly with a key, its modifiers,
// the current OK key and whether Up is left to the control, and a table gives the expected action.
// The fixture then shows a real dialog of three fields, sends keys to whichever field has the
// focus, and compares focus, check counts and result. The last test runs the dialog modally, with
// the key queued beforehand because Executa returns only once the dialog is answered.
TEST(NavegadorTeclas, Tabela)
{
    const Qt::KeyboardModifiers nada = Qt::NoModifier;
    // The same key can change meaning with its settings: F4 is Ok when the OK key is F4 and
    // nothing when it is F9. A shortcut needs a letter with Alt or Ctrl alone, so Ctrl+Alt+O,
    // Shift+Alt+O and Alt+5 give Nenhuma. The keypad modifier must not stop Enter from advancing.
    const struct {
        const char* nome;
        int tecla;
        Qt::KeyboardModifiers mods;
        int teclaOk;
        bool upLivre;
        AcaoTecla acao;
    } casos[] = {
        {"Enter", Qt::Key_Return, nada, Qt::Key_F4, false, AcaoTecla::Proximo},
        {"Enter do teclado numerico", Qt::Key_Enter, Qt::KeypadModifier, Qt::Key_F4, false, AcaoTecla::Proximo},
        {"Up", Qt::Key_Up, nada, Qt::Key_F4, false, AcaoTecla::Anterior},
        {"Up numa grade", Qt::Key_Up, nada, Qt::Key_F4, true, AcaoTecla::Nenhuma},
        {"Esc", Qt::Key_Escape, nada, Qt::Key_F4, false, AcaoTecla::Cancela},
        {"F4", Qt::Key_F4, nada, Qt::Key_F4, false, AcaoTecla::Ok},
        {"F4 com OK em F9", Qt::Key_F4, nada, Qt::Key_F9, false, AcaoTecla::Nenhuma},
        {"F9 com OK em F9", Qt::Key_F9, nada, Qt::Key_F9, false, AcaoTecla::Ok},
        {"Alt+O", Qt::Key_O, Qt::AltModifier, Qt::Key_F4, false, AcaoTecla::Atalho},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, Qt::Key_F4, false, AcaoTecla::Atalho},
        {"Ctrl+Alt+O", Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, Qt::Key_F4, false, AcaoTecla::Nenhuma},
        {"Shift+Alt+O", Qt::Key_O, Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F4, false, AcaoTecla::Nenhuma},
        {"O", Qt::Key_O, nada, Qt::Key_F4, false, AcaoTecla::Nenhuma},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, Qt::Key_F4, false, AcaoTecla::Nenhuma},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ClassificaTecla(c.tecla, c.mods, c.teclaOk, c.upLivre).acao, c.acao) << c.nome;
    EXPECT_EQ(ClassificaTecla(Qt::Key_O, Qt::AltModifier, Qt::Key_F4, false).letra, QChar(u'O'));
}

// Three fields; the first two have exit checks whose answers the test sets.
class DialogoTeste : public ::testing::Test {
protected:
    DialogoTeste()
    {
        auto* layout = new QVBoxLayout(&dialogo);
        // A reference to the pointer, so that the new field is stored in the array itself; the
        // dialog owns it as parent.
        for (QLineEdit*& campo : campos) {
            campo = new QLineEdit(&dialogo);
            layout->addWidget(campo);
        }
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value because the check runs long after the loop variable
            // is gone.
            dialogo.DefineVerificacao(campos[i], [this, i] {
                ++verificacoes[i];
                // Recorded inside the check, since the dialog resets the last key to 0 once it is
                // released.
                teclasNaVerificacao << dialogo.UltimaTecla();
                return aceita[i];
            });
        }
    }

    void Mostra()
    {
        dialogo.show();
        dialogo.activateWindow();
        // Key focus is reliable only in an active window, so the first field is focused after this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo, ModalDriver::kWaitMs));
        campos[0]->setFocus();
    }

    // Asked again for each key, because the previous key may have moved the focus.
    QWidget* Foco() const { return dialogo.focusWidget(); }

    PosDialog dialogo;
    QLineEdit* campos[3] = {};
    int verificacoes[2] = {0, 0};
    bool aceita[2] = {true, true};
    QList<int> teclasNaVerificacao;
};

TEST_F(DialogoTeste, VerificacaoSoAoSairComEnter)
{
    Mostra();
    aceita[0] = false;
    QTest::keyClick(Foco(), Qt::Key_Return);
    EXPECT_EQ(Foco(), campos[0]) << "a refused check keeps the focus";
    aceita[0] = true;
    QTest::keyClick(Foco(), Qt::Key_Return);
    EXPECT_EQ(Foco(), campos[1]);
    // The first check ran twice, once refusing and once accepting, and saw Return both times.
    EXPECT_EQ(teclasNaVerificacao, (QList<int>{Qt::Key_Return, Qt::Key_Return}));

    QTest::keyClick(Foco(), Qt::Key_Tab);
    EXPECT_EQ(Foco(), campos[2]);
    EXPECT_EQ(verificacoes[1], 0) << "Tab leaves without the check";
    EXPECT_EQ(dialogo.UltimaTecla(), 0) << "the key is forgotten on release";

    QTest::keyClick(Foco(), Qt::Key_Up);
    // Two steps back from the third field, passing the second on the way without running its
    // check.
    QTest::keyClick(Foco(), Qt::Key_Up);
    EXPECT_EQ(Foco(), campos[0]);
    EXPECT_EQ(verificacoes[1], 0) << "Up leaves without the check";
}

TEST_F(DialogoTeste, OkRepeteAsVerificacoes)
{
    Mostra();
    // Neither checked field has the focus, so the counts below come from OK running every check
    // itself.
    campos[2]->setFocus();
    aceita[1] = false;
    QTest::keyClick(Foco(), Qt::Key_F4);
    EXPECT_EQ(verificacoes[0], 1);
    EXPECT_EQ(verificacoes[1], 1);
    EXPECT_EQ(Foco(), campos[1]) << "the failing field gets the focus";
    EXPECT_TRUE(dialogo.isVisible());

    aceita[1] = true;
    // Replaces the OK key rather than adding one, so F4 must stop confirming.
    dialogo.DefineTeclaOk(Qt::Key_F9);
    QTest::keyClick(Foco(), Qt::Key_F4);
    EXPECT_TRUE(dialogo.isVisible()) << "F4 no longer confirms";
    QTest::keyClick(Foco(), Qt::Key_F9);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

TEST_F(DialogoTeste, AtalhosComUmModificador)
{
    Mostra();
    int observacao = 0;
    // Registered in lower case although the classifier reports 'O', so the lookup has to ignore
    // case.
    dialogo.DefineAtalho(QChar(u'o'), [&] { ++observacao; });
    QTest::keyClick(Foco(), Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(Foco(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(Foco(), Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    // Three presses but two calls: Ctrl and Alt together are not a shortcut.
    EXPECT_EQ(observacao, 2);
}

QWidget* Alvo(QWidget* d)
{
    // Falls back to the dialog itself when no child has the focus yet.
    return d->focusWidget() ? d->focusWidget() : d;
}

TEST(PosDialog, ExecutaDevolveAResposta)
{
    const struct {
        const char* nome;
        Qt::Key tecla;
        bool resposta;
    } casos[] = {{"Esc", Qt::Key_Escape, false}, {"F4", Qt::Key_F4, true}};
    for (const auto& c : casos) {
        PosDialog dialogo;
        // Owned by the dialog through its parent, so it needs no variable; it gives the dialog a
        // field that can take the focus.
        new QLineEdit(&dialogo);
        ModalDriver driver;
        driver.Expect<PosDialog>([&c](PosDialog* d) { QTest::keyClick(Alvo(d), c.tecla); });
        EXPECT_EQ(dialogo.Executa(), c.resposta) << c.nome;
        EXPECT_TRUE(driver.Finish()) << c.nome;
    }
}

} // namespace
