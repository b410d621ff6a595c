/*
 * Rounds, cuts, formats and reads amounts by working on decimal text instead of binary arithmetic.
 * Rounding starts from the exact expansion (Arredondado), while truncation, rounding up and the
 * general text start from 15 significant digits (Texto15), which hide binary noise. The inner
 * texts use "." and at most a leading "-"; the comma enters only on the way out. Infinities and
 * NaN have no digits to work on, so the public functions deal with them before calling those
 * helpers.
 */
#include "core/config/FuncoesNumeros.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// The double's decimal expansion with at least casasMin decimals. A double m·2^e has
// at most -e binary fractional digits, and each needs one decimal digit, so printing
// that many decimals is exact: no rounding has happened before we decide.
std::string ExpansaoExata(double valor, int casasMin)
{
    int expoente = 0;
    std::frexp(valor, &expoente);
    // frexp gives a fraction below 1 with 53 significant bits, so 53 - expoente bounds the binary
    // decimals: 2.125 has exponent 2 and gets 51 places.
    const int casas = std::max(casasMin, 53 - expoente);
    // 330 leaves room for the 309 integer digits of the largest double, the sign and the point.
    std::string s(static_cast<size_t>(casas) + 330, '\0');
    const auto r = std::to_chars(s.data(), s.data() + s.size(), valor, std::chars_format::fixed, casas);
    s.resize(static_cast<size_t>(r.ptr - s.data()));
    return s;
}

// Adds one unit of the last digit to the magnitude of "[-]ddd[.ddd]".
void IncrementaMagnitude(std::string& s)
{
    // Carries from right to left, skipping the point: 9.99 becomes 10.00, and -9.9 becomes -10.0
    // because the new 1 goes in after the sign.
    const size_t inicio = (!s.empty() && s[0] == '-') ? 1 : 0;
    for (size_t i = s.size(); i-- > inicio;) {
        if (s[i] == '.')
            continue;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s.insert(inicio, 1, '1');
}

// Drops the sign when only zeros follow it, so -0.004 at two decimals gives 0.00 and not -0.00.
void TiraSinalDeZero(std::string& s)
{
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
}

// "[-]ddd.dd" with exactly n decimals (none and no point for n = 0), half away from zero.
std::string Arredondado(double valor, int n)
{
    n = std::max(n, 0);
    // One decimal beyond n guarantees that the point and the deciding digit exist.
    std::string s = ExpansaoExata(valor, n + 1);
    const size_t ponto = s.find('.');
    // The expansion is exact, so this one digit settles the rounding: 0.125 at two decimals sees 5
    // and gives 0.13, while 1.005, stored as 1.00499..., sees 4 and gives 1.00.
    const char seguinte = s[ponto + static_cast<size_t>(n) + 1];
    s.resize(n > 0 ? ponto + static_cast<size_t>(n) + 1 : ponto);
    if (seguinte >= '5')
        IncrementaMagnitude(s);
    TiraSinalDeZero(s);
    return s;
}

// The value with 15 significant digits in fixed form, no trailing zeros, "." as point.
std::string Texto15(double valor)
{
    char buf[64];
    // One digit before the point and 14 after make 15; 0.1 + 0.2 comes out as 0.3 here.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    std::string_view sv(buf, static_cast<size_t>(r.ptr - buf));
    const bool negativo = sv.front() == '-';
    if (negativo)
        sv.remove_prefix(1);
    const size_t e = sv.find('e');
    std::string digitos = std::string(sv.substr(0, 1)) + std::string(sv.substr(2, e - 2));
    std::string_view textoExpoente = sv.substr(e + 1);
    // from_chars does not accept a leading plus sign.
    if (textoExpoente.front() == '+')
        textoExpoente.remove_prefix(1);
    int x = 0;
    std::from_chars(textoExpoente.data(), textoExpoente.data() + textoExpoente.size(), x);

    std::string inteira, fracao;
    // The exponent places the point: 1234.5 has x = 3, so four digits go to the integer part; 1e20
    // needs 21, and zeros are added for the missing six.
    if (x >= 0) {
        const size_t tamanhoInteira = static_cast<size_t>(x) + 1;
        if (digitos.size() < tamanhoInteira)
            digitos.append(tamanhoInteira - digitos.size(), '0');
        inteira = digitos.substr(0, tamanhoInteira);
        fracao = digitos.substr(tamanhoInteira);
    } else {
        inteira = "0";
        // For 0.05 x is -2, so one zero goes before the digits.
        fracao = std::string(static_cast<size_t>(-x - 1), '0') + digitos;
    }
    while (!fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    std::string s = (negativo ? "-" : "") + inteira + (fracao.empty() ? "" : "." + fracao);
    TiraSinalDeZero(s);
    return s;
}

// Reads the whole text or raises; from_chars ignores the locale, so the point is the decimal mark
// on every machine.
double ParaDouble(const std::string& s)
{
    double valor = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), valor);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw ErroConversao("'" + s + "' não é um valor numérico válido");
    return valor;
}

