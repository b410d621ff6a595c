#include "platform/VezOperador.h"

#include <algorithm>
#include <map>

namespace plataforma {
namespace {

struct Vez {
    bool marcada = false;
    std::map<const void*, RelogioVez::time_point> prazos; // the connections a call of the turn failed on
};

Vez& VezDaThread()
{
    thread_local Vez vez;
    return vez;
}

} // namespace

void NovaVez()
{
    Vez& vez = VezDaThread();
    vez.marcada = true;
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

std::chrono::milliseconds LimiteNaVez(const void* quem, std::chrono::milliseconds limite)
{
    const Vez& vez = VezDaThread();
    const auto prazo = vez.prazos.find(quem);
    if (prazo == vez.prazos.end() || limite <= std::chrono::milliseconds::zero())
        return limite;
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo->second - RelogioVez::now());
    return std::clamp(resta, std::chrono::milliseconds::zero(), limite);
}

} // namespace plataforma
