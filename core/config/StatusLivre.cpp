/*
 * Keeps one process-wide receiver, made on first use, and hands it each text; with no receiver
 * installed the text is dropped.
 */
#include "core/config/StatusLivre.h"

#include <utility>

namespace {

ReceptorStatusLivre& receptorLivreAtual()
{
    static ReceptorStatusLivre receptor;
    return receptor;
}

} // namespace

void MensagemStatusLivre(const QString& texto)
{
    if (auto& r = receptorLivreAtual())
        r(texto);
}

ReceptorStatusLivre DefineReceptorStatusLivre(ReceptorStatusLivre receptor)
{
    return std::exchange(receptorLivreAtual(), std::move(receptor));
}
