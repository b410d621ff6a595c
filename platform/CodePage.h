#pragma once
// Code page 1252, the encoding of every file and library string that peers read.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <stdexcept>

namespace plataforma {

// Raised by the strict conversion when a character has no code in 1252.
class ErroCodePage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict: raises ErroCodePage naming the first character that 1252 lacks.
QByteArray ParaCp1252(const QString& texto);
// Lenient, for the log: characters outside 1252 become "?".
QByteArray ParaCp1252Substituindo(const QString& texto);
QString DeCp1252(const QByteArray& bytes);

} // namespace plataforma
