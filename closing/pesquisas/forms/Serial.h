#pragma once
// TFSerial: the serial number of the unit sold and, in a phone sale with an operator plan,
// the line's phone and contract (or the re-subscription's authorisation). The checks are
// SerialRules'; this form only moves the fields.
#include "closing/kit/forms/PosDialog.h"
#include "closing/pesquisas/SerialRules.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TProduto;
class TSerial;

class TFSerial : public PosDialog {
    Q_OBJECT
public:
    TFSerial(TProduto& item, QWidget* parent = nullptr);

    // The serial of the item, or null when the dialog was left without OK.
    std::unique_ptr<TSerial> InformaSerial();

protected:
    bool PodeConfirmar() override;
    void showEvent(QShowEvent* evento) override;
    // Esc first clears what was typed; on an empty serial it closes.
    void reject() override;

private:
    TCamposSerial Campos() const;
    bool Recusa(SerialRules& regras);

    TProduto& item_;
    QLineEdit* EdtProduto;
    QLineEdit* EdtSerial;
    QLineEdit* EdtFone;
    QLineEdit* EdtContrato;
    QLabel* LbContrato;
    QPushButton* BtOk;
};
