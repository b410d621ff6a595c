#include "data/firebird/Transacao.h"

#include "data/firebird/Fb.h"

#include <ibase.h>

#include <utility>

namespace sql {

Transacao::Transacao(Firebird::IAttachment* conexao, int tempoEsperaBloqueio, bool somenteLeitura)
{
    // Written out as the engine reads it: a builder object per short read transaction was
    // a visible share of a product lookup. The time-out is four bytes, little-endian.
    const auto t = static_cast<quint32>(tempoEsperaBloqueio);
    const unsigned char acesso = somenteLeitura ? isc_tpb_read : isc_tpb_write;
    const unsigned char tpb[] = {isc_tpb_version3, acesso,
        isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait, isc_tpb_lock_timeout, 4,
        static_cast<unsigned char>(t), static_cast<unsigned char>(t >> 8), static_cast<unsigned char>(t >> 16),
        static_cast<unsigned char>(t >> 24)};
    try {
        fb::Status st;
        tra_ = conexao->startTransaction(&st, sizeof tpb, tpb);
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

Transacao::~Transacao()
{
    if (!tra_)
        return;
    try {
        Desfaz();
    } catch (const ErroBanco& e) {
        // Nobody is left to tell; the engine undoes the work when the attachment ends.
        RegistraFalha(QStringLiteral("Falha ao desfazer a transação"), e);
        tra_->release();
        tra_ = nullptr;
    }
}

void Transacao::Confirma()
{
    try {
        fb::Status st;
        tra_->commit(&st);
        tra_ = nullptr; // a committed transaction releases itself
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

// A rollback that fails is not tried again: the handle is let go and the engine undoes
// the work when the attachment ends.
void Transacao::Desfaz()
{
    if (!tra_)
        return;
    try {
        fb::Status st;
        tra_->rollback(&st);
        tra_ = nullptr;
    } catch (const Firebird::FbException& e) {
        std::exchange(tra_, nullptr)->release();
        throw fb::Erro(e);
    }
}

void Transacao::Junta(Transacao& outra)
{
    try {
        fb::Status st;
        // join takes over both handles and answers the one that spans them
        tra_ = tra_->join(&st, outra.tra_);
        outra.tra_ = nullptr;
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

void Transacao::Prepara(const QByteArray& descricao)
{
    try {
        fb::Status st;
        tra_->prepare(&st, unsigned(descricao.size()), reinterpret_cast<const unsigned char*>(descricao.constData()));
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

Transacao Transacao::Reconecta(Firebird::IAttachment* conexao, qint64 numero)
{
    // The engine reads the number as a little-endian integer of the length given.
    unsigned char id[8];
    for (int i = 0; i < 8; ++i)
        id[i] = static_cast<unsigned char>(quint64(numero) >> (8 * i));
    Transacao t;
    try {
        fb::Status st;
        t.tra_ = conexao->reconnectTransaction(&st, numero <= 0x7fffffff ? 4 : 8, id);
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
    return t;
}

} // namespace sql
