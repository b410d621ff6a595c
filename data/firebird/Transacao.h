#pragma once
// Owner of one Firebird transaction: write, read committed, record versions, wait with a
// lock time-out. Left active, it rolls back in the destructor (a failed rollback is logged).
// Once committed, rolled back or joined into another, any further use raises ErroBanco of
// category TransacaoEncerrada; only a rollback of one already rolled back passes quietly,
// as a unit's end rolls back what an inner step may have undone already.
#include "data/firebird/Dono.h"

#include <firebird/Interface.h>

#include <QtCore/QByteArray>

namespace sql {

class Transacao {
public:
    // esperaPendentes: a read meets a row another transaction wrote and has not ended as
    // that transaction's outcome, waiting for it (up to the lock time-out) instead of reading
    // past it.
    Transacao(Firebird::IAttachment* conexao, int tempoEsperaBloqueio, bool somenteLeitura = false,
              bool esperaPendentes = false);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    // Lent for one call to the engine; raises once the transaction has ended.
    Firebird::ITransaction* tra() const;
    bool Ativa() const { return bool(tra_); }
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

private:
    enum class Fim { Nenhum, Confirmada, Desfeita, Juntada };
    explicit Transacao(fb::Dono<Firebird::ITransaction> tra) : tra_(std::move(tra)) {}
    void VerificaAtiva() const;

    fb::Dono<Firebird::ITransaction> tra_;
    Fim fim_ = Fim::Nenhum;
};

} // namespace sql
