#pragma once
// TFGeraArqEletronicoEstoque, "Arquivo Eletrônico de Estoque". Esc empties the municipal
// registration when it holds text and closes the dialog when it is empty.
#include "fiscal/forms/DialogoArquivoFiscal.h"

class QPushButton;

class TFGeraArqEletronicoEstoque : public TDialogoArquivoFiscal {
    Q_OBJECT
public:
    explicit TFGeraArqEletronicoEstoque(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void BtGerarClick();

    QPushButton* BtGerar;
    QPushButton* BtSair;
};
