#pragma once
// "Cancelamento do TEF": the coupon typed (zero-padded to 6), its card payments in a grid,
// and F4 cancelling the first of them at the network (see services/CancelamentoTef.h).
// While a cancellation runs nothing closes the dialog.
#include "closing/kit/EsperaFila.h"
#include "closing/kit/forms/PosDialog.h"
#include "services/CancelamentoTef.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFCancTEF : public PosDialog {
    Q_OBJECT
public:
    explicit TFCancTEF(std::unique_ptr<ITemporizadorEspera> espera = nullptr, QWidget* parent = nullptr);
    ~TFCancTEF() override;

    void done(int resultado) override;

protected:
    bool PodeConfirmar() override;

private:
    bool CupomExit();

    std::unique_ptr<ITemporizadorEspera> espera_;
    TCancelamentoTef cancelamento_;
    QLineEdit* Cupom;
    QTableWidget* GridCartoes;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
