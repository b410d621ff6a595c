#pragma once
// A clock that stands still until the test moves it, installed in the context for the
// guard's lifetime (the system clock answers again afterwards).
#include "core/config/Relogio.h"

class FixedClock : public IClock {
public:
    explicit FixedClock(const QDateTime& agora) : agora_(agora) {}
    QDateTime Agora() const override { return agora_; }
    void Define(const QDateTime& agora) { agora_ = agora; }
    void AdvanceSeconds(qint64 segundos) { agora_ = agora_.addSecs(segundos); }

private:
    QDateTime agora_;
};

class FixedClockGuard {
public:
    explicit FixedClockGuard(const QDateTime& agora);
    ~FixedClockGuard();
    FixedClockGuard(const FixedClockGuard&) = delete;
    FixedClockGuard& operator=(const FixedClockGuard&) = delete;

    FixedClock& clock() { return *relogio_; }

private:
    FixedClock* relogio_; // owned by the context
};
