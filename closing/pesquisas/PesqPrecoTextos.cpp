/*
 * Translates product codes into display text by plain lookup, without any state.
 */
#include "closing/pesquisas/PesqPrecoTextos.h"

QString TextoSituacaoTributaria(const QString& digito)
{
    static const char16_t* const textos[] = {u"Isento", u"Não Tributário", u"Subst. Tributária", u"Tributado"};
    bool ok = false;
    // Spaces around the digit are accepted. ok matters because toInt gives 0 for unreadable text,
    // which would otherwise show as "Isento".
    const int indice = digito.trimmed().toInt(&ok);
    if (!ok || indice < 0 || indice > 3)
        return {};
    return QString::fromUtf16(textos[indice]);
}

QString TextoIPPT(const QString& tipoProd)
{
    if (tipoProd == u"V")
        return QStringLiteral("P");
    if (tipoProd == u"R")
        return QStringLiteral("T");
    return tipoProd;
}
