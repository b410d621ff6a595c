#pragma once
// The operator-subsidised price of a handset or chip: the operation, (for CLARO) the table,
// promotion and price kind, and the price row chosen in the grid; OK writes the choice into
// the sale item.
#include "closing/kit/forms/PosDialog.h"
#include "services/RegrasSubsidioCel.h"

#include <QtCore/QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TProduto;
class TPrecosGrade;

class TFSubsidioCel : public PosDialog {
    Q_OBJECT
public:
    explicit TFSubsidioCel(QWidget* parent = nullptr);

    // True when a price row was chosen and confirmed; the item then carries the choice.
    bool InformaSubsidio(TProduto& item, const QString& codServico);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void done(int resultado) override;

private:
    void CriaControles();
    void CriaLayout();
    void Prepara(const TProduto& item, const QString& codServico);
    void MontaPainel();
    void OperacaoClick();
    void MostraTabelaChange();
    void TipoPrecoChange();
    void MostraPromocaoChange();
    void Aplica(const TRegrasSubsidioCel::Efeito& efeito);
    void LimpaPromocao();
    void PreenchePromocoes();
    void Recarrega(const TRecargaPrecos& recarga);
    void EntraNaGrade();
    bool TrataEnter();
    std::optional<TLinhaPreco> LinhaEscolhida() const;

    std::optional<TRegrasSubsidioCel> regras_;
    TPrecosGrade* grade_;
    QString referencia_;
    QString codServico_;
    QDate dataMovimento_;
    bool escolhido_ = false;
    bool produtoChip_ = false;

    QLabel* PanelProduto;
    QWidget* PanelOperacao;
    QComboBox* Operacao;
    QLabel* LbTabela;
    QComboBox* MostraTabela;
    QLabel* LbPromocao;
    QComboBox* MostraPromocao;
    QLabel* LbTipoPreco;
    QComboBox* TipoPreco;
    QCheckBox* CkClaroTeste;
    QTableView* GridSubsidio;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};

// Puts the dialog on the sale core's opening.
void RegistraSubsidioCel();
