#pragma once
// TFSangSupr: the amount (and, where the shop asks for it, the reason) of a cash withdrawal,
// a supply or the day opening. The operation itself is SangriaSuprimento's; the dialog
// closes once the printer was asked, whatever it answered.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFSangSupr : public PosDialog {
    Q_OBJECT
public:
    // tag: 0 withdrawal, 1 supply, 2 day opening.
    explicit TFSangSupr(int tag, QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    // The sale screen's status for the operation, then the dialog, modally.
    static void Executa(int tag, QWidget* dono);

protected:
    bool PodeConfirmar() override;

private:
    int tag_;
    bool executando_ = false;
    QLabel* LbInf;
    QLabel* LbInf2;
    TNumEdit* Valor;
    QLabel* LbMotivo;
    QLineEdit* Motivo;
    QPushButton* btOk;
};
