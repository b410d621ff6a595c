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
};
