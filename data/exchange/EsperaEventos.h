#pragma once
// What runs between two tries of a lock another station holds: the window messages, under
// the operation guard, so the screen stays alive and no key starts a second database call
// meanwhile. The guard is taken at the first refusal (an uncontended write never lets
// messages run) and given back when the write ends.
#include <memory>

class TGuardaOperacao;

class TEsperaEventos {
public:
    TEsperaEventos();
    ~TEsperaEventos();
    TEsperaEventos(const TEsperaEventos&) = delete;
    TEsperaEventos& operator=(const TEsperaEventos&) = delete;

    void EntreTentativas();
    void Termina();

private:
    std::unique_ptr<TGuardaOperacao> guarda_;
};

// Ends the wait of one write, however it ends.
class TFimEspera {
public:
    explicit TFimEspera(TEsperaEventos& espera) : espera_(espera) {}
    ~TFimEspera() { espera_.Termina(); }
    TFimEspera(const TFimEspera&) = delete;
    TFimEspera& operator=(const TFimEspera&) = delete;

private:
    TEsperaEventos& espera_;
};
