#include "platform/VezOperador.h"

#include <algorithm>
#include <map>

namespace plataforma {
namespace {

struct Vez {
    bool marcada = false;
    RelogioVez::time_point digitadaEm;
    std::map<const void*, RelogioVez::time_point> prazos; // the connections a call of the turn failed on
    // Outliving the turns: each connection whose server a call found silent, and when.
    std::map<const void*, RelogioVez::time_point> silencios;

    bool AntesDoSilencio(const void* quem) const
    {
        const auto silencio = silencios.find(quem);
        return silencio != silencios.end() && digitadaEm < silencio->second;
    }
};

Vez& VezDaThread()
{
    thread_local Vez vez;
    return vez;
}

} // namespace

void NovaVez(RelogioVez::time_point digitadaEm)
{
    Vez& vez = VezDaThread();
    vez.marcada = true;
    vez.digitadaEm = digitadaEm;
    vez.prazos.clear();
}

void FalhaNaVez(const void* quem, RelogioVez::time_point inicio, std::chrono::milliseconds limite)
{
    Vez& vez = VezDaThread();
    if (!vez.marcada || limite <= std::chrono::milliseconds::zero())
        return;
    const RelogioVez::time_point fim = inicio + limite;
    const auto [prazo, novo] = vez.prazos.try_emplace(quem, fim);
    if (!novo)
        prazo->second = std::min(prazo->second, fim);
}

void SilencioNaVez(const void* quem)
{
    Vez& vez = VezDaThread();
    // A key typed before the silence is refused at once, telling of that same silence: its
    // refusal leaves the moment as it was, so a key typed once the operator read the first
    // answer still tries the server again.
    if (vez.marcada && !vez.AntesDoSilencio(quem))
        vez.silencios[quem] = RelogioVez::now();
}

std::chrono::milliseconds LimiteNaVez(const void* quem, std::chrono::milliseconds limite)
{
    const Vez& vez = VezDaThread();
    if (limite <= std::chrono::milliseconds::zero())
        return limite;
    if (vez.marcada && vez.AntesDoSilencio(quem))
        return std::chrono::milliseconds::zero();
    const auto prazo = vez.prazos.find(quem);
    if (prazo == vez.prazos.end())
        return limite;
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo->second - RelogioVez::now());
    return std::clamp(resta, std::chrono::milliseconds::zero(), limite);
}

void RespondeuNaVez(const void* quem)
{
    VezDaThread().silencios.erase(quem);
}

} // namespace plataforma
