#pragma once
// Where each bank keeps the account in the CMC7 line: the operator passes a cheque, moves
// the account window with the four buttons until it shows the account, and confirms.
#include "closing/kit/forms/PosDialog.h"
#include "services/RegrasConfLeitor.h"

class QLineEdit;

class TFConfLeitor : public PosDialog {
    Q_OBJECT
public:
    explicit TFConfLeitor(QWidget* parent = nullptr);

private:
    void CodBarraChange(const QString& texto);
    void Botao(cmc7::Botao botao);
    void BtOkClick();
    void Limpa();
    bool ExigeLinha();

    TRegrasConfLeitor regras_;
    QLineEdit* CodBarra;
    QLineEdit* CodBanco;
    QLineEdit* MostraBanco;
    QLineEdit* CodAgen;
    QLineEdit* NumCheque;
    QLineEdit* Conta;
    QWidget* BtMenosE;
};
