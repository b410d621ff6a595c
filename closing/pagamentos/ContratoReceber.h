#pragma once
// A fuel-station customer with a contract pays on the contract's day instead of a payment
// term. The terms list of such a customer holds the contract in its first row; this reads
// it and works out the due date and the text the receivable dialog shows for it.
#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

class QAbstractItemModel;

struct ContratoReceber {
    int tipoPagto = 1; // 2 weekly, 0 fixed day
    QString descricao;
    int diaVenc = 0;
    int carencia = 0;
    int diaSemanal = 0;
    bool quinzenal = false;
};

// The contract of the list's first row; nothing when that row is an ordinary term or the
// list is empty.
std::optional<ContratoReceber> ContratoDaLista(QAbstractItemModel& lista);

struct VencimentoContrato {
    QDate data;
    QString texto;
    bool semanal = false;
};

// The next due date counted from today, by the data module's weekly, fortnightly or
// monthly routine.
VencimentoContrato CalculaVencimentoContrato(const ContratoReceber& contrato, const QDate& hoje);
