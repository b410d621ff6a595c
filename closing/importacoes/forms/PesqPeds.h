#pragma once
// TFPesqPeds: the orders of one type in a period, for the order import and the DAV
// printing; the grid stays empty until the operator searches.
#include "closing/importacoes/forms/PesquisaPeriodo.h"

class TFPesqPeds : public TPesquisaPeriodo {
    Q_OBJECT
public:
    TFPesqPeds(const QString& empresa, const QString& tipoPedido, QWidget* parent = nullptr);

    // The number of the row confirmed; empty when the search was left otherwise.
    QString PesquisaPedido();

protected:
    QAbstractItemModel* Busca(const QString& inicio, const QString& fim, const QString& cliente) override;

private:
    QString empresa_;
    QString tipoPedido_;
};
