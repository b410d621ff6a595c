#pragma once
// TFMemoriaFitaDetalhe, "Memória Fita Detalhe": a period (tag 1) or a COO range (tag 2)
// for the MFD mirror. The menu sets the labels and the tag and reads the fields; the COO
// fields come back zero-filled to 6 digits.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFMemoriaFitaDetalhe : public PosDialog {
    Q_OBJECT
public:
    explicit TFMemoriaFitaDetalhe(int tag, QWidget* parent = nullptr);

    QLabel* LbTitulo1;
    QLabel* LbTitulo2;
    QLabel* LbInforme1;
    QLabel* LbInforme2;
    QLineEdit* DataIni;
    QLineEdit* DataFim;
    QLineEdit* CooIni;
    QLineEdit* CooFim;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool VerificaCoo(QLineEdit* campo, bool inicial);

    int tag_;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
