#pragma once
// The floor of an upload: every row of one table read from a local database and written
// into the same table of another, through the client API alone, in one transaction per
// database, each prepared before both commit (the two forced writes of a two-phase unit),
// the local rows deleted in the same unit. No conversion, no lookup, no per-row decision:
// only the reads and writes the upload cannot do without.
#include "data/firebird/Conexao.h"
#include "data/firebird/Fb.h"

#include <ibase.h>

#include <vector>

namespace bench {

// Answers the rows copied.
inline int CopiaTabela(sql::Conexao& origem, sql::Conexao& destino, const QByteArray& tabela)
{
    using Transacao = sql::fb::Dono<Firebird::ITransaction>;
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                             isc_tpb_rec_version, isc_tpb_wait};
    sql::fb::Status st;
    Transacao le(origem.att()->startTransaction(&st, sizeof kTpb, kTpb));
    Transacao grava(destino.att()->startTransaction(&st, sizeof kTpb, kTpb));
    const QByteArray leitura = "SELECT * FROM " + tabela;
    sql::fb::Dono<Firebird::IStatement> select(
        origem.att()->prepare(&st, le.get(), 0, leitura.constData(), sql::fb::kDialeto, 0));
    sql::fb::Dono<Firebird::IMessageMetadata> linha(select->getOutputMetadata(&st));
    QByteArray colunas, marcas;
    for (unsigned i = 0; i < linha->getCount(&st); ++i) {
        colunas += QByteArray(i ? ", " : "") + linha->getField(&st, i);
        marcas += i ? ", ?" : "?";
    }
    const QByteArray insere = "INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + marcas + ")";
    sql::fb::Dono<Firebird::IStatement> insert(
        destino.att()->prepare(&st, grava.get(), 0, insere.constData(), sql::fb::kDialeto, 0));
    std::vector<unsigned char> dados(linha->getMessageLength(&st));
    sql::fb::Dono<Firebird::IResultSet> rs(select->openCursor(&st, le.get(), nullptr, nullptr, linha.get(), 0));
    int copiadas = 0;
    for (; rs->fetchNext(&st, dados.data()) == Firebird::IStatus::RESULT_OK; ++copiadas)
        insert->execute(&st, grava.get(), linha.get(), dados.data(), nullptr, nullptr);
    rs.Encerra([&](Firebird::IResultSet* r) { r->close(&st); });
    const QByteArray apaga = "DELETE FROM " + tabela;
    origem.att()->execute(&st, le.get(), 0, apaga.constData(), sql::fb::kDialeto, nullptr, nullptr, nullptr, nullptr);
    grava->prepare(&st, 0, nullptr);
    le->prepare(&st, 0, nullptr);
    grava.Encerra([&](Firebird::ITransaction* t) { t->commit(&st); });
    le.Encerra([&](Firebird::ITransaction* t) { t->commit(&st); });
    return copiadas;
}

} // namespace bench
