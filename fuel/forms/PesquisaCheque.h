#pragma once
// TFPesquisaCheque ("Consulta de cheque"): the cheques received from a CPF or a CNPJ.
// Its rules are TPesquisaCheque's; it keeps its last results until cleared or closed.
#include "closing/kit/forms/PosDialog.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

class TFPesquisaCheque : public PosDialog {
    Q_OBJECT
public:
    explicit TFPesquisaCheque(QWidget* parent = nullptr);

    static void PesquisaCheque(QWidget* dono);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool SaiDocumento();
    void Consulta();
    void Limpa();

    QLineEdit* EdtCgcCpf;
    QLineEdit* EdtCliente;
    QCheckBox* ChkDevolvidos;
    QTableWidget* GrdCheques;
};
