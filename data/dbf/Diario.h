#pragma once
// The one point every write of the layer passes: an append after it is in place ("I"), an
// edit and a delete with the record as it was before ("A", "E"). The undo journal of a
// transaction plugs in here; the base records nothing.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace dbf {

class Diario {
public:
    virtual ~Diario() = default;
    virtual void Registra(const QString& tabela, char operacao, quint32 registro, const QByteArray& imagem)
    {
        Q_UNUSED(tabela);
        Q_UNUSED(operacao);
        Q_UNUSED(registro);
        Q_UNUSED(imagem);
    }
};

// An index the table keeps up to date on every append and key change.
class IndiceMantido {
public:
    virtual ~IndiceMantido() = default;
    // The key of a whole record (deleted flag at byte 0); raises before anything is written.
    virtual QByteArray Chave(const QByteArray& registro) const = 0;
    virtual void Insere(const QByteArray& chave, quint32 registro) = 0;
    virtual void Remove(const QByteArray& chave, quint32 registro) = 0;
};

} // namespace dbf
