#pragma once
// A key the operator presses waits for a database server that stopped answering one response
// bound, however many calls it makes on one connection: the first call that finds the server
// silent or gone fixes the end of the wait at its own start plus its bound, and every later
// call of the same turn on that connection (a reconnect, a retry, the rollback that follows)
// gets only what is left of it, failing at once when nothing is. A turn ends when the
// operator acts again (a key, a click, a message answered), when the thread's event loop goes
// idle, and with each event the loop hands out at its top level. Only a thread whose turns are
// marked shares the wait: on any other thread each call keeps its own bound.
//
// One stall costs the operator one wait, not one per key typed: the keys typed while a call
// waited on a silent server (type-ahead, a scanner's codes, a key pressed again) reach the
// till only once that call failed, and the operator hears of the failure at that moment. So a
// turn begun by a key typed before the last silence found on a connection finds that
// connection failed at once, and its refusal tells the operator the same cause; a key typed
// after it waits anew. A call on the connection that finds the server back (an attach made
// again) lifts this. A server that fails at once (a refused connection) costs no wait, and
// its keys try it again as before.
#include <chrono>

namespace plataforma {

using RelogioVez = std::chrono::steady_clock;

// A new turn on this thread, which from now on shares each turn's wait, begun by an action
// the operator took at `digitadaEm` (a key handled late was typed earlier); by default now.
void NovaVez(RelogioVez::time_point digitadaEm = RelogioVez::now());
// A call of this turn on the connection `quem`, begun at `inicio` and bounded by `limite`,
// found the server silent or gone.
void FalhaNaVez(const void* quem, RelogioVez::time_point inicio, std::chrono::milliseconds limite);
// ... and the server was silent (the call waited its bound): actions taken before now find
// `quem` failed at once.
void SilencioNaVez(const void* quem);
// The bound of a call on `quem` that starts now: `limite`; zero when this turn's action was
// taken before the last silence found on `quem`; otherwise what is left of the turn's wait
// (zero at the least) once a call of the turn on it failed.
std::chrono::milliseconds LimiteNaVez(const void* quem, std::chrono::milliseconds limite);
// The server of `quem` answered again: actions taken before its last silence wait as any other.
void RespondeuNaVez(const void* quem);

} // namespace plataforma
