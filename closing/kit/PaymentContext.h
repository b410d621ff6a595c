#pragma once
// What a payment dialog may reach of the open closing screen. Dialogs get this in place
// of the screen itself, so they can be tested against a plain double.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class PaymentContext {
public:
    virtual ~PaymentContext() = default;
    // Amount still to pay, in cents (never negative).
    virtual qint64 remaining() const = 0;
    // Adds to the screen's ticket amount (the ticket dialog accumulates).
    virtual void addTicket(qint64 centavos) = 0;
    // Recomputes the screen's totals after a dialog changed the closing record.
    virtual void recalc() = 0;
    // Finishes the sale as F12 would (a dialog that settled the whole amount).
    virtual void finishSale() = 0;
    // Leaving the card dialog after approved cards: the sale is finished with what the cards
    // recorded for the coupon and the rest in cash. True when the coupon closed; on false the
    // approved cards stay in the sale.
    virtual bool finishRestInCash(const QString& cupom) = 0;
    // The document the card dialog pays, still open, as its messages name it ("O cupom
    // 000042 continua aberto"); `cupom` is the number the dialog was given.
    virtual QString openDocument(const QString& cupom) const
    {
        return QStringLiteral("O cupom %1 continua aberto").arg(cupom.trimmed());
    }
};
