#pragma once
// What every fiscal-printer driver keeps of a coupon's closing while it runs: the steps the
// printer confirmed for the open COO. A closing repeated after a lost or missing answer then
// sends only what the printer had not confirmed, so no registering command goes twice.
#include <QtCore/QList>
#include <QtCore/QString>

// One payment as the driver sends it: the printer's form name, the amount's text and the
// form's description (empty unless the family sends one).
struct PagamentoEcf {
    QString forma, valor;
    QString descricao;
    bool operator==(const PagamentoEcf&) const = default;
};

struct FechamentoEcf {
    QString coo;
    bool ajuste = false;
    bool ajusteIncerto = false; // its reply was lost and the printer could not tell
    QList<PagamentoEcf> pagamentos;

    // Before a closing: keeps what the printer confirmed while `cooAtual` is still the coupon
    // being closed, starts afresh for another. False when the COO could not be read, since
    // the steps already sent could then not be told apart.
    bool Retoma(const QString& cooAtual)
    {
        if (cooAtual.isEmpty())
            return false;
        if (coo != cooAtual)
            *this = {cooAtual};
        return true;
    }
};
