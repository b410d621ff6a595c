#include "platform/HoraDaTecla.h"

#include <algorithm>

namespace plataforma {
namespace {

// A stamp this far behind the guess is not a late event but a clock that started again (the
// 32 bits wrapped, another display): the guess starts again from it.
constexpr std::int64_t kSaltoMs = 10 * 60 * 1000;

std::int64_t Milissegundos(RelogioTecla::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

} // namespace

RelogioTecla::time_point MapaCarimbos::Hora(std::uint64_t carimbo, RelogioTecla::time_point agora)
{
    if (carimbo == 0)
        return agora;
    const std::int64_t desvio = std::int64_t(carimbo) - Milissegundos(agora);
    if (!desvioMs_ || desvio > *desvioMs_ || desvio < *desvioMs_ - kSaltoMs)
        desvioMs_ = desvio;
    const RelogioTecla::time_point digitada{std::chrono::milliseconds(std::int64_t(carimbo) - *desvioMs_)};
    return std::min(digitada, agora);
}

RelogioTecla::time_point HoraDaTecla(std::uint64_t carimbo)
{
    thread_local MapaCarimbos mapa;
    return mapa.Hora(carimbo, RelogioTecla::now());
}

} // namespace plataforma
