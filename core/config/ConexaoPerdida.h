#pragma once
// The sentence that opens every failure of a database connection that was lost (a server gone
// or silent): the operation failed, and the next one attaches again. A message that says
// itself what becomes of the work (a closing the till records by itself once the server is
// back) keeps the cause and drops that advice, so it says one thing.
#include <QtCore/QString>

QString TextoConexaoPerdida();
// Whether a failure's text tells of a lost connection (wherever the sentence stands in it).
bool FalaDeConexaoPerdida(const QString& texto);
// `texto` whose first line is that sentence, with the sentence cut to its first words and the
// rest kept ("Conexão com o banco de dados perdida: Error writing data to the connection.");
// any other text as it is.
QString ConexaoPerdidaSemConselho(const QString& texto);
// `texto` and, when there is one, "Motivo: " and that cause without the advice.
QString ComMotivoSemConselho(const QString& texto, const QString& motivo);
