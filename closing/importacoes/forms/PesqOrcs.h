#pragma once
// TFPesqOrcs: the quotes of a period, newest first, for the quote import and the DAV
// printing; the grid is filled as soon as the dialog opens.
#include "closing/importacoes/forms/PesquisaPeriodo.h"

class TFPesqOrcs : public TPesquisaPeriodo {
    Q_OBJECT
public:
    // The company whose quotes are listed: the import dialog's, else the configured one.
    explicit TFPesqOrcs(const QString& empresa, QWidget* parent = nullptr);

    // The number of the row confirmed; empty when the search was left otherwise.
    QString PesquisaOrcamento();

protected:
    QAbstractItemModel* Busca(const QString& inicio, const QString& fim, const QString& cliente) override;

private:
    QString empresa_;
};
