#pragma once
// A closing that only tells the dialog what is left to pay: the dialogs under test open
// over it and nothing they report back moves it.
#include "closing/kit/PaymentContext.h"

class ContextoFixo : public PaymentContext {
public:
    explicit ContextoFixo(qint64 r) : restante(r) {}
    qint64 restante;
    qint64 remaining() const override { return restante; }
    void addTicket(qint64) override {}
    void recalc() override {}
    void finishSale() override {}
    bool finishRestInCash(const QString&) override { return false; }
};
