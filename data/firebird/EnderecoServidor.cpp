/*
 * Splits a remote database path into host and port by trying the inet URL pattern first and the
 * classic host:path one next. A path neither matches keeps the struct's defaults.
 */
#include "data/firebird/EnderecoServidor.h"

#include <QtCore/QRegularExpression>

namespace sql {
namespace {

void DefinePorta(EnderecoServidor& e, const QString& porta)
{
    bool ok = false;
    const int numero = porta.toInt(&ok);
    if (ok && numero > 0 && numero < 65536)
        e.porta = numero;
}

} // namespace

EnderecoServidor EnderecoDoCaminho(const QString& caminho)
{
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[([^\\]]+)\\]|([^/:]+))(:([^/]+))?/"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A bare host needs two characters or more, so C:\dados is not read as host C.
    static const QRegularExpression classico(
        QStringLiteral("^(\\[([0-9A-Fa-f:.]+)\\]|([A-Za-z0-9._-]{2,}))(/([A-Za-z0-9_-]+))?:"));
    EnderecoServidor e;
    QRegularExpressionMatch m = url.match(caminho);
    if (!m.hasMatch())
        m = classico.match(caminho);
    if (!m.hasMatch())
        return e;
    // Both patterns number their groups alike: 2 bracketed, 3 plain host, 5 port.
    e.host = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    DefinePorta(e, m.captured(5));
    return e;
}

} // namespace sql
