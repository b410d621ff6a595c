/*
 * Asks for the consumer's document in a modal dialog and keeps asking while the check refuses the
 * text. Enter, F4 and a click all end in BtOkClick, which stores the checked document before it
 * accepts. InformaDocumento then reads the stored value, whatever result exec gave.
 */
#include "core/tela/forms/InformaClienteCat52.h"

#include "core/config/Mensagem.h"
#include "core/config/forms/TituloInteiro.h"
#include "core/controle/Dialogos.h"
#include "core/registros/DocumentoConsumidor.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInformaClienteCat52::TFInformaClienteCat52(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FInformaClienteCat52"));
    setWindowTitle(QStringLiteral("CPF/CNPJ Consumidor"));
    // These flags leave the title bar without a close button, in keeping with the Escape key being
    // swallowed below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* painel = new QLabel(QStringLiteral("Informe o CPF/CNPJ"), this);
    painel->setObjectName(QStringLiteral("Panel1"));
    edtCnpjCpf = new QLineEdit(this);
    edtCnpjCpf->setObjectName(QStringLiteral("edtCnpjCpf"));
    // Room for a CNPJ typed with its punctuation: 14 digits and 4 marks.
    edtCnpjCpf->setMaxLength(18);
    BtOk = new QPushButton(QStringLiteral("F4 - Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setAutoDefault(false);
    connect(BtOk, &QPushButton::clicked, this, &TFInformaClienteCat52::BtOkClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(edtCnpjCpf);
    layout->addWidget(BtOk);
    edtCnpjCpf->installEventFilter(this);
    BtOk->installEventFilter(this);
    edtCnpjCpf->setFocus();
    MantemTituloInteiro(this);
}

void TFInformaClienteCat52::BtOkClick()
{
    // An empty recusa means the text passed. Whether an empty box passes is also decided by this
    // check, not by the dialog.
    const TDocumentoConsumidor conferido = ConfereDocumentoConsumidor(edtCnpjCpf->text());
    if (!conferido.recusa.isEmpty()) {
        MostraMensagem(conferido.recusa, mtAlerta);
        edtCnpjCpf->setFocus();
        return;
    }
    // Set only on acceptance and taken from the check's result, not from the raw text of the box.
    documento_ = conferido.documento;
    accept();
}

bool TFInformaClienteCat52::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    switch (static_cast<QKeyEvent*>(evento)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        BtOk->click(); // leaving the box by Enter confirms it
        return true;
    // Delete empties the whole box instead of erasing one character, even when the button has the
    // focus.
    case Qt::Key_Delete:
        edtCnpjCpf->clear();
        edtCnpjCpf->setFocus();
        return true;
    case Qt::Key_Escape:
        return true; // no way out but an answer
    default:
        return QDialog::eventFilter(alvo, evento);
    }
}

QString TFInformaClienteCat52::InformaDocumento()
{
    TFInformaClienteCat52 dialogo;
    // The result of exec can be ignored because documento_ stays empty until a document is
    // accepted.
    dialogo.exec();
    return dialogo.Documento();
}

void RegistraInformaClienteCat52()
{
    Dialogos::InformaClienteCat52.Registra(&TFInformaClienteCat52::InformaDocumento);
}
