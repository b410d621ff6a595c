/*
 * Turns a bound value into text for logs and error detail, picking the member that its type tag
 * names; a secret value is masked before the type is even looked at.
 */
#include "data/firebird/Valor.h"

namespace sql {

QString Valor::ParaLog() const
{
    if (secreto)
        return QStringLiteral("***");
    switch (tipo) {
    case Tipo::NaoDefinido:
        return QStringLiteral("(sem valor)");
    case Tipo::Nulo:
        return QStringLiteral("null");
    case Tipo::Texto:
    case Tipo::BlobTexto:
        return u'\'' + texto + u'\'';
    case Tipo::Data:
        return dataHora.date().toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::DataHora:
        return dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case Tipo::Double:
        // Fifteen significant digits print 0.1 as 0.1, without its binary tail.
        return QString::number(real, 'g', 15);
    case Tipo::Inteiro:
        return QString::number(inteiro);
    case Tipo::BlobBinario:
        return QStringLiteral("(%1 bytes)").arg(bytes.size());
    }
    return {};
}

} // namespace sql
