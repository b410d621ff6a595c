#pragma once
// A key the operator presses waits for a database server that stopped answering one response
// bound, however many calls it makes on one connection: the first call that finds the server
// silent or gone fixes the end of the wait at its own start plus its bound, and every later
// call of the same turn on that connection (a reconnect, a retry, the rollback that follows)
// gets only what is left of it, failing at once when nothing is. A turn ends when the
// operator acts again (a key, a click, a message answered), when the thread's event loop goes
// idle, and with each event the loop hands out at its top level. Only a thread whose turns are
// marked shares the wait: on any other thread each call keeps its own bound.
#include <chrono>

namespace plataforma {

using RelogioVez = std::chrono::steady_clock;

// A new turn on this thread, which from now on shares each turn's wait.
void NovaVez();
// A call of this turn on the connection `quem`, begun at `inicio` and bounded by `limite`,
// found the server silent or gone.
void FalhaNaVez(const void* quem, RelogioVez::time_point inicio, std::chrono::milliseconds limite);
// The bound of a call on `quem` that starts now: `limite`, or what is left of the turn's wait
// (zero at the least) once a call of the turn on it failed.
std::chrono::milliseconds LimiteNaVez(const void* quem, std::chrono::milliseconds limite);

} // namespace plataforma
