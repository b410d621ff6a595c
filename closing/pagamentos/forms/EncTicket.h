#pragma once
// TFEncTicket: meal tickets of the closing. Confirming adds the tickets' value to the
// screen's ticket amount, so tickets accumulate over several openings.
#include "closing/kit/forms/PosDialog.h"

class PaymentContext;
class QFormLayout;
class QPushButton;
class TNumEdit;

class TFEncTicket : public PosDialog {
    Q_OBJECT
public:
    TFEncTicket(PaymentContext& contexto, QWidget* parent = nullptr);

    // quantity × (unit − discount R$ − unit × discount % ÷ 100), never below 0.
    void CalculaValor();
    static void Informa(PaymentContext& contexto, QWidget* dono);

protected:
    bool PodeConfirmar() override;

private:
    TNumEdit* Campo(const char* nome, const QString& rotulo, int decimais);

    PaymentContext& contexto_;
    QFormLayout* campos_;
    TNumEdit* QuantTicket;
    TNumEdit* VlrUnitTicket;
    TNumEdit* DescPercTicket;
    TNumEdit* DescValorTicket;
    TNumEdit* VlrTicket;
    QPushButton* btOkTickets;
    QPushButton* btCancTickets;
};
