#pragma once
// TFCancelamentoNovartis: the functions menu's TrnCentre cancellation of a benefit sale (whole
// or some products) or of a payment with the card; TCancelamentoNovartis does the work.
#include "closing/kit/forms/PosDialog.h"
#include "services/RegrasCancelamentoNovartis.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class TFCancelamentoNovartis : public PosDialog {
    Q_OBJECT
public:
    // Raises ErroOperadorasNovartis when the operator table cannot be read.
    TFCancelamentoNovartis(TCartaoNovartisTrnCentre& beneficio, TCartaoNovartisTrnCentre& pagamento,
                           QWidget* parent = nullptr);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void CriaGrupos();
    DadosCancelamentoNovartis Dados() const;
    bool Verifica(CampoCancelamentoNovartis campo, QWidget* foco);
    void HabilitaCancelamento();

    TCancelamentoNovartis cancelamento_;
    QGroupBox* RgTipoTransacao;
    QRadioButton* RbBeneficio;
    QRadioButton* RbPagamento;
    QGroupBox* RgTipoCancelamento;
    QRadioButton* RbParcial;
    QRadioButton* RbTotal;
    QComboBox* CbOperadora;
    QLineEdit* EdtNsu;
};

// Puts the benefit-card dialogs behind their openings: the operator and card, the additional
// data, and the functions menu's cancellation.
void RegistraDialogosNovartis();
