/*
 * Asks for one line of text in a modal box and returns it as an optional, so a confirmed empty
 * line and a cancelled box stay apart. Pergunta holds the dialog on its stack, waits in exec() and
 * reads the field before the dialog is destroyed.
 */
#include "closing/operador/forms/InputBox.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInputBox::TFInputBox(const QString& titulo, const QString& prompt, const QString& padrao, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(titulo);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LbPrompt = new QLabel(prompt, this);
    LbPrompt->setObjectName(QStringLiteral("LbPrompt"));
    EdtValor = new QLineEdit(padrao, this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    // With the default selected, the first key typed replaces it, while Enter at once confirms it
    // as it stands.
    EdtValor->selectAll();
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtOk"));
    botoes->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtCancelar"));
    layout->addWidget(LbPrompt);
    layout->addWidget(EdtValor);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EdtValor->setFocus();
}

std::optional<QString> TFInputBox::Pergunta(const QString& titulo, const QString& prompt, const QString& padrao,
                                            QWidget* dono)
{
    TFInputBox dialogo(titulo, prompt, padrao, dono);
    // Closing the window also ends in a rejected result, so it gives nullopt just as Cancel does.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.EdtValor->text();
}
