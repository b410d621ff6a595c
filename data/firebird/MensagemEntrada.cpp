/*
 * Builds the input message of a statement: a description of the parameters and one buffer with
 * their values. The declared description is shared when ServeDeclarada finds that the values fit
 * it; otherwise Tipos derives one from the values and leaves conversion to the engine. Preenche
 * then writes each value at the offsets that description gives, so the description has to be
 * settled first. Values bound for blob columns are stored in the transaction on the way, and the
 * message carries only their ids.
 */
#include "data/firebird/MensagemEntrada.h"

#include "data/firebird/Fb.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace sql {
namespace {

constexpr unsigned char kWin1252 = 53;
constexpr unsigned kOctets = 1;

bool EhTexto(Valor::Tipo t)
{
    return t == Valor::Tipo::Texto || t == Valor::Tipo::BlobTexto || t == Valor::Tipo::BlobBinario;
}

void EscreveBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, const Valor& v, unsigned charset,
                 ISC_QUAD* id)
{
    // The text is in the attachment's code page; the column may keep another.
    const unsigned char bpb[] = {isc_bpb_version1,
                                 isc_bpb_source_type,
                                 1,
                                 isc_blob_text,
                                 isc_bpb_source_interp,
                                 1,
                                 kWin1252,
                                 isc_bpb_target_type,
                                 1,
                                 isc_blob_text,
                                 isc_bpb_target_interp,
                                 1,
                                 (unsigned char)charset};
    // A binary value is sent without the parameter buffer, so no character set conversion is asked
    // for its bytes.
    const bool texto = v.tipo != Valor::Tipo::BlobBinario;
    fb::Status st;
    fb::Dono<Firebird::IBlob> blob(att->createBlob(&st, tra, id, texto ? sizeof bpb : 0, texto ? bpb : nullptr));
    // A value of 70000 bytes goes as pieces of 32768, 32768 and 4464; an empty one writes no piece
    // and leaves an empty blob.
    for (qsizetype i = 0; i < v.bytes.size(); i += fb::kSegmento) {
        const unsigned n = unsigned(std::min<qsizetype>(fb::kSegmento, v.bytes.size() - i));
        blob->putSegment(&st, n, v.bytes.constData() + i);
    }
    // Reached only when every piece was accepted; if one throws, the owner releases the blob
    // instead.
    blob.Encerra([&](Firebird::IBlob* b) { b->close(&st); });
}

ISC_TIMESTAMP ParaTimestamp(const QDateTime& d)
{
    const QDate dt = d.date();
    const QTime t = d.time();
    ISC_TIMESTAMP ts;
    ts.timestamp_date = fb::Util()->encodeDate(unsigned(dt.year()), unsigned(dt.month()), unsigned(dt.day()));
    // The engine counts time in ten-thousandths of a second, so 250 ms is passed as 2500.
    ts.timestamp_time =
        fb::Util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec()) * 10);
    return ts;
}

