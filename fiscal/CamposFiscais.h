#pragma once
// The field notations of the fiscal files, as pure functions: each turns a value into the
// text its notation writes. They never pad or cut a value into a wrong width silently
// where the notation says "written whole": the writer (ArquivoFiscal.h) then refuses the
// line, naming the field. Numbers go through our Brazilian routines, never the locale.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace fiscal {

// Electronic-file notations.
// The shop's CGC with everything but its digits removed ("/" and "-" would make it 16
// characters), padded on the left with "0" to 14.
QString Cnpj(const QString& cgc);
// Cut to n and padded on the right with blanks (the text as given).
QString X(const QString& texto, int n);
// Trimmed first, then as X.
QString XAparado(const QString& texto, int n);
// Trimmed and padded on the left with "0" to n; a longer text is kept whole.
QString Z(const QString& texto, int n);
// An integer's digits padded on the left with "0" to n (a longer number is kept whole).
QString N(qint64 numero, int n);
// The absolute value rounded to an integer, padded on the left with "0" and cut to its
// last n characters (0 is n zeros).
QString V(double valor, int n);

// Register-file notations.
// 9(n): the digits of the text only (a minus sign dropped too), padded on the left with
// "0" to n; a longer digit string is kept whole.
QString Digitos(const QString& texto, int n);
QString Digitos(qint64 numero, int n);
// 9(n,d): the value with exactly d decimals (rounded half away from zero), its digits
// only, padded on the left with "0" to n; the decimals are implied and the sign dropped.
QString Valor(double valor, int n, int decimais);
// "YYYYMMDD"; the empty date is the zero date of the stored files, "18991230".
QString Data(const QDate& data);
// The digits of a time text: empty is "000000", "hh:mm" gets "00" seconds; any other
// count of digits is kept as it is, for the writer to refuse.
QString Hora(const QString& hora);

} // namespace fiscal
