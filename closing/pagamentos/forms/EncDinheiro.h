#pragma once
// TFEncDinheiro: the cash amount of the closing (and of the receivable settlement).
#include "closing/kit/forms/PosDialog.h"

class QPushButton;
class TNumEdit;

class TFEncDinheiro : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncDinheiro(QWidget* parent = nullptr);

    // The amount when the dialog closed with OK, else 0.
    static double InformaValor(QWidget* dono);

protected:
    bool PodeConfirmar() override;

private:
    TNumEdit* EdtDinheiro;
    QPushButton* btOkReceber;
    QPushButton* btCancReceber;
};
