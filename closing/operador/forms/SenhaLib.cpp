/*
 * Asks for a release password and answers whether it was accepted. ConfereSenha runs the modal
 * dialog, then gives the text and the way it was closed to ConfereLiberacao, whose verdict it
 * returns; the form itself compares nothing. showEvent refills the field on each showing, and the
 * event filter turns Enter into a confirmation.
 */
#include "closing/operador/forms/SenhaLib.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/operador/LiberacaoSupervisor.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Put into the field on show, so that a dialog confirmed without typing never holds an
// empty text (an empty release password must be cleared on purpose).
const char* const kPreenchimento = "975318642Q";

} // namespace

TFSenhaLib::TFSenhaLib(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FSenhaLib"));
    setWindowTitle(QStringLiteral("Liberação"));
    EdtSenha = NovoCampo(this, "EdtSenha", 20);
    EdtSenha->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is the asterisk.
    EdtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Turns "ab1" into "AB1" as it is typed. The cursor is put back because setText() moves it to
    // the end, and setText() does not emit textEdited, so there is no recursion.
    connect(EdtSenha, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int posicao = EdtSenha->cursorPosition();
        EdtSenha->setText(texto.toUpper());
        EdtSenha->setCursorPosition(posicao);
    });
    btOkReceber = NovoBotao(this, "btOkReceber", QStringLiteral("&Ok"));
    btCancReceber = NovoBotao(this, "btCancReceber", QStringLiteral("C&ancelar"));
    connect(btOkReceber, &QPushButton::clicked, this, &TFSenhaLib::Ok);
    connect(btCancReceber, &QPushButton::clicked, this, &QDialog::reject);

    auto* campo = new QHBoxLayout;
    campo->addWidget(new QLabel(QStringLiteral("Senha:"), this));
    campo->addWidget(EdtSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btOkReceber);
    botoes->addWidget(btCancReceber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campo);
    layout->addLayout(botoes);
}

void TFSenhaLib::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    EdtSenha->setText(QLatin1String(kPreenchimento));
    EdtSenha->setFocus();
    // Must come after setText(), which drops any selection; the first key typed then replaces the
    // whole content.
    EdtSenha->selectAll();
}

// Enter confirms from anywhere in the dialog: the release has a single field.
bool TFSenhaLib::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && EhEnter(static_cast<QKeyEvent*>(evento)->key())) {
        auto* widget = qobject_cast<QWidget*>(alvo);
        // Only Enter aimed at a widget of this window is taken; others go on to PosDialog. The
        // test does not look at which control it is, so Cancelar is no exception.
        if (widget && widget->window() == this) {
            Ok();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

bool TFSenhaLib::ConfereSenha()
{
    const bool confirmada = Executa();
    // Called after a cancelled dialog too, with confirmada false, so that both outcomes are
    // settled in one place.
    return ConfereLiberacao(EdtSenha->text(), confirmada);
}
