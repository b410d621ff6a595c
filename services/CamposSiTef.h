#pragma once
// The SiTef dialogue's texts and fields, apart from the library: the reasons behind its
// result codes, the restrictions and amount sent, the result fields a reply carries into
// the TEF reply, and the exchange buffer read and written within its bounds.
#include <QtCore/QString>

class TTef;

namespace sitef {

// What IniciaFuncaoSiTefInterativo is asked to leave out: cheque means or card means.
QString Restricoes(bool cheque);
// Whole cents, rounded ("1234" for 12,34; "29" for 0,29).
QString TextoValor(double valor);

// The reason shown for a configuration result other than 0 (empty for unknown codes).
QString MotivoConfiguracao(int resultado);
// The reason shown for a start result other than 10000.
QString MotivoInicio(int resultado);

// Network names of field types 131 (institution) and 132 (card brand); text that is not
// a number counts as 0, unknown codes are empty.
QString NomeInstituicao(const QString& codigo);
QString NomeBandeira(const QString& codigo);

// Keeps what a field of that type carries in the reply fields; other types change nothing.
void ArmazenaCampo(TTef& tef, int tipoCampo, const QString& buffer);

// The library's text: up to its first NUL, at most 20000 bytes, code page 1252.
QString LeBuffer(const char* buffer);
// The operator's answer into the buffer (which holds kTamanhoBufferSiTef bytes): cut to
// `maximo` characters when above 0 and to 20000 bytes, then NUL.
void EscreveBuffer(char* buffer, const QString& resposta, int maximo);

} // namespace sitef
