#pragma once
// Owner of one Firebird transaction: write, read committed, record versions, wait with a
// lock time-out. Left active, it rolls back in the destructor (a failed rollback is logged).
#include <firebird/Interface.h>

#include <QtCore/QByteArray>

#include <utility>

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
    // First phase of a two-phase commit: the work is written through and the transaction
    // left in limbo under descricao, where it outlives this process until committed or
    // rolled back (here, or after a restart through Reconecta).
    void Prepara(const QByteArray& descricao);
    // A transaction in limbo, by its number, to be committed or rolled back.
    static Transacao Reconecta(Firebird::IAttachment* conexao, qint64 numero);

    Transacao(Transacao&& outra) noexcept : tra_(std::exchange(outra.tra_, nullptr)) {}

private:
    Transacao() = default;
    Firebird::ITransaction* tra_ = nullptr;
};

} // namespace sql
