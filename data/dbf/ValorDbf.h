#pragma once
// Column values to and from their bytes in a record, as dBase and Clipper write them:
// text in code page 1252 padded with blanks, numbers right-aligned with a point and the
// column's decimals, dates as yyyymmdd. A null value is the blank column.
#include <QtCore/QByteArray>
#include <QtCore/QVariant>

#include "data/dbf/EstruturaDbf.h"

namespace dbf {

// C: QString without the trailing blanks; N/F: double, or null when blank; D: QDate, null
// when blank; L: bool; M: the block number as qint64, or null when the column is blank.
QVariant DecodificaValor(const CampoDbf& campo, const QByteArray& bytes);

// Exactly campo.tamanho bytes. A number that does not fit and a text that 1252 lacks
// raise ErroTabela naming `tabela` and the column; a text longer than the column is cut,
// as Clipper's REPLACE cuts it.
QByteArray CodificaValor(const CampoDbf& campo, const QVariant& valor, const QString& tabela);

} // namespace dbf
