#pragma once
// TFEstornoFarmacia: the coupon whose Farmácia Popular sale is to be reversed. Esc first
// empties a typed number, then closes.
#include "closing/kit/forms/PosDialog.h"

class QLineEdit;
class QPushButton;

class TFEstornoFarmacia : public PosDialog {
    Q_OBJECT
public:
    explicit TFEstornoFarmacia(QWidget* parent = nullptr);

    // True when confirmed; the coupon, six digits, stays in NumCupom.
    bool InformaEstorno();
    QString NumeroCupom() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool NumCupomExit();

    QLineEdit* NumCupom;
    QPushButton* BtCancelar;
};
