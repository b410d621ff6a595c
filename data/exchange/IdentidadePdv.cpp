/*
 * Validates the till number and derives from it, and from the printer's number, the short codes
 * used in the table files.
 */
#include "data/exchange/IdentidadePdv.h"

namespace {

constexpr int MaiorPdv = 21;

} // namespace

std::optional<int> NumeroPdvValido(const QString& pdv)
{
    // Digits only: a sign, a blank or a letter would otherwise be read as some other till.
    if (pdv.isEmpty() || pdv.size() > 9)
        return std::nullopt;
    for (QChar c : pdv) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Nine digits at most, so the conversion can't overflow an int.
    const int numero = pdv.toInt();
    if (numero > MaiorPdv)
        return std::nullopt;
    return numero;
}

QString MensagemPdvInvalido(const QString& pdv)
{
    return QStringLiteral("- Número do PDV inválido: '") + pdv + QStringLiteral("'\r")
           + QStringLiteral("- Verifique na configuração do ECF o número do PDV informado\r")
           + QStringLiteral("- Este número não poderá ser maior que 21\r");
}

QChar LetraPdv(int pdv)
{
    return QChar(pdv + 68);
}

QString CodigoDocumentoPdv(int pdv, const QString& coo)
{
    // Position 1 is the second character: PDV 1 with COO "001234" gives "E01234".
    return LetraPdv(pdv) + coo.mid(1, 5);
}

QString MaquinaDbf(const QString& numeroEcf)
{
    const QString numero = numeroEcf.trimmed();
    // Padding comes before cutting: "7" becomes "007".
    return numero.isEmpty() ? numero : numero.rightJustified(3, u'0').right(3);
}
