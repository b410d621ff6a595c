#pragma once
// The input message of one execution: each value travels in the type it has (text in
// WIN1252, a date as a timestamp, a double, a 64-bit integer) and Firebird converts it to
// the parameter's declared type. Values for blob parameters are written as blobs first.
#include "data/firebird/Dono.h"
#include "data/firebird/Valor.h"

#include <firebird/Interface.h>

#include <QtCore/QByteArray>

#include <vector>

namespace sql {

class MensagemEntrada {
public:
    MensagemEntrada(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                    const fb::Dono<Firebird::IMessageMetadata>& declarada, const std::vector<const Valor*>& valores);

    // Lent for the execution's call.
    Firebird::IMessageMetadata* metadados() const { return meta_.get(); }
    void* dados() { return meta_ ? buffer_.data() : nullptr; }

private:
    void Tipos(Firebird::IMessageMetadata* declarada, const std::vector<const Valor*>& valores);
    void Preenche(Firebird::IAttachment* att, Firebird::ITransaction* tra, unsigned i, const Valor& v);

    fb::Dono<Firebird::IMessageMetadata> meta_;
    QByteArray buffer_;
};

} // namespace sql
