/*
 * Runs one prepared select again and again and counts the rows it fetches, so a benchmark can time
 * the bare read. The constructor prepares the statement and sizes one input and one row buffer
 * from its metadata. Each Le call then rewrites the parameter in place and reads under its own
 * transaction. Calls share these buffers and the status object, so they must not overlap.
 */
#pragma once
// The floor of a reader: its statement through the client API alone, prepared once, and
// per call one short read transaction with one execute and up to `maximo` fetches. The
// statement takes one text parameter ("?").
#include "data/firebird/Conexao.h"
#include "data/firebird/Fb.h"

#include <ibase.h>

#include <cstring>
#include <vector>

namespace bench {

class SelectBase {
public:
    SelectBase(sql::Conexao& con, const QString& sql) : att_(con.att())
    {
        const QByteArray texto = sql.toUtf8();
        sql::fb::Dono<Firebird::ITransaction> tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        stmt_ = sql::fb::Dono<Firebird::IStatement>(
            att_->prepare(&st_, tra.get(), 0, texto.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        // The statement outlives this transaction: Le executes it under new ones.
        tra.Encerra([this](Firebird::ITransaction* t) { t->commit(&st_); });
        entrada_ = sql::fb::Dono<Firebird::IMessageMetadata>(stmt_->getInputMetadata(&st_));
        saida_ = sql::fb::Dono<Firebird::IMessageMetadata>(stmt_->getOutputMetadata(&st_));
        msg_.resize(entrada_->getMessageLength(&st_));
        linha_.resize(saida_->getMessageLength(&st_));
        deslocamento_ = entrada_->getOffset(&st_, 0);
        // Zero marks the parameter as not null. Le never touches this flag, so setting it once is
        // enough.
        std::memset(msg_.data() + entrada_->getNullOffset(&st_, 0), 0, sizeof(short));
    }
    SelectBase(const SelectBase&) = delete;
    SelectBase& operator=(const SelectBase&) = delete;

    // The rows fetched, at most `maximo`.
    int Le(const QString& valor, int maximo = 1)
    {
        const QByteArray v = valor.toLatin1();
        const auto tamanho = static_cast<unsigned short>(v.size());
        // A two-byte length goes before the text: "ARROZ" stores 5, then its five bytes two
        // positions further on. Bytes left from a longer earlier value lie past that length.
        std::memcpy(msg_.data() + deslocamento_, &tamanho, sizeof tamanho);
        std::memcpy(msg_.data() + deslocamento_ + sizeof tamanho, v.constData(), tamanho);
        sql::fb::Dono<Firebird::ITransaction> tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        sql::fb::Dono<Firebird::IResultSet> rs(
            stmt_->openCursor(&st_, tra.get(), entrada_.get(), msg_.data(), saida_.get(), 0));
        int linhas = 0;
        // The limit is tested first, so reaching `maximo` costs no extra fetch. Each row
        // overwrites the last.
        while (linhas < maximo && rs->fetchNext(&st_, linha_.data()) == Firebird::IStatus::RESULT_OK)
            ++linhas;
        rs.Encerra([this](Firebird::IResultSet* r) { r->close(&st_); });
        tra.Encerra([this](Firebird::ITransaction* t) { t->commit(&st_); });
        return linhas;
    }

private:
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                             isc_tpb_rec_version, isc_tpb_wait};
    // Borrowed from the connection, which must outlive this object.
    Firebird::IAttachment* att_;
    sql::fb::Status st_;
    sql::fb::Dono<Firebird::IStatement> stmt_;
    sql::fb::Dono<Firebird::IMessageMetadata> entrada_;
    sql::fb::Dono<Firebird::IMessageMetadata> saida_;
    std::vector<unsigned char> msg_;
    std::vector<unsigned char> linha_;
    unsigned deslocamento_ = 0;
};

} // namespace bench
