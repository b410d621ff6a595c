#pragma once
// The floor of every database benchmark: a bare insert+commit on embedded Firebird, one
// prepared single-row insert run and committed each time through the client API alone.
// A benchmark binary registers it beside its subject (VORPANE_BENCH_BASE_INSERCAO()) so
// the subject is read as a ratio against a baseline taken in the same process and run.
#include "data/sql/Conexao.h"
#include "data/sql/Fb.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstring>
#include <memory>

namespace bench {

// A fresh embedded database with one table INS (ID, TXT), writes left to the system cache.
class BancoBench {
public:
    BancoBench()
    {
        sql::ParametrosConexao p;
        p.caminho = dir_.filePath(QStringLiteral("bench.fdb"));
        p.usuario = QStringLiteral("SYSDBA");
        con_ = sql::Conexao::CriaBanco(p, false);
        con_->ExecutaDireto(QStringLiteral("CREATE TABLE INS (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40))"));
    }
    sql::Conexao& con() { return *con_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<sql::Conexao> con_;
};

// The bare insert+commit into a table INS (ID, TXT) of the given database, so a subject
// can be measured against it on its own database.
inline void InsercaoBaseEm(benchmark::State& state, sql::Conexao& con)
{
    Firebird::IAttachment* att = con.att();
    sql::fb::Status st;
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
        isc_tpb_wait};
    Firebird::ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    Firebird::IStatement* stmt = att->prepare(&st, tra, 0, "INSERT INTO INS (ID, TXT) VALUES (?, 'linha')", 1, 0);
    tra->commit(&st);
    Firebird::IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> msg(meta->getMessageLength(&st));
    const unsigned deslocamento = meta->getOffset(&st, 0);
    std::memset(msg.data() + meta->getNullOffset(&st, 0), 0, sizeof(short));
    qint32 id = 0;
    for (auto _ : state) {
        ++id;
        std::memcpy(msg.data() + deslocamento, &id, sizeof id);
        tra = att->startTransaction(&st, sizeof tpb, tpb);
        stmt->execute(&st, tra, meta, msg.data(), nullptr, nullptr);
        tra->commit(&st);
    }
    meta->release();
    stmt->release();
}

inline void InsercaoBase(benchmark::State& state)
{
    BancoBench banco;
    InsercaoBaseEm(state, banco.con());
}

} // namespace bench

#define VORPANE_BENCH_BASE_INSERCAO() BENCHMARK(bench::InsercaoBase)->Name("base/insercao_commit")
