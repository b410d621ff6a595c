#include "core/config/StatusLivre.h"

#include <utility>

namespace {

ReceptorStatusLivre& receptorAtual()
{
    static ReceptorStatusLivre receptor;
    return receptor;
}

} // namespace

void MensagemStatusLivre(const QString& texto)
{
    if (auto& r = receptorAtual())
        r(texto);
}

ReceptorStatusLivre DefineReceptorStatusLivre(ReceptorStatusLivre receptor)
{
    return std::exchange(receptorAtual(), std::move(receptor));
}
