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

// The description a statement's last message had and the values' types and lengths it was
// made for: the next execution whose values have the same types and lengths takes it again
// instead of building it anew.
class DescricaoGuardada {
private:
    friend class MensagemEntrada;
    std::vector<quint64> forma_;
    fb::Dono<Firebird::IMessageMetadata> meta_;
};

class MensagemEntrada {
public:
    // guardada, when given, is the statement's: its description is reused when it fits the
    // values and replaced when it does not.
    MensagemEntrada(Firebird::IAttachment* att, Firebird::ITransaction* tra,
        const fb::Dono<Firebird::IMessageMetadata>& declarada, const std::vector<const Valor*>& valores,
        DescricaoGuardada* guardada = nullptr);

    // Lent for the execution's call.
    Firebird::IMessageMetadata* metadados() const { return meta_.get(); }
    void* dados() { return meta_ ? buffer_.data() : nullptr; }

private:
    void Descreve(const fb::Dono<Firebird::IMessageMetadata>& declarada, const std::vector<const Valor*>& valores);
    void Tipos(Firebird::IMessageMetadata* declarada, const std::vector<const Valor*>& valores);
    void Preenche(Firebird::IAttachment* att, Firebird::ITransaction* tra, unsigned i, const Valor& v);

    fb::Dono<Firebird::IMessageMetadata> meta_;
    QByteArray buffer_;
};

} // namespace sql