QString ComVirgula(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return QString::fromStdString(s);
}

// Number of decimals after the point of "[-]ddd[.ddd]".
size_t CasasDecimais(const std::string& s)
{
    const size_t ponto = s.find('.');
    return ponto == std::string::npos ? 0 : s.size() - ponto - 1;
}

// Keeps at most n decimals of "[-]ddd[.ddd]" (no point left for n = 0).
void CortaCasas(std::string& s, int n)
{
    const size_t ponto = s.find('.');
    if (ponto == std::string::npos)
        return;
    const size_t fim = n > 0 ? ponto + 1 + static_cast<size_t>(n) : ponto;
    if (fim < s.size())
        s.resize(fim);
}

} // namespace

double ArredondaDecimais(int n, double valor)
{
    if (!std::isfinite(valor))
        return valor;
    // Reading the text back gives the double nearest to the rounded decimal.
    return ParaDouble(Arredondado(valor, n));
}

double TruncaDecimais(int n, double valor)
{
    if (!std::isfinite(valor))
        return valor;
    std::string s = Texto15(valor);
    if (CasasDecimais(s) == 0)
        return valor;
    CortaCasas(s, std::max(n, 0));
    TiraSinalDeZero(s);
    return ParaDouble(s);
}

double ArredondaAcimaDecimais(int n, double valor)
{
    n = std::max(n, 0);
    if (!std::isfinite(valor))
        return valor;
    std::string s = Texto15(valor);
    // Texto15 has no trailing zeros, so more than n decimals means something nonzero will be cut,
    // and one step must be added. The step grows the magnitude: -1.21 at one decimal gives -1.3.
    if (CasasDecimais(s) <= static_cast<size_t>(n))
        return valor;
    CortaCasas(s, n);
    IncrementaMagnitude(s);
    return ParaDouble(s);
}

qint64 EmInteiroEscalado(double valor, int casas)
{
    if (!std::isfinite(valor))
        throw ErroConversao("valor não numérico");
    // The product in double is within 2^-13 of the exact one below 2^40: when its fraction
    // is farther than that from a half, both round the same way, without the exact text.
    static constexpr double kPotencias[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (casas >= 0 && casas < int(std::size(kPotencias))) {
        // Works on the magnitude and restores the sign at the end, so halves go away from zero on
        // both sides.
        const double escalado = std::fabs(valor * kPotencias[casas]);
        if (escalado < 0x1p40) {
            const double inteiro = std::floor(escalado);
            const double fracao = escalado - inteiro;
            // 0.29 × 100 gives 28.999999999999996, far from a half, and returns 29 here. 1.005 ×
            // 100 falls too close to 100.5 and goes on to the exact text, which gives 100.
            if (std::fabs(fracao - 0.5) > 0x1p-12) {
                const qint64 magnitude = qint64(inteiro) + (fracao > 0.5 ? 1 : 0);
                return valor < 0 ? -magnitude : magnitude;
            }
        }
    }
    std::string s = Arredondado(valor, casas);
    // Without its point the rounded text is already the scaled number: 0.125 with 2 places is
    // "0.13", then "013", then 13.
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    qint64 inteiro = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), inteiro);
    if (r.ec != std::errc())
        throw ErroConversao("'" + s + "' não cabe num inteiro");
    return inteiro;
}

qint64 EmCentavos(double valor)
{
    return EmInteiroEscalado(valor, 2);
}

// Leaves valor alone when it refuses the text.
bool TentaLeDecimaisImplicitos(const QString& digitos, int casas, double& valor)
{
    const QString t = digitos.trimmed();
    if (t.isEmpty() || t.size() > 18 || casas < 0)
        return false;
    std::string s;
    for (const QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        s += static_cast<char>(c.unicode());
    }
    // Pads so that a digit remains before the point: "5" with 2 places becomes "005", then 0.05.
    if (s.size() <= static_cast<size_t>(casas))
        s.insert(0, static_cast<size_t>(casas) + 1 - s.size(), '0');
    if (casas > 0)
        s.insert(s.size() - static_cast<size_t>(casas), 1, '.');
    valor = ParaDouble(s);
    return true;
}

