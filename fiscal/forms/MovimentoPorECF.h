#pragma once
// TFMovimentoPorECF, "Movimento por ECF": the register file of one machine (or of all)
// for a period. The dialog stays open for another run; "&Cancelar" or Esc closes it.
#include "closing/kit/forms/PosDialog.h"

class QLineEdit;
class QPushButton;

class TFMovimentoPorECF : public PosDialog {
    Q_OBJECT
public:
    explicit TFMovimentoPorECF(QWidget* parent = nullptr);

protected:
    // Builds and writes the files, then keeps the dialog open.
    bool PodeConfirmar() override;

private:
    QLineEdit* EdtECF;
    QLineEdit* DataIni;
    QLineEdit* DataFim;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
