#pragma once
// The bureau as a shop would meet it, for the cdlsim program and its tests: each request is
// checked by its fixed columns and answered by the mode the bureau runs in.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace cdlsim {

enum class Modo {
    Aceita, // the issuer's data, no restriction, status "S"
    Recusa, // the issuer's data with two SPC records and one CCF cheque, status "N"
    Cala,   // takes the request and never answers
};

// "aceita", "recusa" or "cala".
std::optional<Modo> ModoPorNome(const QString& nome);

// What is wrong with a request line by the columns the bureau checks; empty when it holds.
QStringList FalhasRequisicao(const QString& linha);

// The request with its password (columns 38-45) covered, as it may be recorded.
QString SemSenha(const QString& linha);

// The reply to `requisicao` for the issuer it names (its person kind and document), dated
// `agora`; empty for a bureau that does not answer.
QByteArray RespostaDoModo(Modo modo, const QString& requisicao, const QDateTime& agora);

} // namespace cdlsim
