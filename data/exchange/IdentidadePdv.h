#pragma once
// The till's number as the table files know it: the letter that marks its documents, the
// document code that keys a coupon's side records and the printer's number in Maquina.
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
// The printer's ECF number in Maquina's 3 characters: its last three digits, as the server
// database's records and the fiscal files read characters 2 to 4 of the 4-digit number
// (ECF 0012 is "012"), so every printer keeps a number of its own; blank when the printer
// tells none.
QString MaquinaDbf(const QString& numeroEcf);
