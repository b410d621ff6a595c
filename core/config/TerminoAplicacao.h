#pragma once
// Asking the program to end (a printer's fatal error, a clock the printer no longer
// accepts). The request only ends the program once control is back in the event loop, so
// the operation that asked finishes its own steps first. Tests install their own receiver.
#include <functional>

using ReceptorTermino = std::function<void()>;

void TerminaAplicacao();
// A request was made: start-up steps after a failed one stop on it, so no cascade of
// messages follows the one that told the operator what is wrong.
bool TerminoSolicitado();
// Forgets a request (tests start clean).
void EsqueceTermino();
// Installs a receiver and returns the previous one (empty: the event loop is asked to quit).
ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor);
