#pragma once
// The bureau's reply to a cheque consultation: the issuer, the restriction counters, the
// protocol and the guarantee. F4 accepts the cheque; F5 and Esc refuse it.
#include "services/RespostaCDL.h"

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class TCheque;

class TFRespostaConsultaChequeCDL : public QDialog {
    Q_OBJECT
public:
    explicit TFRespostaConsultaChequeCDL(QWidget* parent = nullptr);

    // True when "F4-O&k" closed it; the cheque keeps the reply's protocol either way.
    bool MostraResposta(const TRespostaConsultaChequeCDL& resposta, TCheque& cheque);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QLineEdit* Campo(const char* nome, bool alinhaDireita = false);
    QWidget* MontaEmitente();
    QWidget* MontaContadores();
    QWidget* MontaProtocolo();

    QLabel* LbTotalSPC = nullptr;
};
