#pragma once
// "Doações": the amount of a donation to a charity; "&OK" prints its receipt and records it.
#include "closing/kit/forms/PosDialog.h"

class QPushButton;
class TNumEdit;

class TFDoacoes : public PosDialog {
    Q_OBJECT
public:
    explicit TFDoacoes(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void BtOkClick();
    void Zera();

    TNumEdit* VlrDoacao;
    QPushButton* BtOk;
};

// Puts the dialog on the functions menu's opening.
void RegistraDoacoes();
