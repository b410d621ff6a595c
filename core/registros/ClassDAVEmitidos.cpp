/*
 * Returns the serial number's final character when it is a capital A to Z, otherwise one space.
 */
#include "core/registros/ClassDAVEmitidos.h"

QString TDAVEmitidos::GetMFAdicional() const
{
    static const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVXYWZ");
    if (!numSerie_.isEmpty() && letras.contains(numSerie_.back()))
        return QString(numSerie_.back());
    return QStringLiteral(" ");
}
