#pragma once
// TFGeraArquivoEletronico, "Arquivo Eletrônico de Mercadorias": the goods table, then the
// services table. Esc and "&Sair" close; Up does not move back in this dialog.
#include "fiscal/forms/DialogoArquivoFiscal.h"

class QPushButton;

class TFGeraArquivoEletronico : public TDialogoArquivoFiscal {
    Q_OBJECT
public:
    explicit TFGeraArquivoEletronico(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void BtGerarClick();

    QPushButton* BtGerar;
    QPushButton* BtSair;
};
