#pragma once
// Rounding, truncation, formatting and parsing of amounts, the Brazilian way (decimal
// comma, "." between thousands) and independent of the process locale. Amounts stay
// double; every rounding decision is taken on the double's exact decimal expansion, so
// 2,125 (exact in binary) rounds to 2,13 and 2,675 (stored just below) to 2,67.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <stdexcept>

// A text that is not a number, or a number that does not fit where it must go.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Half away from zero at the n-th decimal.
double ArredondaDecimais(int n, double valor);
// The value written with 15 significant digits (never in exponent form), every digit
// after the n-th decimal dropped: 3 × 1,1 cut to 2 decimals is 3,3, not 3,29.
double TruncaDecimais(int n, double valor);
// Up to n decimals: unchanged when the 15-digit text has no more decimals, else the
// next n-decimal step away from zero (3,3331 → 3,334).
double ArredondaAcimaDecimais(int n, double valor);
// The amount in whole cents, rounded half away from zero (0,29 is 29).
qint64 EmCentavos(double valor);
// The value times 10^casas as a whole number, rounded half away from zero on the value's
// decimal expansion (2,99 with 3 places is 2990, never 2989). Raises ErroConversao for a
// value that is not a number or does not fit.
qint64 EmInteiroEscalado(double valor, int casas);
// A printer's digit string whose last casas digits are decimals ("000001234" with 2 is
// 12,34). Blanks around it are ignored; anything but 1 to 18 digits is refused.
bool TentaLeDecimaisImplicitos(const QString& digitos, int casas, double& valor);
double LeDecimaisImplicitos(const QString& digitos, int casas); // raises ErroConversao

// Fixed decimals, rounded half away from zero, decimal comma, no thousands separator;
// a value that rounds to zero carries no sign.
QString FormataNumeroBr(double valor, int decimais);
// The 15-significant-digit text with decimal comma and no trailing zeros ("3,3", "10").
QString TextoGeralBr(double valor);
// A numeric mask of "0", "#", "," (thousands) and "." (decimals), as "########0.00"
// or "#,##0.000"; the result uses "." for thousands and "," for decimals.
QString FormataMascaraBr(const QString& mascara, double valor);
// Money as the screens show it where no rule fixes the mask: thousands dots and two
// decimals, "161.126,83", so every screen reads an amount the same way.
QString FormataDinheiroTela(double valor);

// Brazilian number text: optional sign, digits, "," and an optional exponent.
// Raises ErroConversao for anything else (an empty text included).
double LeNumeroBr(const QString& texto);
bool TentaLeNumeroBr(const QString& texto, double& valor);
