#pragma once
// The busy token of the user-interface thread: keeps one printer or database section, or
// the item entry, from being re-entered while window messages are handled (the item step
// handed over by the item-sale thread runs inside any message loop). Not a lock between
// threads: only the user-interface thread may use it.
class TProcUnic {
public:
    TProcUnic(); // free
    virtual ~TProcUnic() = default;
    TProcUnic(const TProcUnic&) = delete;
    TProcUnic& operator=(const TProcUnic&) = delete;

    // Takes the token; while it is taken, handles window messages (one at a time, waiting
    // for each), so the holder's work and the item step go on meanwhile.
    void IniciaProcesso();
    // Gives the token back and handles the pending window messages.
    void FinalizaProcesso();
    // Takes the token only when it is free, without waiting (item entry, product search).
    bool TentaIniciarProcesso();
    bool Livre() const { return livre_; }

private:
    bool livre_ = true;
};

// Holds the token for a scope and gives back only a token it took itself, so a section
// can never free a token that its caller holds.
class TGuardaProcesso {
public:
    // Adiado: starts without the token; Retoma takes it when the section begins.
    enum Modo { Esperando, SemEsperar, Adiado };
    // A null token (none installed) makes the guard a no-op that counts as taken.
    explicit TGuardaProcesso(TProcUnic* token, Modo modo = Esperando);
    ~TGuardaProcesso() { Devolve(); }
    TGuardaProcesso(const TGuardaProcesso&) = delete;
    TGuardaProcesso& operator=(const TGuardaProcesso&) = delete;

    bool Tomado() const { return tomado_; }
    // Gives the token back early; nothing when it was not taken here.
    void Devolve();
    // Takes it again, waiting.
    void Retoma();

private:
    TProcUnic* token_;
    bool tomado_ = false;
};
