#pragma once
// The one point every write of the layer passes, told before the write it covers and again
// once the write is in place (its index keys included): an append ("I", the record as it
// will be), an edit ("A", the record before and after) and a delete ("E", the record as it
// was). A journal that must survive the process keeps what it is told before the first byte
// changes, so a write cut short is always covered; the base records nothing.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace dbf {

class Diario {
public:
    virtual ~Diario() = default;
    // Raising here stops the write before anything of it is on disk.
    virtual void Antes(const QString& tabela, char operacao, quint32 registro, const QByteArray& antes,
                       const QByteArray& depois)
    {
        Q_UNUSED(tabela);
        Q_UNUSED(operacao);
        Q_UNUSED(registro);
        Q_UNUSED(antes);
        Q_UNUSED(depois);
    }
    virtual void Depois(const QString& tabela, char operacao, quint32 registro)
    {
        Q_UNUSED(tabela);
        Q_UNUSED(operacao);
        Q_UNUSED(registro);
    }
};

// An index the table keeps up to date on every append and key change.
class IndiceMantido {
public:
    virtual ~IndiceMantido() = default;
    // The key of a whole record (deleted flag at byte 0); raises before anything is written.
    virtual QByteArray Chave(const QByteArray& registro) const = 0;
    virtual void Insere(const QByteArray& chave, quint32 registro) = 0;
    // Nothing when the entry is not there.
    virtual void Remove(const QByteArray& chave, quint32 registro) = 0;
    // Inserts the entry only when it is missing, so a write repeated after a crash leaves
    // one entry per record.
    virtual void Garante(const QByteArray& chave, quint32 registro) = 0;
};

} // namespace dbf
