#pragma once
// The bureau's replies as the peer (and the parser's tests) build them: a blank header with
// the fields a case needs, and blocks of their fixed lengths.
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

namespace cdlsim {

// Writes `texto` at the 1-based column of `linha`, growing it with blanks.
void Escreve(QString& linha, int coluna, const QString& texto);

// A 450-character header with its Status at column 430 and the given fields.
QString Cabecalho(std::initializer_list<std::pair<int, const char*>> campos, const char* status = "S");

// A block of the given code and length, blank after its code.
QString Bloco(const char* codigo, int tamanho);

// The guarantee block: flag, reason, amount in cents and authorisation.
QString BlocoGarantia(const char* flag, const char* motivo, const char* valor = "000000012345",
                      const char* autorizacao = "000000000777");

// An accepted reply for a CPF, with a protocol, an SPC count and a guarantee.
QString RespostaAceita();

} // namespace cdlsim
