#pragma once
// Owner of one Firebird transaction: write, read committed, record versions, wait with a
// lock time-out. Left active, it rolls back in the destructor (a failed rollback is logged).
#include <firebird/Interface.h>

namespace sql {

class Transacao {
public:
    Transacao(Firebird::IAttachment* conexao, int tempoEsperaBloqueio, bool somenteLeitura = false);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    Firebird::ITransaction* tra() const { return tra_; }
    bool Ativa() const { return tra_ != nullptr; }
    void Confirma();
    void Desfaz();
    // Joins another attachment's transaction into this one: from then on both commit
    // together (two-phase) and a rollback covers both. outra is used up.
    void Junta(Transacao& outra);

private:
    Firebird::ITransaction* tra_ = nullptr;
};

} // namespace sql
