/*
 * Runs a small form in which four typed numbers feed one calculated value. Each edit of a number
 * runs CalculaValor, which writes the read-only VlrTicket; confirming recalculates it and hands it
 * to the payment context in cents. Informa covers the form's whole life on the stack, so the
 * amount reaches the caller through the context and not as a return value.
 */
#include "closing/pagamentos/forms/EncTicket.h"

#include "closing/kit/PaymentContext.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/NumEdit.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFEncTicket::TFEncTicket(PaymentContext& contexto, QWidget* parent) : PosDialog(parent), contexto_(contexto)
{
    setWindowTitle(QStringLiteral("Tickets"));
    auto* layout = new QVBoxLayout(this);
    // campos_ must exist before the first call of Campo, which adds its row there; the order of
    // the calls is the order of the rows.
    campos_ = new QFormLayout;
    layout->addLayout(campos_);
    QuantTicket = Campo("QuantTicket", QStringLiteral("Quantidade:"), 0);
    VlrUnitTicket = Campo("VlrUnitTicket", QStringLiteral("Valor Unit.:"), 2);
    DescPercTicket = Campo("DescPercTicket", QStringLiteral("Desconto %:"), 2);
    DescValorTicket = Campo("DescValorTicket", QStringLiteral("Desconto R$:"), 2);
    VlrTicket = Campo("VlrTicket", QStringLiteral("Valor:"), 2);
    VlrTicket->setReadOnly(true);
    VlrTicket->setFocusPolicy(Qt::NoFocus);
    for (TNumEdit* campo : {QuantTicket, VlrUnitTicket, DescPercTicket, DescValorTicket})
        connect(campo, &QLineEdit::textChanged, this, &TFEncTicket::CalculaValor);
    auto* botoes = new QHBoxLayout;
    btOkTickets = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    btOkTickets->setObjectName(QStringLiteral("btOkTickets"));
    btCancTickets = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancTickets->setObjectName(QStringLiteral("btCancTickets"));
    for (QPushButton* b : {btOkTickets, btCancTickets}) {
        // An auto-default button of a QDialog answers to Enter typed in a field, which would close
        // the form halfway through the typing.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(btOkTickets, &QPushButton::clicked, this, &TFEncTicket::Ok);
    connect(btCancTickets, &QPushButton::clicked, this, &QDialog::reject);
    QuantTicket->setFocus();
}

TNumEdit* TFEncTicket::Campo(const char* nome, const QString& rotulo, int decimais)
{
    auto* campo = new TNumEdit(this);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->SetDecimals(decimais);
    campos_->addRow(rotulo, campo);
    return campo;
}

void TFEncTicket::CalculaValor()
{
    const double unitario = VlrUnitTicket->Value();
    // 10 tickets at 20,00 with 1,00 and 5 % off give 10 × (20 − 1 − 20 × 5 ÷ 100) = 180,00. Both
    // discounts are taken from the full unit value, not one after the other.
    const double valor =
        QuantTicket->Value() * (unitario - DescValorTicket->Value() - unitario * DescPercTicket->Value() / 100.0);
    VlrTicket->SetValue(valor < 0 ? 0.0 : valor);
}

// The check itself adds to the context, so every call counts the tickets once more.
bool TFEncTicket::PodeConfirmar()
{
    CalculaValor();
    contexto_.addTicket(EmCentavos(VlrTicket->Value()));
    return true;
}

void TFEncTicket::Informa(PaymentContext& contexto, QWidget* dono)
{
    TFEncTicket dialogo(contexto, dono);
    dialogo.Executa();
}
