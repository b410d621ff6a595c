#pragma once
// TFInfDadosRelGerenc: a period or a pair of counters for the fiscal-memory readings, the
// MFD file and the means-of-payment report. The menu sets the caption and the prompt,
// hides one pair and reads the visible fields; the answer is mrSim or mrNao.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFInfDadosRelGerenc : public PosDialog {
    Q_OBJECT
public:
    explicit TFInfDadosRelGerenc(QWidget* parent = nullptr);

    // Shows the date pair (true) or the counters (false).
    void MostraPeriodo(bool periodo);
    // mrSim after a valid confirmation, mrNao after Esc or "&Cancelar".
    int Resultado();

    QLabel* LbInforme;
    QLineEdit* DataIni;
    QLineEdit* DataFim;
    TNumEdit* CooIni;
    TNumEdit* CooFim;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Cancela();
    bool CooNaoNegativo(TNumEdit* campo, bool inicial);

    bool periodo_ = true;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
