#pragma once
// Asking the program to end (a printer's fatal error, a clock the printer no longer
// accepts). The request only ends the program once control is back in the event loop, so
// the operation that asked finishes its own steps first. Tests install their own receiver.
#include <functional>

using ReceptorTermino = std::function<void()>;

// The end asked by a failure: the program's exit code is then 1.
void TerminaAplicacao();
// The end of a task the program finished (a Z reduction made, a change that needs a
// restart): the same request, but the exit code stays 0 unless a failure asked too.
void EncerraAplicacao();
// A request was made: start-up steps after a failed one stop on it, so no cascade of
// messages follows the one that told the operator what is wrong.
bool TerminoSolicitado();
// A failure asked for the end (TerminaAplicacao), not only a finished task.
bool TerminoPorFalha();
// Forgets a request (tests start clean).
void EsqueceTermino();
// Installs a receiver and returns the previous one (empty: the event loop is asked to quit).
ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor);
