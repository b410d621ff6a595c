#pragma once
// Voucher texts of the closing and the settlement are lists of 47-column lines.
#include <QtCore/QString>

namespace Linhas47 {

constexpr int kColunas = 47;

QString Branca();
// Cut to 47 and padded with blanks.
QString Texto(const QString& texto);
QString Centro(const QString& texto);
// Right-aligned in the given width (the rightmost characters kept).
QString Direita(const QString& texto, int largura);

} // namespace Linhas47
