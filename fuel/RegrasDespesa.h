#pragma once
// What OK refuses of an expense, in order, and the receipt printed for it.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Despesa {

struct Lancamento {
    QDate data;
    QString conta;          // the 7 digits of the account code
    QString descricaoConta; // what the list shows for the code; empty when none
    QString historico;
    double valor = 0;
    double dinheiro = 0;
    double chequeTroco = 0;
};

// A refusal: the text, and the field the dialog puts right or goes back to.
struct Recusa {
    enum Campo { Dinheiro, ChequeTroco, Valor, Data, Conta, Historico };
    QString texto;
    Campo campo = Valor;
};

std::optional<Recusa> Confere(const Lancamento& l, const QDate& hoje);
// The date field's own check when it is left: an earlier date than today.
bool DataAnterior(const QDate& data, const QDate& hoje);

QStringList Comprovante(const Lancamento& l);

} // namespace Despesa
