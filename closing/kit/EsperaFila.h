#pragma once
// Waits, on the user-interface thread, until the item-sale thread has sold every queued
// item: the wait polls, lets window messages run between polls (the thread hands each item
// step to this thread), and gives up after a bound so that a stuck printer never hangs the
// caller. The timer is injectable, so tests step the queue without real time.
#include <functional>

class ITemporizadorEspera {
public:
    virtual ~ITemporizadorEspera() = default;
    // Lets window messages run for about `ms` milliseconds, then returns.
    virtual void Aguarda(int ms) = 0;
};

// The real timer: a local event loop that a single-shot timer ends.
class TTemporizadorEventos : public ITemporizadorEspera {
public:
    void Aguarda(int ms) override;
};

struct TLimiteEspera {
    int intervaloMs = 50;
    int maximoEsperas = 1200; // with the default interval, one minute
};

// True when nothing is pending any more (at once when nothing was); false when the bound
// ran out with items still unsold. `pendentes` defaults to ItensPendentes.
bool AguardaItensVendidos(ITemporizadorEspera& temporizador, TLimiteEspera limite = {},
                          const std::function<bool()>& pendentes = {});
