#pragma once
// The scenario both TrnCentre stand-in libraries follow: the JSON file named by
// VORPANE_TRNCENTRE_CENARIO, or else TrnCentre.json beside the library, read again at
// every call, and the log of calls it names.
#include <QtCore/QJsonObject>

namespace trncentre {

QJsonObject LeCenario();
// Appends one JSON line to the scenario's "registro" file.
void Registra(const QJsonObject& cenario, const QJsonObject& linha);
// How many lines of the log already hold this value under the key (the call index).
int ContaRegistros(const QJsonObject& cenario, const QString& chave, const QString& valor);

} // namespace trncentre
