#pragma once
// A sale step's transaction held by scope: started on construction (id 1, as every caller
// passes), committed only by Confirma, rolled back when the scope ends any other way, an
// exception included. Nested guards follow the database's owner rule: an inner Confirma
// closes only its level, an inner rollback undoes the whole unit and the owner's Confirma
// then raises.
#include "core/interfaces/uDmPdvFisc.h"

class TGuardaTransacao {
public:
    static constexpr int kIdTransacao = 1;

    explicit TGuardaTransacao(TDmPdvFisc& banco);
    ~TGuardaTransacao();
    TGuardaTransacao(const TGuardaTransacao&) = delete;
    TGuardaTransacao& operator=(const TGuardaTransacao&) = delete;

    // A failed commit leaves the guard armed, so its scope end still rolls back.
    void Confirma();
    void Desfaz();

private:
    TDmPdvFisc& banco_;
    bool encerrada_ = false;
};
