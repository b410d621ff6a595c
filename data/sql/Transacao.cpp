#include "data/sql/Transacao.h"

#include "data/sql/Fb.h"

#include <ibase.h>

#include <utility>

namespace sql {

Transacao::Transacao(Firebird::IAttachment* conexao, int tempoEsperaBloqueio, bool somenteLeitura)
{
    try {
        fb::Xpb tpb(Firebird::IXpbBuilder::TPB);
        tpb.tag(somenteLeitura ? isc_tpb_read : isc_tpb_write).tag(isc_tpb_read_committed).tag(isc_tpb_rec_version).tag(isc_tpb_wait);
        tpb.inteiro(isc_tpb_lock_timeout, tempoEsperaBloqueio);
        fb::Status st;
        tra_ = conexao->startTransaction(&st, tpb.tamanho(), tpb.dados());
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

} // namespace sql
