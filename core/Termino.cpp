/*
 * Keeps one end request for the process and the receiver that acts on it. The flag is set first,
 * so the receiver already sees the request.
 */
#include "core/Termino.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::atomic<bool> solicitado{false};
std::mutex mutexReceptor;
ReceptorTermino receptorAtual;

} // namespace

void SolicitaTermino()
{
    solicitado = true;
    ReceptorTermino receptor;
    {
        // Copied under the lock but called outside it: a receiver that calls DefineReceptorTermino
        // would otherwise deadlock.
        std::lock_guard trava(mutexReceptor);
        receptor = receptorAtual;
    }
    if (receptor)
        receptor();
}

bool TerminoSolicitado()
{
    return solicitado;
}

ReceptorTermino DefineReceptorTermino(ReceptorTermino receptor)
{
    std::lock_guard trava(mutexReceptor);
    return std::exchange(receptorAtual, std::move(receptor));
}

void LimpaTermino()
{
    solicitado = false;
}
