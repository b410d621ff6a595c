#pragma once
// Base of the quote and order searches: a period that starts some days before the printer's
// movement date, an optional customer chosen through the closing's customer picker, F9 to
// search, "&Limpar" to start over. The customer found becomes the sale's customer.
#include "closing/kit/forms/SearchDialog.h"
#include "core/interfaces/uDmPdvFisc.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TPesquisaPeriodo : public SearchDialog {
    Q_OBJECT
public:
    struct Modelo {
        const char* objeto;
        QString titulo;
        const char* grade;
        QList<TColunaGrade> colunas;
        int diasAntes;
        bool limpaNomeAoDigitar;
    };

    // F9 and "F9 - Pesquisar": both dates valid and the customer empty or valid.
    bool Pesquisar();
    void Limpar();
    // Leaving the customer with Enter: an empty field opens the customer picker.
    bool ValidaCliente();

protected:
    TPesquisaPeriodo(Modelo modelo, QWidget* parent);
    // The search of the period's rows for the customer (empty: any).
    virtual QAbstractItemModel* Busca(const QString& inicio, const QString& fim, const QString& cliente) = 0;
    // The current row's value of the field, empty when there is no row.
    QString Escolhido(const QString& campo) const;
    void PreencheGrade();
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool ConfereCliente();
    bool ValidaData(QLineEdit* campo, int diasAntes, const QString& lado);
    void PeriodoPadrao();

    Modelo modelo_;

protected:
    QLineEdit* DataIni;
    QLineEdit* DataFim;
    QLineEdit* CodCliente;
    QLabel* MostraCliente;
    QPushButton* BtConfPesq;
    QPushButton* BtOk;
    QPushButton* BtLimpar;
    QPushButton* BtSair;
};
