#pragma once
// TFInfValotNFisc: the amount of a document to authenticate.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QPushButton;
class TNumEdit;

class TFInfValotNFisc : public PosDialog {
    Q_OBJECT
public:
    explicit TFInfValotNFisc(QWidget* parent = nullptr);

    // The amount given with OK when it is above 0; otherwise (Esc included) 0.
    static double InformaValor(QWidget* dono);

private:
    QLabel* LbInf;
    QLabel* LbInf2;
    TNumEdit* EdtValor;
    QPushButton* btOkReceber;
};
