#include "devices/kit/ItemRegistrado.h"

namespace {

// The total's digits as one whole number (the drivers' texts differ in separators and
// padding, never in decimals, between the stored total and the one read now).
std::optional<qint64> Numero(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto.trimmed()) {
        if (c.isDigit())
            digitos += c;
        else if (c != u'.' && c != u',')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

bool ItemRegistrado(const std::optional<QString>& guardado, const LeituraGT& atual)
{
    if (!guardado || !atual.lida)
        return false;
    const std::optional<qint64> antes = Numero(*guardado);
    const std::optional<qint64> agora = Numero(atual.texto);
    return antes && agora && *agora > *antes;
}
