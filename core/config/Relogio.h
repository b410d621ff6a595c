#pragma once
// The one place the till reads the current date and time, so clock checks, due dates
// and promotions can be tested with a fixed clock.
#include <QtCore/QDateTime>

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime Agora() const = 0;
    QDate Hoje() const { return Agora().date(); }
};

class TRelogioSistema : public IClock {
public:
    QDateTime Agora() const override;
};

// The clock in force (the system clock unless a test installed another).
const IClock& Relogio();
