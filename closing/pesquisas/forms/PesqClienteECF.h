#pragma once
// TFPesqClienteECF: finds a customer by the beginning of the name. As a picker (the
// closing screen, the cheque dialogs, the imports, the receivables) OK hands the code
// back; as a consultation (the sale screen, the waiting room) OK opens the customer's
// history, as far as the logged operator's history level allows.
#include "closing/kit/forms/SearchDialog.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <memory>

class IHistoricoCli;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

class TFPesqClienteECF : public SearchDialog {
    Q_OBJECT
public:
    enum class Uso { Selecao, Consulta };

    explicit TFPesqClienteECF(Uso uso, QWidget* parent = nullptr);
    ~TFPesqClienteECF() override;

    // True when it ended with Yes: the code then holds the current row's customer, or is
    // empty when no search ran. Any other ending leaves the code as it was.
    bool PesquisaCliente(QString& codigo);
    void Pesquisa();
    // The history page, when the operator may see it.
    void MostraHistorico();

protected:
    bool PodeConfirmar() override;
    void EscolheLinha() override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    int NivelHistorico() const;
    void MostraPaginaHistorico();
    QString NomeDaLinha(const QString& codigo) const;

    Uso uso_;
    QTabWidget* PagePesquisa;
    QWidget* TabPesquisa;
    QWidget* TabHistorico;
    QLineEdit* EdtCliente;
    QMenu* PopUpGridCliente = nullptr;
    QPushButton* btOk;
    QPushButton* btCanc;
    QPushButton* BtVoltar;
    QLabel* LbServidorOnline;
    std::unique_ptr<IHistoricoCli> FHistoricoCli;
    QList<TColunaGrade> colunas_;
    bool historicoIniciado_ = false;
};