// Whether every value already has the parameter's declared type: the statement's own
// description then serves as the message, with no new description built per execution
// and nothing for the engine to convert (a lookup's key, a text no longer than its column).
bool ServeDeclarada(Firebird::IMessageMetadata* declarada, const std::vector<const Valor*>& valores)
{
    fb::Status st;
    for (unsigned i = 0; i < valores.size(); ++i) {
        const Valor& v = *valores[i];
        const unsigned tipo = declarada->getType(&st, i);
        switch (v.tipo) {
        case Valor::Tipo::Nulo:
            if (tipo == SQL_BLOB)
                return false;
            break;
        case Valor::Tipo::Texto:
            // Preenche does not check lengths, so a text longer than its slot must be refused
            // here: 12 bytes for a declared 10 sends the whole message to Tipos, which makes room
            // for 12.
            if (tipo != SQL_VARYING || declarada->getCharSet(&st, i) != kWin1252
                || declarada->getLength(&st, i) < unsigned(v.bytes.size()))
                return false;
            break;
        case Valor::Tipo::Double:
            if (tipo != SQL_DOUBLE)
                return false;
            break;
        case Valor::Tipo::Inteiro:
            // The integer is copied raw; under a declared scale of -2 a 5 would be read as 0.05.
            if (tipo != SQL_INT64 || declarada->getScale(&st, i) != 0)
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

MensagemEntrada::MensagemEntrada(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                 const fb::Dono<Firebird::IMessageMetadata>& declarada,
                                 const std::vector<const Valor*>& valores)
{
    // A statement without parameters keeps an empty buffer and no description.
    if (valores.empty())
        return;
    if (ServeDeclarada(declarada.get(), valores))
        meta_ = declarada.Compartilha();
    else
        Tipos(declarada.get(), valores);
    fb::Status st;
    buffer_.fill('\0', meta_->getMessageLength(&st));
    for (unsigned i = 0; i < valores.size(); ++i)
        Preenche(att, tra, i, *valores[i]);
}

void MensagemEntrada::Tipos(Firebird::IMessageMetadata* declarada, const std::vector<const Valor*>& valores)
{
    fb::Status st;
    const fb::Dono<Firebird::IMetadataBuilder> b(declarada->getBuilder(&st));
    for (unsigned i = 0; i < valores.size(); ++i) {
        const Valor& v = *valores[i];
        const bool blob = declarada->getType(&st, i) == SQL_BLOB;
        if (v.tipo == Valor::Tipo::Nulo || (blob && EhTexto(v.tipo)))
            continue; // the declared type stays
        b->setScale(&st, i, 0);
        if (EhTexto(v.tipo)) {
            b->setType(&st, i, SQL_VARYING);
            // An empty text is described with one byte, though Preenche still writes its true
            // length of 0.
            b->setLength(&st, i, unsigned(std::max<qsizetype>(1, v.bytes.size())));
            b->setCharSet(&st, i, v.tipo == Valor::Tipo::BlobBinario ? kOctets : kWin1252);
        } else if (v.tipo == Valor::Tipo::Data || v.tipo == Valor::Tipo::DataHora) {
            b->setType(&st, i, SQL_TIMESTAMP);
            b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
        } else if (v.tipo == Valor::Tipo::Double) {
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
        } else {
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(qint64));
        }
    }
    meta_ = fb::Dono<Firebird::IMessageMetadata>(b->getMetadata(&st));
}

void MensagemEntrada::Preenche(Firebird::IAttachment* att, Firebird::ITransaction* tra, unsigned i, const Valor& v)
{
    fb::Status st;
    char* base = buffer_.data();
    char* p = base + meta_->getOffset(&st, i);
    // The indicator is -1 for null and 0 for a value; a null's own bytes stay zero from the fill.
    const short nulo = v.tipo == Valor::Tipo::Nulo ? -1 : 0;
    std::memcpy(base + meta_->getNullOffset(&st, i), &nulo, sizeof nulo);
    if (nulo)
        return;
    // Chosen by the message's type, not the value's: the same text becomes a blob in a blob column
    // and a VARYING elsewhere.
    switch (meta_->getType(&st, i)) {
    case SQL_BLOB:
        EscreveBlob(att, tra, v, meta_->getCharSet(&st, i), reinterpret_cast<ISC_QUAD*>(p));
        return;
    case SQL_VARYING: {
        const quint16 n = quint16(v.bytes.size());
        // A VARYING is a two-byte length followed by the bytes, with no terminator.
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + 2, v.bytes.constData(), n);
        return;
    }
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = ParaTimestamp(v.dataHora);
        std::memcpy(p, &ts, sizeof ts);
        return;
    }
    case SQL_DOUBLE:
        std::memcpy(p, &v.real, sizeof v.real);
        return;
    // Only SQL_INT64 gets here, since both ways of settling the description leave no other type
    // for the remaining values.
    default:
        std::memcpy(p, &v.inteiro, sizeof v.inteiro);
    }
}

} // namespace sql
