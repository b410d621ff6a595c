/*
 * Asks for one cash amount in a small dialog and gives it back as a plain number, refusing amounts
 * below zero before the OK goes through.
 */
#include "closing/pagamentos/forms/EncDinheiro.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/forms/NumEdit.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFEncDinheiro::TFEncDinheiro(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncDinheiro"));
    setWindowTitle(QStringLiteral("Valor em Dinheiro"));
    // Wide enough for a window manager's title bar to show the caption whole.
    setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Valor em Dinheiro"), this));
    EdtDinheiro = new TNumEdit(this);
    EdtDinheiro->setObjectName(QStringLiteral("EdtDinheiro"));
    EdtDinheiro->SetDecimals(2);
    layout->addWidget(EdtDinheiro);
    auto* botoes = new QHBoxLayout;
    btOkReceber = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    btOkReceber->setObjectName(QStringLiteral("btOkReceber"));
    btCancReceber = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancReceber->setObjectName(QStringLiteral("btCancReceber"));
    botoes->addWidget(btOkReceber);
    botoes->addWidget(btCancReceber);
    layout->addLayout(botoes);
    // Push buttons in a QDialog are auto-default, so Enter could click one of them; turning that
    // off keeps Enter from pressing OK or Cancelar by itself.
    btOkReceber->setAutoDefault(false);
    btCancReceber->setAutoDefault(false);
    connect(btOkReceber, &QPushButton::clicked, this, &TFEncDinheiro::Ok);
    connect(btCancReceber, &QPushButton::clicked, this, &QDialog::reject);
    EdtDinheiro->setFocus();
}

// Zero passes, so a caller of InformaValor gets 0.0 both for a confirmed zero and for a cancelled
// dialog. After a refusal the focus returns to the field for a new amount.
bool TFEncDinheiro::PodeConfirmar()
{
    if (EdtDinheiro->Value() >= 0)
        return true;
    Erro(QStringLiteral("Valor não pode ser inferior a zero."));
    EdtDinheiro->setFocus();
    return false;
}

double TFEncDinheiro::InformaValor(QWidget* dono)
{
    TFEncDinheiro dialogo(dono);
    return dialogo.Executa() ? dialogo.EdtDinheiro->Value() : 0.0;
}
