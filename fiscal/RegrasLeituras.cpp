/*
 * Checks and completes the text typed in the COO, counter and ECF fields, returning the text or
 * message to show instead of touching a widget. Each function depends on its arguments alone.
 */
#include "fiscal/RegrasLeituras.h"

namespace fiscal {

VerificacaoCoo VerificaCoo(const QString& texto, bool inicial)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {texto, inicial ? QStringLiteral("Informe o COO inicial") : QStringLiteral("Informe o COO final")};
    bool ok = false;
    const qint64 valor = t.toLongLong(&ok);
    if (!ok)
        return {texto, QStringLiteral("Valor inválido !")};
    // Going through the number drops extra leading zeros before filling: "12" gives "000012", and
    // a seven-digit value keeps its length.
    return {QString::number(valor).rightJustified(6, QLatin1Char('0')), {}};
}

QString VerificaOrdemCoo(const QString& inicial, const QString& final)
{
    bool okIni = false;
    bool okFim = false;
    const qint64 ini = inicial.trimmed().toLongLong(&okIni);
    const qint64 fim = final.trimmed().toLongLong(&okFim);
    // Compared as numbers, so equal ends pass; a side that does not parse gives no message here,
    // since VerificaCoo reports it.
    return okIni && okFim && fim < ini ? QStringLiteral("COO inicial é maior que COO final") : QString();
}

QString MensagemContadorNegativo(double valor, bool inicial)
{
    if (valor >= 0)
        return {};
    return inicial ? QStringLiteral("Não é permitido valor negativo")
                   : QStringLiteral("Não é permitido valor negativo.");
}

QString CompletaEcf(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? t : t.rightJustified(4, QLatin1Char('0'));
}

int MaquinaDoEcf(const QString& texto)
{
    const QString t = CompletaEcf(texto);
    // "12" is completed to "0012", whose characters 2 to 4 are "012", so machine 12.
    return t.isEmpty() ? 0 : t.mid(1, 3).toInt();
}

} // namespace fiscal
