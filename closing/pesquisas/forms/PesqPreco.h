#pragma once
// TFPesqPreco: the price check (F8 on the sale screen, and the waiting room): a product's
// price, promotion, stock, tax data and photo; a product sold by grade shows its price once
// a grade is chosen. "&Vende Item" hands the code back to be sold.
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TProduto;

class TFPesqPreco : public PosDialog {
    Q_OBJECT
public:
    explicit TFPesqPreco(QWidget* parent = nullptr);
    ~TFPesqPreco() override;

    // The code to sell, or empty when the check was left with "&Sair" or Esc.
    QString ConsultaPreco();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    // Placed once shown, since showing centres a dialog over its owner.
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* Exibe(const char* nome);
    bool ConsultaProduto();
    void MostraPreco();
    void EntraGrade();
    void EscolheGrade(int indice);
    void LimpaCampos();
    void DefineAltura(int altura);
    void BtNovoClick();
    void BtVenderClick();

    std::unique_ptr<TProduto> produto_;
    QString truncarRed_;
    QLineEdit* CodProd;
    QLineEdit* DescProd;
    QLineEdit* Referencia;
    QLineEdit* Preco;
    QLineEdit* Unidade;
    QLineEdit* SituacaoTributaria;
    QLineEdit* AliquotaICMS;
    QLineEdit* CodigoAliquotaICMS;
    QLineEdit* Estoque;
    QLineEdit* IAT;
    QLineEdit* IPPT;
    QLineEdit* Descricao2;
    QLabel* LbDesc2;
    QLineEdit* PrecoPromocional;
    QLabel* LbPrecoPromocional;
    QComboBox* ComboGrade;
    QLabel* LbGrade;
    QLabel* ImgProd;
    QPushButton* BtNovo;
    QPushButton* BtVender;
    QPushButton* btOk;
};
