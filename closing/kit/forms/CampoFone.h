#pragma once
// A telephone box that keeps a landline's ten digits and a mobile's eleven whole. The mask
// follows the digits: "(99) 9999-9999" until an eleventh digit is typed at the end, then
// "(99) 99999-9999"; left with ten digits it goes back to the landline's places. A number
// of any other size given to it is shown as it stands, without a mask.
#include <QtCore/QString>

class QLineEdit;

void ConfiguraFone(QLineEdit* campo);
void DefineFone(QLineEdit* campo, const QString& fone);
// The number in its mask; empty when the box holds no digit; a partial number as typed.
QString LeFone(const QLineEdit* campo);
