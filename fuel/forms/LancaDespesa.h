#pragma once
// TFLancaDespesa ("Lançamento de despesas"): cash paid out of the till for an expense
// account. Its rules are TLancaDespesa's; it stays open for the next expense.
#include "closing/kit/forms/PosDialog.h"
#include "fuel/LancaDespesa.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFLancaDespesa : public PosDialog {
    Q_OBJECT
public:
    explicit TFLancaDespesa(QWidget* parent = nullptr);

    static void LancaDespesas(QWidget* dono);

protected:
    // Records the expense, or refuses it; the dialog never closes through OK.
    bool PodeConfirmar() override;

private:
    void MontaCampos();
    bool SaiData();
    bool SaiConta();
    bool SaiHistorico();
    void ContaDigitada(const QString& texto);
    void ContaEscolhida(int indice);
    QString CodigoConta() const;
    Despesa::Lancamento Lancamento() const;
    void MostraRecusa(const Despesa::Recusa& recusa);
    void Limpa();

    TLancaDespesa lanca_;
    QLineEdit* EdtData;
    QLineEdit* EdtConta;
    QComboBox* CmbConta;
    QComboBox* CmbHistorico;
    TNumEdit* EdtValor;
    TNumEdit* EdtChTroco;
    TNumEdit* EdtDinheiro;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
};
