#include "data/firebird/Transacao.h"

#include "data/firebird/Fb.h"

#include <ibase.h>

namespace sql {

Transacao::Transacao(Firebird::IAttachment* conexao, int tempoEsperaBloqueio, bool somenteLeitura, bool esperaPendentes)
{
    // Written out as the engine reads it: a builder object per short read transaction was
    // a visible share of a product lookup. The time-out is four bytes, little-endian.
    const auto t = static_cast<quint32>(tempoEsperaBloqueio);
    const unsigned char acesso = somenteLeitura ? isc_tpb_read : isc_tpb_write;
    const unsigned char versoes = esperaPendentes ? isc_tpb_no_rec_version : isc_tpb_rec_version;
    const unsigned char tpb[] = {isc_tpb_version3,
                                 acesso,
                                 isc_tpb_read_committed,
                                 versoes,
                                 isc_tpb_wait,
                                 isc_tpb_lock_timeout,
                                 4,
                                 static_cast<unsigned char>(t),
                                 static_cast<unsigned char>(t >> 8),
                                 static_cast<unsigned char>(t >> 16),
                                 static_cast<unsigned char>(t >> 24)};
    try {
        fb::Status st;
        tra_ = fb::Dono<Firebird::ITransaction>(conexao->startTransaction(&st, sizeof tpb, tpb));
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

Transacao::~Transacao()
{
    if (!Ativa())
        return;
    try {
        Desfaz();
    } catch (const ErroBanco& e) {
        // Nobody is left to tell; the engine undoes the work when the attachment ends.
        RegistraFalha(QStringLiteral("Falha ao desfazer a transação"), e);
    }
}

// A handle the engine let go of is never touched again: the caller learns why instead.
void Transacao::VerificaAtiva() const
{
    switch (fim_) {
    case Fim::Nenhum:
        return;
    case Fim::Confirmada:
        throw ErroBanco(QStringLiteral("A transação já foi confirmada; nada mais roda nela."),
                        CategoriaErro::TransacaoEncerrada);
    case Fim::Desfeita:
        throw ErroBanco(QStringLiteral("A transação já foi desfeita; nada mais roda nela."),
                        CategoriaErro::TransacaoEncerrada);
    case Fim::Juntada:
        throw ErroBanco(QStringLiteral("A transação foi juntada a outra; só esta outra segue em uso."),
                        CategoriaErro::TransacaoEncerrada);
    }
}

Firebird::ITransaction* Transacao::tra() const
{
    VerificaAtiva();
    return tra_.get();
}

void Transacao::Confirma()
{
    VerificaAtiva();
    try {
        fb::Status st;
        tra_.Encerra([&](Firebird::ITransaction* t) { t->commit(&st); });
        fim_ = Fim::Confirmada;
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e); // still active: the owner rolls it back
    }
}

// A rollback that fails is not tried again: the handle is let go and the engine undoes
// the work when the attachment ends.
void Transacao::Desfaz()
{
    if (fim_ == Fim::Desfeita)
        return;
    VerificaAtiva();
    fim_ = Fim::Desfeita;
    try {
        fb::Status st;
        tra_.Encerra([&](Firebird::ITransaction* t) { t->rollback(&st); });
    } catch (const Firebird::FbException& e) {
        tra_.Solta();
        throw fb::Erro(e);
    }
}

void Transacao::Junta(Transacao& outra)
{
    VerificaAtiva();
    outra.VerificaAtiva();
    try {
        fb::Status st;
        // join takes over both handles and answers the one that spans them
        Firebird::ITransaction* ambas = outra.tra_.Encerra([&](Firebird::ITransaction* dela) {
            return tra_.Encerra([&](Firebird::ITransaction* esta) { return esta->join(&st, dela); });
        });
        tra_ = fb::Dono<Firebird::ITransaction>(ambas);
        outra.fim_ = Fim::Juntada;
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

void Transacao::Prepara(const QByteArray& descricao)
{
    VerificaAtiva();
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
    try {
        fb::Status st;
        return Transacao(
            fb::Dono<Firebird::ITransaction>(conexao->reconnectTransaction(&st, numero <= 0x7fffffff ? 4 : 8, id)));
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

} // namespace sql
