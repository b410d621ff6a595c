#pragma once
// TFVisualizaAbast ("Visualização de abastecimento"): the fuellings picked for the coupon,
// with the removal of one (Delete) and the calibration of all (F6).
#include "closing/kit/forms/PosDialog.h"
#include "fuel/VisualizaAbast.h"

class QLabel;
class QTableWidget;

class TFVisualizaAbast : public PosDialog {
    Q_OBJECT
public:
    explicit TFVisualizaAbast(QWidget* parent = nullptr);

    static void VisualizaSelecao(QWidget* dono);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Preenche();
    void Afere();

    TVisualizaAbast visualiza_;
    QTableWidget* GrdSelecao;
    QLabel* LblQuantidade;
};
