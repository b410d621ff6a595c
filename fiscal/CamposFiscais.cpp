/*
 * Turns numbers, dates and texts into the fixed-width fields of the fiscal files. The private
 * helpers do the two basic steps, keeping digits and padding with zeros, and the notations combine
 * them. X, XAparado and V cut to the width; the others that take one return a longer value whole,
 * so the excess stays visible to whoever checks the line.
 */
#include "fiscal/CamposFiscais.h"

#include "core/config/FuncoesNumeros.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace fiscal {

namespace {

QString SoDigitos(const QString& texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    // Compares with the ASCII range because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

QString ZerosAEsquerda(const QString& texto, int n)
{
    return texto.size() >= n ? texto : QString(n - texto.size(), QLatin1Char('0')) + texto;
}

} // namespace

QString Cnpj(const QString& cgc)
{
    return ZerosAEsquerda(SoDigitos(cgc), 14);
}

QString X(const QString& texto, int n)
{
    return texto.left(n).leftJustified(n, QLatin1Char(' '));
}

QString XAparado(const QString& texto, int n)
{
    return X(texto.trimmed(), n);
}

QString Z(const QString& texto, int n)
{
    return ZerosAEsquerda(texto.trimmed(), n);
}

QString N(qint64 numero, int n)
{
    // Built in place: every amount of a large file comes through here.
    char digitos[24];
    // to_chars cannot run out of room: the longest qint64 takes 20 characters, sign included.
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, numero).ptr;
    const qsizetype tamanho = fim - digitos;
    if (tamanho >= n)
        return QString::fromLatin1(digitos, tamanho);
    QString texto(n, QLatin1Char('0'));
    QChar* destino = texto.data() + (n - tamanho);
    for (qsizetype i = 0; i < tamanho; ++i)
        destino[i] = QLatin1Char(digitos[i]);
    return texto;
}

QString V(double valor, int n)
{
    // The cut keeps the low digits: 1234567 with n = 5 gives "34567".
    const qint64 inteiro = std::llabs(EmInteiroEscalado(valor, 0));
    return ZerosAEsquerda(inteiro == 0 ? QString() : QString::number(inteiro), n).right(n);
}

QString Digitos(const QString& texto, int n)
{
    return ZerosAEsquerda(SoDigitos(texto), n);
}

QString Digitos(qint64 numero, int n)
{
    return Digitos(QString::number(numero), n);
}

// The limits keep the fast path exact: 1e12 with 6 decimals scales to 1e18, which still fits a
// qint64. The scaled integer lacks the zero before the decimal point, so n must exceed decimais
// for the padding to restore it: 0.05 with 2 decimals is 5, and n = 3 gives "005".
QString Valor(double valor, int n, int decimais)
{
    // The common case without the text form: the same digits, as the scaled integer's.
    if (std::isfinite(valor) && std::fabs(valor) < 1e12 && decimais >= 0 && decimais <= 6 && n > decimais)
        return N(std::llabs(EmInteiroEscalado(valor, decimais)), n);
    return ZerosAEsquerda(SoDigitos(FormataNumeroBr(valor, decimais)), n);
}

QString Data(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("18991230");
}

QString Hora(const QString& hora)
{
    // "14:35" becomes "143500", while "9:05:00" leaves the five digits "90500".
    const QString digitos = SoDigitos(hora);
    if (digitos.isEmpty())
        return QStringLiteral("000000");
    if (digitos.size() == 4)
        return digitos + QStringLiteral("00");
    return digitos;
}

} // namespace fiscal
