#pragma once
// TFEncCredito: the customer pays with credits held at the shop. The operator marks which
// open credits to use; OK replaces the sale's credit list with those uses.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QtGlobal>

class QLabel;
class QPushButton;
class QTableView;
class SelecaoCreditos;
class TNumEdit;

class TFEncCredito : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncCredito(QWidget* parent = nullptr);

    // Amounts in cents. With OK: the sum the sale's list now uses; otherwise 0 and the
    // list as it was.
    qint64 InformaCreditos(const QString& empresa, const QString& codCliente, qint64 aCobrir, qint64 restante);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void AlternaAtual();
    void MostraTotais();

    SelecaoCreditos* selecao_ = nullptr;
    QTableView* GridCreditos;
    TNumEdit* VlrTotal;
    TNumEdit* VlrSelecionado;
    TNumEdit* VlrRestante;
    QLabel* lbVlrRestante;
    QLabel* BarraStatus;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
