#pragma once
// TFEncChequeTroco: change given in the station's own change cheques. The list page picks
// cheques up to the change; the entry page registers a new change cheque. OK adds the
// chosen ones to the sale's change-cheque list.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QtGlobal>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class SelecaoChequesTroco;
class TNumEdit;

class TFEncChequeTroco : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncChequeTroco(QWidget* parent = nullptr);

    // troco in cents; with OK the chosen cheques' sum in cents, otherwise 0.
    qint64 InformaChequesTroco(qint64 troco);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Carrega();
    void AlternaAtual();
    void MostraTotais();
    void MostraLista();
    void MostraInclusao();
    void RegistraCheque();
    void LimpaInclusao();

    SelecaoChequesTroco* selecao_ = nullptr;
    QStackedWidget* paginas_;
    QWidget* lista_;
    QWidget* inclusao_;
    QTableView* GridChequeTroco;
    TNumEdit* VlrCheques;
    QLabel* LbVlrRestante;
    QPushButton* btIncCheque;
    QPushButton* btOkCheques;
    QPushButton* BtCancelar;
    QLineEdit* CodBanco;
    QLineEdit* CodAgencia;
    QLineEdit* CodConta;
    QLineEdit* NumCheque;
    QLineEdit* Vencimento;
    TNumEdit* ValorCheque;
    QPushButton* btOkInc;
    QPushButton* btCancInc;
};
