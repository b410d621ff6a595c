/*
 * Reduces a telephone to its digits and lays ten or eleven of them out.
 */
#include "closing/kit/Telefone.h"

#include <QtCore/QRegularExpression>

QString DigitosFone(const QString& fone)
{
    static const QRegularExpression naoDigito(QStringLiteral("\\D"));
    return QString(fone).remove(naoDigito);
}

QString FormataFone(const QString& fone)
{
    const QString d = DigitosFone(fone);
    if (d.size() != 10 && d.size() != 11)
        return fone;
    // Two area digits and the last four are set apart: 10 - 6 leaves 4, 11 - 6 leaves 5.
    const qsizetype prefixo = d.size() - 6;
    return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, prefixo), d.right(4));
}
