/*
 * Shows a text in a modal, read-only box and returns once the operator closes it with F4 or the
 * button.
 */
#include "services/forms/InfConsultaCdc.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

TFInfConsultaCDC::TFInfConsultaCDC(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FInfConsultaCDC"));
    setWindowTitle(QStringLiteral("Consulta CDC"));
    Mensagem = new QTextEdit(this);
    Mensagem->setObjectName(QStringLiteral("Mensagem"));
    Mensagem->setReadOnly(true);
    auto* ok = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    ok->setObjectName(QStringLiteral("BtOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Mensagem);
    layout->addWidget(ok);
    resize(480, 360);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFInfConsultaCDC::Mostra(const QString& texto)
{
    // Set as plain text, so characters that look like markup appear as they are.
    Mensagem->setPlainText(texto);
    exec();
}

void TFInfConsultaCDC::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F4:
        accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter only moves the focus; passed to QDialog, it could press the button and close the
        // text unread.
        focusNextChild();
        return;
    // Swallowed, because QDialog would close on it.
    case Qt::Key_Escape:
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
