#pragma once
// The request to end the program (what the original asked of its application object): a
// start-up step that cannot go on shows its one message, asks, and the steps after it
// stop on seeing the request, so no cascade of messages follows. The program ends when
// control returns to its event loop; the program entry installs what ends that loop.
#include <functional>

using ReceptorTermino = std::function<void()>;

void SolicitaTermino();
bool TerminoSolicitado();
// Installs what acts on a request (the program entry: leave the event loop) and returns
// the previous one. Without one a request is only noted, as tests want.
ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor);
// Forgets a request, so each test starts clean.
void LimpaTermino();
