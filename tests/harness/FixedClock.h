#pragma once
// A clock that stands still until the test moves it, installed in the context for the
// guard's lifetime (the system clock answers again afterwards).
#include "core/config/Relogio.h"

#include <functional>

class FixedClock : public IClock {
public:
    explicit FixedClock(const QDateTime& agora) : agora_(agora) {}
    QDateTime Agora() const override { return fonte_ ? fonte_() : agora_; }
    void Define(const QDateTime& agora) { agora_ = agora; }
    void AdvanceSeconds(qint64 segundos) { agora_ = agora_.addSecs(segundos); }
    // From then on the clock answers what `fonte` reads: another clock the test moves in its
    // own way (the simulated printer's, which runs on while the printer takes its time).
    void Segue(std::function<QDateTime()> fonte) { fonte_ = std::move(fonte); }

private:
    QDateTime agora_;
    std::function<QDateTime()> fonte_;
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
