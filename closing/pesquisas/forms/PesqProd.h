#pragma once
// TFPesqProd: finds a product by the beginning of its description and hands its code
// back (Enter on an empty product box, and the price check with an empty code). The
// shop's search configuration names the columns; the widths the operator drags are kept
// in VorpaneECF.Ini [CONFIG_COLUNA] COLUNA<position> from one opening to the next, and a
// column never sized fits its title and the rows found.
#include "closing/kit/forms/SearchDialog.h"
#include "core/interfaces/uDmPdvFisc.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;

class TFPesqProd : public SearchDialog {
    Q_OBJECT
public:
    explicit TFPesqProd(QWidget* parent = nullptr);

    // The code of the product confirmed; empty when the search was cancelled.
    QString PesquisaProduto();
    // One search with the text typed; true when nothing was found.
    bool Pesquisa();

protected:
    // OK on an empty grid searches instead of closing.
    bool PodeConfirmar() override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    void Vincula(QAbstractItemModel* fonte);
    void LarguraMudou(int coluna, int anterior, int largura);
    void CarregaColunas();
    void GravaColunas();

    QLabel* LbInforma;
    QLineEdit* EdtProduto;
    QPushButton* btOkReceber;
    QPushButton* btCancReceber;
    QStyledItemDelegate* delegatePR_;
    QList<TColunaGrade> colunas_;
    bool larguraLida_ = false;
};
