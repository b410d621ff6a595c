#pragma once
// The floor of the writing benchmarks: a bare insert+commit, one prepared single-row
// insert run and committed each time through the client API alone, on the subject's own
// database, alternated with the subject so both meet the same load.
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/Fb.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstring>
#include <memory>
#include <vector>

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

// The bare insert+commit into a table INS (ID, TXT) of the given database, one row per
// call, so a subject can be measured against it on its own database, even call by call.
// The ids go on from the table's highest, so a later run on the same database (a
// benchmark's next repetition) inserts new rows.
class InsercaoCommit {
public:
    explicit InsercaoCommit(sql::Conexao& con) : att_(con.att())
    {
        sql::Consulta maior(con, QStringLiteral("SELECT COALESCE(MAX(ID), 0) AS ID FROM INS"));
        maior.Abre();
        id_ = maior.CampoPorNome("ID").Inteiro();
        Transacao tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        stmt_ = Statement(att_->prepare(&st_, tra.get(), 0, "INSERT INTO INS (ID, TXT) VALUES (?, 'linha')", 1, 0));
        Confirma(tra);
        meta_ = Metadados(stmt_->getInputMetadata(&st_));
        msg_.resize(meta_->getMessageLength(&st_));
        deslocamento_ = meta_->getOffset(&st_, 0);
        std::memset(msg_.data() + meta_->getNullOffset(&st_, 0), 0, sizeof(short));
    }
    InsercaoCommit(const InsercaoCommit&) = delete;
    InsercaoCommit& operator=(const InsercaoCommit&) = delete;

    void Executa()
    {
        ++id_;
        std::memcpy(msg_.data() + deslocamento_, &id_, sizeof id_);
        Transacao tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        stmt_->execute(&st_, tra.get(), meta_.get(), msg_.data(), nullptr, nullptr);
        Confirma(tra);
    }

private:
    using Transacao = sql::fb::Dono<Firebird::ITransaction>;
    using Statement = sql::fb::Dono<Firebird::IStatement>;
    using Metadados = sql::fb::Dono<Firebird::IMessageMetadata>;
    void Confirma(Transacao& tra)
    {
        tra.Encerra([this](Firebird::ITransaction* t) { t->commit(&st_); });
    }

    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                             isc_tpb_rec_version, isc_tpb_wait};
    Firebird::IAttachment* att_;
    sql::fb::Status st_;
    Statement stmt_;
    Metadados meta_;
    std::vector<unsigned char> msg_;
    unsigned deslocamento_ = 0;
    qint32 id_ = 0;
};

} // namespace bench
