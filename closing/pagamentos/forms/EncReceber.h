#pragma once
// TFEncReceber: leaves (part of) the sale as a receivable of its customer, by payment
// terms, by instalments typed by hand, or on the contract's day of a fuel-station customer.
// It edits the closing record's one receivable in place.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QDate>
#include <QtCore/QtGlobal>

class CodeLookupWidget;
class PaymentContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;
class TReceber;

class TFEncReceber : public PosDialog {
    Q_OBJECT
public:
    TFEncReceber(PaymentContext& contexto, QWidget* parent = nullptr);
    ~TFEncReceber() override;

    // The receivable's amount in cents; any way out but OK empties the receivable and its
    // surcharge and gives 0.
    qint64 InformaReceber();

protected:
    bool PodeConfirmar() override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    TReceber& Receber() const;
    void PreparaContrato();
    bool PrazoValido();
    void CodigoMudou(const QString& codigo);
    void BtInfParcClick();
    void MostraDigitado(bool digitado);

    PaymentContext& contexto_;
    QDate vencimentoContrato_;
    qint64 oferta_ = 0; // the remaining amount the last code offered, in cents
    TNumEdit* VlrReceber;
    QLabel* LbPrazo;
    QLineEdit* CodPrazoRec;
    QComboBox* MostraPrazoRec;
    CodeLookupWidget* prazos_;
    QPushButton* BtInfParc;
    QLabel* LbParcinform;
    QLabel* LbServidorOnline;
    QPushButton* btOkReceber;
    QPushButton* btCancReceber;
};