double LeDecimaisImplicitos(const QString& digitos, int casas)
{
    double valor = 0;
    if (!TentaLeDecimaisImplicitos(digitos, casas, valor))
        throw ErroConversao(
            ("'" + digitos + "' não é um número de " + QString::number(casas) + " casas implícitas").toStdString());
    return valor;
}

QString FormataNumeroBr(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return std::isnan(valor) ? QStringLiteral("NAN") : valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return ComVirgula(Arredondado(valor, decimais));
}

QString TextoGeralBr(double valor)
{
    if (!std::isfinite(valor))
        return FormataNumeroBr(valor, 0);
    return ComVirgula(Texto15(valor));
}

QString FormataMascaraBr(const QString& mascara, double valor)
{
    if (!std::isfinite(valor))
        return FormataNumeroBr(valor, 0);
    const qsizetype ponto = mascara.indexOf(QLatin1Char('.'));
    const QString mascaraInteira = ponto < 0 ? mascara : mascara.left(ponto);
    const QString mascaraDecimal = ponto < 0 ? QString() : mascara.mid(ponto + 1);
    // Each 0 in the mask is a digit that must appear; a # after the point only allows one more
    // decimal, so both together set where to round.
    const auto minInteiros = static_cast<size_t>(mascaraInteira.count(QLatin1Char('0')));
    const auto minDecimais = static_cast<size_t>(mascaraDecimal.count(QLatin1Char('0')));
    const auto maxDecimais = static_cast<int>(minDecimais) + static_cast<int>(mascaraDecimal.count(QLatin1Char('#')));

    std::string s = Arredondado(valor, maxDecimais);
    const bool negativo = s[0] == '-';
    if (negativo)
        s.erase(0, 1);
    const size_t p = s.find('.');
    std::string inteira = s.substr(0, p);
    std::string fracao = p == std::string::npos ? std::string() : s.substr(p + 1);

    // Drops even a lone 0, then refills up to the mask's minimum.
    inteira.erase(0, inteira.find_first_not_of('0'));
    if (inteira.size() < minInteiros)
        inteira.insert(0, minInteiros - inteira.size(), '0');
    while (fracao.size() > minDecimais && fracao.back() == '0')
        fracao.pop_back();
    if (mascaraInteira.contains(QLatin1Char(',')))
        for (size_t i = inteira.size(); i > 3; i -= 3)
            inteira.insert(i - 3, 1, '.');
    return QString::fromStdString((negativo ? "-" : "") + inteira + (fracao.empty() ? "" : "," + fracao));
}

bool TentaLeNumeroBr(const QString& texto, double& valor)
{
    const QString t = texto.trimmed();
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    int digitos = 0;
    int digitosExpoente = 0;
    bool virgula = false, expoente = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign is accepted only at the start or right after the exponent letter.
        const bool inicioDeParte =
            i == 0 || (expoente && (t[i - 1] == QLatin1Char('e') || t[i - 1] == QLatin1Char('E')));
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128) {
            (expoente ? digitosExpoente : digitos) += 1;
            s += static_cast<char>(c.unicode());
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && inicioDeParte) {
            // A plus is accepted but not copied, since from_chars would reject it.
            if (c == QLatin1Char('-'))
                s += '-';
        } else if (c == QLatin1Char(',') && !virgula && !expoente) {
            virgula = true;
            s += '.';
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !expoente && digitos > 0) {
            expoente = true;
            s += 'e';
        } else {
            // A point ends up here too, so "1.234,56" is refused: thousands separators are not
            // read.
            return false;
        }
    }
    // Refuses a lone sign or comma, and an exponent without digits such as "2e".
    if (digitos == 0 || (expoente && digitosExpoente == 0))
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), valor);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

double LeNumeroBr(const QString& texto)
{
    double valor = 0;
    if (!TentaLeNumeroBr(texto, valor))
        throw ErroConversao(("'" + texto + "' não é um valor numérico válido").toStdString());
    return valor;
}

QString FormataDinheiroTela(double valor)
{
    return FormataMascaraBr(QStringLiteral("#,##0.00"), valor);
}
