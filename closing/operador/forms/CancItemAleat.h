#pragma once
// TFCancItemAleat: cancels a sold item by its number; proposes the last queued item.
#include "closing/kit/forms/PosDialog.h"

class QPushButton;
class TNumEdit;

class TFCancItemAleat : public PosDialog {
    Q_OBJECT
public:
    explicit TFCancItemAleat(QWidget* parent = nullptr);

    // True when an item was cancelled; a refused number keeps the dialog open.
    static bool CancelaItemAleatorio(QWidget* dono);

protected:
    bool PodeConfirmar() override;

private:
    TNumEdit* EdtItem;
    QPushButton* BtOk;
    QPushButton* BtCancela;
};
