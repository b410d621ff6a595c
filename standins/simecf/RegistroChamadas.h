#pragma once
// The call log beside the state file, "<state file>.chamadas.jsonl": one JSON object per line
// with "funcao", "argumentos" and "resultado", appended by every call of a maker stand-in, so
// tests can tell what a driver sent and in which order, not only what the printer did.
// Beside it, "<state file>.papel.txt" (code page 1252, CR LF) grows with every printed line,
// a roll to read or follow while the till runs; the state file keeps the same lines.
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

namespace simecf {

void RegistraChamada(const QString& caminhoEstado, const QString& funcao, const QJsonArray& argumentos, int resultado);
QList<QJsonObject> LeChamadas(const QString& caminhoEstado = CaminhoEstado());
void AnexaPapel(const QString& caminhoEstado, const QStringList& linhas);

} // namespace simecf
