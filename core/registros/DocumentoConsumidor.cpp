/*
 * Turns the text typed for a consumer's document into either its masked form or a refusal message,
 * never both; an empty text gives neither. The separators go first, and the length of what remains
 * picks the check.
 */
#include "core/registros/DocumentoConsumidor.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"

namespace {

// Compared with ASCII 0 to 9, so digits of other scripts fail too.
bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

TDocumentoConsumidor ConfereDocumentoConsumidor(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    QString limpo = texto;
    limpo.remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char('.'));
    limpo = limpo.trimmed();
    const auto valido = [&](const char* tipo) {
        return SoDigitos(limpo) && Funcoes()->ValidaCpfCnpj(limpo, QLatin1String(tipo));
    };
    if (limpo.size() == 11) {
        if (!valido("F"))
            return {{}, QStringLiteral("CPF inválido!")};
        // 12345678901 comes back as 123.456.789-01.
        return {QStringLiteral("%1.%2.%3-%4").arg(limpo.mid(0, 3), limpo.mid(3, 3), limpo.mid(6, 3), limpo.mid(9, 2)),
                {}};
    }
    if (limpo.size() == 14) {
        if (!valido("J"))
            return {{}, QStringLiteral("CNPJ inválido!")};
        return {QStringLiteral("%1.%2.%3/%4-%5")
                    .arg(limpo.mid(0, 2), limpo.mid(2, 3), limpo.mid(5, 3), limpo.mid(8, 4), limpo.mid(12, 2)),
                {}};
    }
    // A text of only separators or blanks ends here with length 0, refused rather than taken as
    // none.
    return {{}, QStringLiteral("Documento inválido!")};
}
