#pragma once
// The busy token of the user-interface thread: keeps one printer or database section from
// being re-entered while window messages are handled. Not a lock between threads.
// This base is the plain flag; the sale screen's token handles window messages while it
// waits.
class TProcUnic {
public:
    virtual ~TProcUnic() = default;
    // Takes the token (the full token waits for it while handling window messages).
    virtual void IniciaProcesso() { livre_ = false; }
    virtual void FinalizaProcesso() { livre_ = true; }
    // Takes the token only when it is free, without waiting.
    virtual bool TentaIniciarProcesso()
    {
        if (!livre_)
            return false;
        livre_ = false;
        return true;
    }
    bool Livre() const { return livre_; }

private:
    bool livre_ = true;
};
