/*
 * Takes an operator's code and password and lets login_ judge them. The handlers pass the field
 * texts to login_, then show the name, code and focus it gives back. Keys reach TrataTecla through
 * an event filter and end in the same handlers as the buttons. Closing passes through done(),
 * which hands login_ the password text one last time.
 */
#include "closing/operador/forms/Senha.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// What the password box holds when the dialog opens; the operator types over it.
const char* const kSenhaInicial = "46913572";

} // namespace

TFSenha::TFSenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSenha"));
    setWindowTitle(QStringLiteral("Operador"));
    EdtCodOper = NovoCampo(this, "EdtCodOper");
    // A sixth digit or a letter is refused while typing; zero digits are allowed so that the field
    // can be cleared.
    EdtCodOper->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), EdtCodOper));
    EdtSenha = NovoCampo(this, "EdtSenha");
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setMaxLength(8);
    EdtSenha->setText(QLatin1String(kSenhaInicial));
    // setText() sends the cursor to the end, so its position is saved and put back; otherwise a
    // letter inserted in the middle would throw the next one to the end. textEdited is emitted for
    // the user's edits and not for setText(), so the handler does not call itself.
    connect(EdtSenha, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EdtSenha->cursorPosition();
        EdtSenha->setText(t.toUpper());
        EdtSenha->setCursorPosition(pos);
    });
    EdtNomeOper = NovoCampo(this, "EdtNomeOper");
    EdtNomeOper->setEnabled(false);
    // A shown name reads from its start: a name set with the cursor at its end would scroll
    // its first letters out of a narrow box.
    EdtNomeOper->setMinimumWidth(EdtNomeOper->fontMetrics().averageCharWidth() * 40);
    connect(EdtNomeOper, &QLineEdit::textChanged, EdtNomeOper, [this] { EdtNomeOper->setCursorPosition(0); });
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("OK"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("Cancelar"));
    BtMenuFiscal = NovoBotao(this, "BtMenuFiscal", QStringLiteral("&Menu Fiscal"));
    connect(BtOk, &QPushButton::clicked, this, &TFSenha::BtOkClick);
    connect(BtCancelar, &QPushButton::clicked, this, &TFSenha::BtCancelarClick);
    connect(BtMenuFiscal, &QPushButton::clicked, this, &TFSenha::BtMenuFiscalClick);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Operador"), EdtCodOper);
    campos->addRow(QStringLiteral("Nome"), EdtNomeOper);
    campos->addRow(QStringLiteral("Senha"), EdtSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtMenuFiscal);
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);
    setTabOrder(EdtCodOper, EdtSenha);
    setTabOrder(EdtSenha, BtOk);
    setTabOrder(BtOk, BtCancelar);
    // A key press goes to the widget with the focus, so the filter must sit on each one that can
    // hold it. The name field is disabled and needs none; a new field or button has to be added
    // here.
    for (QWidget* w : {static_cast<QWidget*>(EdtCodOper), static_cast<QWidget*>(EdtSenha), static_cast<QWidget*>(BtOk),
                       static_cast<QWidget*>(BtCancelar), static_cast<QWidget*>(BtMenuFiscal)})
        w->installEventFilter(this);
    EdtCodOper->setFocus();
}

// Shows what login_ holds after a refusal: the name as it now stands and the field to correct,
// selected so that typing replaces its content.
void TFSenha::AplicaFoco()
{
    EdtNomeOper->setText(login_.Nome());
    QLineEdit* campo = login_.Foco() == TLoginOperador::Campo::Codigo ? EdtCodOper : EdtSenha;
    campo->setFocus();
    campo->selectAll();
}

// Runs on Enter in the code field, not on each loss of focus. When the operator leaves by Tab or
// mouse, the code is first passed on by BtOkClick, together with the password.
void TFSenha::EdtCodOperExit()
{
    if (login_.VerificaOperador(EdtCodOper->text())) {
        // The code is written back from login_, so the field shows the form kept there, which may
        // differ from what was typed.
        EdtCodOper->setText(login_.Codigo());
        EdtNomeOper->setText(login_.Nome());
        EdtSenha->setFocus();
        EdtSenha->selectAll();
        return;
    }
    AplicaFoco();
}

// Has three ways out: a confirmed login accepts the dialog, a program that is ending with no
// operator set rejects it, and any other refusal keeps it open for another try.
void TFSenha::BtOkClick()
{
    if (login_.Confirma(EdtCodOper->text(), EdtSenha->text())) {
        EdtNomeOper->setText(login_.Nome());
        accept();
        return;
    }
    if (ControlePDV()->GetOperador() == nullptr && TerminoSolicitado()) {
        reject(); // the third failure: the program is ending
        return;
    }
    AplicaFoco();
}

void TFSenha::BtCancelarClick()
{
    // Comes before reject(), because reject() leads to done() and its AoFechar call; login_ must
    // learn of the cancellation first.
    login_.Cancela();
    reject();
}

void TFSenha::BtMenuFiscalClick()
{
    Dialogos::MenuFiscal.Abre();
}

// True means the key was used up here. Enter depends on the focus: in the code field it checks the
// operator, on the password or OK it confirms. Esc clicks Cancelar so that login_.Cancela() runs,
// which QDialog's own Esc handling, a plain reject(), would skip.
bool TFSenha::TrataTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == EdtCodOper) {
            EdtCodOperExit();
            return true;
        }
        if (focusWidget() == EdtSenha || focusWidget() == BtOk) {
            BtOkClick();
            return true;
        }
        // OK was dealt with above, so this serves Cancelar and Menu Fiscal.
        if (auto* botao = qobject_cast<QPushButton*>(focusWidget())) {
            botao->click();
            return true;
        }
        focusNextChild();
        return true;
    case Qt::Key_Escape:
        BtCancelar->click();
        return true;
    case Qt::Key_Up:
        focusPreviousChild();
        return true;
    default:
        return false;
    }
}

bool TFSenha::eventFilter(QObject* alvo, QEvent* evento)
{
    // Digits and letters make TrataTecla answer false and go on through the base class to the
    // field.
    if (evento->type() == QEvent::KeyPress)
        return TrataTecla(static_cast<QKeyEvent*>(evento)->key()) || QDialog::eventFilter(alvo, evento);
    return QDialog::eventFilter(alvo, evento);
}

// accept() and reject() both arrive here. The flag is raised before AoFechar is called, so if
// closing is asked for again meanwhile, the check is not repeated.
void TFSenha::done(int resultado)
{
    if (!fechando_) {
        fechando_ = true;
        login_.AoFechar(EdtSenha->text());
    }
    QDialog::done(resultado);
}

void TFSenha::closeEvent(QCloseEvent* evento)
{
    QDialog::closeEvent(evento); // reject() -> done() runs the re-check
}

// The result of exec() is dropped, so a caller has to find out in another way whether someone
// logged in, as BtOkClick does with GetOperador().
void TFSenha::Executa(QWidget* dono)
{
    TFSenha senha(dono);
    senha.exec();
}
