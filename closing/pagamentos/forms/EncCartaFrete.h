#pragma once
// TFEncCartaFrete: a carrier's freight letter taken as payment from a contract customer at
// a fuel station. The letter joins the sale's list and its whole value becomes receivable
// of the customer on the contract's terms.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QtGlobal>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCartaFrete;
class TNumEdit;

class TFEncCartaFrete : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncCartaFrete(QWidget* parent = nullptr);

    // aPagar in cents. Gives the sum of the sale's letter values in cents.
    qint64 InformaCartasFrete(qint64 aPagar);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool DocumentoValido();
    bool ValorValido();
    void CalculaTroco();
    void LancaNoReceber(const TCartaFrete& carta);

    qint64 aPagar_ = 0;
    QLineEdit* NumDoc;
    QLineEdit* NomeFunc;
    QLineEdit* DataCad;
    QComboBox* cbbTransportadoras;
    TNumEdit* VlrCartaFrete;
    TNumEdit* VlrUsoCartaFrete;
    TNumEdit* VlrTrocoCartaFrete;
    QPushButton* BtOkCartaFrete;
    QPushButton* BtCancelar;
};
