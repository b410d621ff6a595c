#pragma once
// A server that does not answer an attach. The client library bounds only its wait for the
// server's first reply; the TCP connection before it waits as long as the system retries
// (two minutes on Linux) when the host or a firewall drops it. So the server's port is
// tried first, bounded by the same connection time-out, and both waits end in one message
// that names the server and the time waited.
#include "data/firebird/Conexao.h"

namespace sql {

// Raises the error of a server that did not answer when the host named by a remote path
// lets its port go unanswered for p.tempoConexao seconds. A refused connection or an
// unknown name is left to the attach, whose error names them.
void SondaServidor(const ParametrosConexao& p);

// A failed attach that waited the whole connection time-out for the server's first reply
// (the client library then says only that the connection was rejected) gets the sentence
// before the engine's text.
void ExplicaSemResposta(ErroBanco& erro, const ParametrosConexao& p, qint64 esperadoMs);

// The attach not even tried: the server already left the operator's key without an answer for
// `limite` seconds, its whole response bound.
ErroBanco SemTempoParaReligar(const ParametrosConexao& p, int limite);

// A call on the server at `caminho` cut at its response bound of `limite` seconds: the
// engine then says only that it could not read from the connection, as if the network had
// failed; the sentence that names the server and the time waited goes before it, as the
// next call's attach says it.
void ExplicaLimiteEsgotado(ErroBanco& erro, const QString& caminho, int limite);

} // namespace sql
