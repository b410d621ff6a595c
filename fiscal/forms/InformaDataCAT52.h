#pragma once
// TFInformaDataCAT52, "Arquivo eletrônico nota legal": the movement date of the CAT 52
// file, today's date proposed. The answer is the date text, or empty after Esc or
// "&Cancelar".
#include "closing/kit/forms/PosDialog.h"

class QLineEdit;
class QPushButton;

class TFInformaDataCAT52 : public PosDialog {
    Q_OBJECT
public:
    explicit TFInformaDataCAT52(QWidget* parent = nullptr);

    QString Data();

    QLineEdit* edInfData;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
