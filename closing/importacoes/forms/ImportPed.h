#pragma once
// TFImportPed: loads an order of type "55" by its number and, on OK, hands its items to the
// sale queue, then watches the item-sale thread until every item is sold. The company
// fields stay hidden: the configured company is used.
#include "closing/importacoes/forms/ImportacaoDialogo.h"

class QPlainTextEdit;
class TPedido;

class TFImportPed : public TImportacaoDialogo {
    Q_OBJECT
public:
    explicit TFImportPed(QWidget* parent = nullptr);
    ~TFImportPed() override;

    bool CarregaPedido();
    void btOkClick();

private:
    void LimpaCarga();
    void HabilitaCampos(bool habilitados);
    void CampoMudou(const QString& texto);

    QLineEdit* CodPedido;
    CamposCarga carga_;
    QLineEdit* DataPedido;
    QLineEdit* Cliente;
    QLineEdit* TotalPedido;
    QLabel* LbNumItens;
    QLineEdit* NumeroItens;
    QPlainTextEdit* Observacao;
    std::unique_ptr<TPedido> pedido_;
    QString numeroPedido_;
};
