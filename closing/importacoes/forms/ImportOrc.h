#pragma once
// TFImportOrc: loads a quote of the back office by its number and, on OK, makes its items
// the sale: over the sale queue, which the dialog then watches until every item is sold,
// or, in an assisted sale, as the list the operator now types by bar code.
#include "closing/importacoes/forms/ImportacaoDialogo.h"

class TColProdutos;
class TOrcamento;

class TFImportOrc : public TImportacaoDialogo {
    Q_OBJECT
public:
    explicit TFImportOrc(QWidget* parent = nullptr);
    ~TFImportOrc() override;

    bool CarregaOrcamento();
    void btOkClick();

private:
    void LimpaCarga();
    void HabilitaCampos(bool habilitados);

    QLineEdit* CodOrc;
    CamposCarga carga_;
    QLineEdit* NomeCliente;
    QLineEdit* DtOrc;
    QLineEdit* TotalOrcamento;
    QLineEdit* NumeroItens;
    std::unique_ptr<TOrcamento> orcamento_;
    std::unique_ptr<TColProdutos> itens_;
};
