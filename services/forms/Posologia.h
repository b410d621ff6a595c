#pragma once
// TFPosologia: the daily dose of one Farmácia Popular item, bounded by the quantity the
// sale requests of that product.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFPosologia : public PosDialog {
    Q_OBJECT
public:
    // `unidade` is the item's sale unit followed by "/DIA".
    TFPosologia(const QString& unidade, const QString& codBarras, const QString& descricao, double solicitada,
                QWidget* parent = nullptr);

    // The dose rounded to a whole number, or −1 when cancelled.
    int InformaPosologia();
    // The requested quantity of the sale item with that product code (0 when none).
    static double QuantidadeSolicitada(const QString& codProd);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool Verifica();

    double solicitada_;
    TNumEdit* EdtPosologia;
    QLabel* LblUnidade;
    QLineEdit* EdtCodBarras;
    QLineEdit* EdtDescricao;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;
};
