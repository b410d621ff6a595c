#pragma once
// The till's number as the table files know it: the letter that marks its documents and
// the document code that keys a coupon's side records.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <optional>

// The PDV of [LOCALCONFIG] when it is a whole number from 0 to 21; nothing otherwise (the
// letter past 21 would leave the letters the back office expects).
std::optional<int> NumeroPdvValido(const QString& pdv);
// The three-line message shown for a PDV refused above.
QString MensagemPdvInvalido(const QString& pdv);
// PDV 1 gives "E", 21 gives "Y".
QChar LetraPdv(int pdv);
// The letter followed by characters 2 to 6 of the COO.
QString CodigoDocumentoPdv(int pdv, const QString& coo);
