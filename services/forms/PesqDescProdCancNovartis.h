#pragma once
// TFPesqDescProdCancNovartis: the products of a partial benefit cancellation, typed one by one
// with their quantities. The grid and the product list run in parallel, row i being item i.
#include "closing/kit/forms/PosDialog.h"

#include <memory>
#include <vector>

class QLineEdit;
class QTableWidget;
class TColProdutos;
class TNumEdit;
class TProduto;

class TFPesqDescProdCancNovartis : public PosDialog {
    Q_OBJECT
public:
    explicit TFPesqDescProdCancNovartis(QWidget* parent = nullptr);
    ~TFPesqDescProdCancNovartis() override;

    // The products chosen (the caller owns them), none when cancelled.
    std::unique_ptr<TColProdutos> SelecionaProdutos();

    void reject() override;

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // Enter in the code box: the product looked up and appended.
    void EdtCodProdExit();
    bool EdtQuantidadeExit();
    void RemoveLinha();

    QLineEdit* EdtCodProd;
    TNumEdit* EdtQuantidade;
    QTableWidget* GridProdCanc;
    std::vector<std::unique_ptr<TProduto>> produtos_;
};
