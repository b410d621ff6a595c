#pragma once
// The rules of the comanda import dialog, without its widgets: the list of comandas the
// operator collects, and the confirmation that opens the coupon, closes the comandas in
// the database and queues their items.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

struct TLinhaComanda {
    QString codEmpresa;
    int codVenda = 0;
    QString referencia;
    QDate dtVenda;
    int fechamento = 0;
    QString dtHoraIni;
    QString dtHoraFim;
    QString numCupom;
    double vrTotComanda = 0.0;
};

class TImportaComandasModelo {
public:
    // Looks the open comanda up and appends it. False when the reference box keeps its
    // text (the comanda is already listed); every refusal shows its own message.
    bool AdicionaComanda(const QString& referencia);
    // Removes the row; false (with its message) when the list is empty.
    bool ExcluiComanda(int linha);
    // True when the dialog closes with OK; a refusal shows its message and the dialog stays.
    bool Confirma();

    const QList<TLinhaComanda>& Linhas() const { return linhas_; }
    bool PodeConfirmar() const { return !linhas_.isEmpty(); }
    // "Valor " as "#,##0.00".
    static QString FormataValor(double valor);

private:
    QList<TLinhaComanda> linhas_;
};
