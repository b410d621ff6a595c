/*
 * Asks for an item number and cancels that item in the current sale. The number starts from the
 * sale queue, is checked when the operator confirms, and then goes to the sale controller, whose
 * answer becomes the dialog's.
 */
#include "closing/operador/forms/CancItemAleat.h"

#include "closing/operador/CancelaItemNumero.h"
#include "core/config/Contexto.h"
#include "core/config/forms/NumEdit.h"
#include "core/config/forms/TituloInteiro.h"
#include "core/controle/classControlePDV.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFCancItemAleat::TFCancItemAleat(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FCancItemAleat"));
    // Without a caption of its own the window would show the program's name.
    setWindowTitle(QStringLiteral("Cancelamento de Item"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sequência do Item"), this));
    EdtItem = new TNumEdit(this);
    EdtItem->setObjectName(QStringLiteral("EdtItem"));
    EdtItem->SetDecimals(0);
    EdtItem->SetValue(UltimoItemFila());
    layout->addWidget(EdtItem);
    BtOk = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    BtCancela->setObjectName(QStringLiteral("BtCancela"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* botao : {BtOk, BtCancela}) {
        // Qt would otherwise let Enter in the number field press one of these buttons.
        botao->setAutoDefault(false);
        botoes->addWidget(botao);
    }
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFCancItemAleat::Ok);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
    EdtItem->setFocus();
    MantemTituloInteiro(this);
}

bool TFCancItemAleat::PodeConfirmar()
{
    const int numero = int(EdtItem->Value());
    // The check runs before the controller is asked to cancel; a refused number puts the focus
    // back in the field for another try.
    if (!ConfereItemCancelavel(numero)) {
        EdtItem->setFocus();
        return false;
    }
    return ControlePDV()->CancelaItem(numero);
}

bool TFCancItemAleat::CancelaItemAleatorio(QWidget* dono)
{
    // A local object: the dialog and the child widgets it owns are destroyed on return, so each
    // call starts with a fresh proposal.
    TFCancItemAleat dialogo(dono);
    return dialogo.Executa();
}
