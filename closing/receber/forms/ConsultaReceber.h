#pragma once
// TFConsultaReceber: the open receivable documents of one customer with the interest due
// today, the operator's choice of what is paid now, and the hand-over to the settlement.
// Its working store is the closing record of the sale in preparation (customer and document
// list), so closing it always prepares a fresh sale.
#include "closing/kit/forms/PosDialog.h"

class DocumentosReceberModelo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

class TFConsultaReceber : public PosDialog {
    Q_OBJECT
public:
    explicit TFConsultaReceber(QWidget* parent = nullptr);
    ~TFConsultaReceber() override;

    static void Executa(QWidget* dono);

    bool ValidaCliente();
    void ValidaDataInicial();
    void ValidaDataFinal();
    void BtOkClick();
    void BtLiquidarClick();
    void BtLimparClick();
    void LimpaCampos();
    void HabilitaCampos(bool habilita);
    double TotalSelecionado() const;
    // The total, interest included, of the documents handed to the settlement.
    double TotalDocumentos() const { return totalDocumentos_; }
    const DocumentosReceberModelo& Documentos() const { return *modelo_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void done(int resultado) override;

private:
    void CodClienteExit();
    void DatasPadrao();
    void Pesquisa();
    void MostraTotais();

    DocumentosReceberModelo* modelo_;
    double totalDocumentos_ = 0;
    bool fechado_ = false;

    QLineEdit* CodCliente;
    QLineEdit* MostraCliente;
    QLineEdit* EdtInicio;
    QLineEdit* EdtFim;
    QLineEdit* EdtCodDocto;
    QPushButton* BtOk;
    QTableView* SgDocumentos;
    QPushButton* BtLiquidar;
    QPushButton* BtLimpar;
    QPushButton* BtSair;
    QCheckBox* CkSelecao;
    QLabel* LbTotalSemJuros;
    QLabel* LbTotalComJuros;
    QStatusBar* StRodape;
};

// Registers the consultation on the opening the functions menu calls.
void RegistraDialogosReceber();
