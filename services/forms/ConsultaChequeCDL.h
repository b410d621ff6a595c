#pragma once
// The choice of the bureau's service and reply kind for a cheque consultation, and the
// issuer's CPF/CNPJ when the cheque has none. With a single service nothing is asked.
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/PosDialog.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TCheque;
struct TParametrosCDL;

class TFConsultaChequeCDL : public PosDialog {
    Q_OBJECT
public:
    explicit TFConsultaChequeCDL(QWidget* parent = nullptr);

    // Accepted when the bureau accepted the cheque and the operator confirmed its reply.
    ResultadoConsultaCDL ConsultaCheque(TCheque& cheque, const TParametrosCDL& params);

private:
    bool CpfCnpjExit();

    QComboBox* MostraServico;
    QGroupBox* RgTipoResposta;
    QButtonGroup* tiposResposta_;
    QLabel* LbCpfCnpj;
    QLineEdit* CpfCnpj;
    QLineEdit* TipoPessoa;
};

// Puts the consultation, its reply dialog and the cheque capture on the closing's openings.
void RegistraDialogosCDL();
