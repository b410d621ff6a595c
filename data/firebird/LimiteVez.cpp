/*
 * Links the wait bound of each server call to the operator's turn, with the Conexao's address as
 * the key. Limita starts a watch, and the two report functions tell the turn how the call went.
 */
#include "data/firebird/LimiteVez.h"

#include "platform/VezOperador.h"

namespace sql {

int LimiteResposta(const Conexao& conexao)
{
    return conexao.Embutida() ? 0 : conexao.TempoResposta();
}

std::unique_ptr<EsperaLimitada> Limita(const Conexao& conexao)
{
    const int limite = LimiteResposta(conexao);
    if (limite <= 0 || !conexao.att())
        return nullptr;
    return std::make_unique<EsperaLimitada>(conexao.att(),
                                            plataforma::LimiteNaVez(&conexao, std::chrono::seconds(limite)));
}

void FalhouNaVez(const Conexao& conexao, std::chrono::steady_clock::time_point inicio, bool semResposta)
{
    const int limite = LimiteResposta(conexao);
    // A failure on an unbounded attachment, embedded or with a response time of zero or less, is
    // not reported to the turn.
    if (limite <= 0)
        return;
    plataforma::FalhaNaVez(&conexao, inicio, std::chrono::seconds(limite));
    if (semResposta)
        plataforma::SilencioNaVez(&conexao);
}

void RespondeuNaVez(const Conexao& conexao)
{
    plataforma::RespondeuNaVez(&conexao);
}

} // namespace sql
