#pragma once
// TFInfClienteVendaContrato: the customer of a sale by contract. A code is checked when
// the box is left with Enter; an empty box opens the customer search instead.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFInfClienteVendaContrato : public PosDialog {
    Q_OBJECT
public:
    explicit TFInfClienteVendaContrato(QWidget* parent = nullptr);

    // The code of the customer found, empty when the dialog was left without OK.
    static QString InformaCliente(QWidget* dono);

private:
    bool ConfereCodigo();
    bool BuscaCliente(const QString& codigo);
    void Limpa();

    QLineEdit* EdtCodCliente;
    QLabel* LblNomeCliente;
    QPushButton* BtOk;
    QPushButton* BtLimpar;
    QPushButton* BtSair;
};
