#pragma once
// What a key does to the discount/surcharge field: digits and the comma go in, any other
// printable key marks the value as a percentage, and once marked every key erases from
// the end. Enter is left to the dialog (it moves on).
#include <QtCore/QChar>
#include <QtCore/QString>

// The field's text after the key, the caret being at the end.
QString AplicaTeclaDescAcre(const QString& texto, QChar tecla);
