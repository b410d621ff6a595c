#pragma once
// The bound of each call to a server within the operator's turn (platform/VezOperador.h).
#include "data/firebird/Conexao.h"
#include "data/firebird/EsperaLimitada.h"

#include <chrono>
#include <memory>

namespace sql {

// The response bound of a call on this attachment in seconds, 0 when none (embedded).
int LimiteResposta(const Conexao& conexao);
// The watch over a call that starts now on this attachment: its bound, less what earlier calls
// of the operator's turn on it used up; none when unbounded.
std::unique_ptr<EsperaLimitada> Limita(const Conexao& conexao);
// A call of this attachment begun at `inicio` found the server silent or gone: the rest of the
// operator's turn waits only what is left of this call's bound. A server found silent (the call
// waited its bound, `semResposta`) is not asked again for the keys typed meanwhile.
void FalhouNaVez(const Conexao& conexao, std::chrono::steady_clock::time_point inicio, bool semResposta);
// A call of this attachment found its server answering again.
void RespondeuNaVez(const Conexao& conexao);

} // namespace sql
