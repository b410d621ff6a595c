#pragma once
// When a key or a click was typed, on the program's steady clock. A key typed while the
// program was busy is handled seconds later; only the time stamp its window system gave it
// says when it was typed, in milliseconds of a clock of that system's own (the X server's,
// the compositor's; 32 bits, so it wraps). The two clocks run at the same pace, so their
// offset is learnt from the events themselves: an event handled at once shows it, one handled
// late shows less, so the largest seen is the best guess. A poor guess only makes a key seem
// newer than it is, never older: a key dated before a moment was typed before it.
#include <chrono>
#include <cstdint>
#include <optional>

namespace plataforma {

using RelogioTecla = std::chrono::steady_clock;

class MapaCarimbos {
public:
    // The moment an event stamped `carimbo` was typed, handled `agora`; a stamp of zero (an
    // event the program made itself) is taken as typed now.
    RelogioTecla::time_point Hora(std::uint64_t carimbo, RelogioTecla::time_point agora);

private:
    std::optional<std::int64_t> desvioMs_; // stamp less steady milliseconds
};

// ... for the events this thread handles, handled now.
RelogioTecla::time_point HoraDaTecla(std::uint64_t carimbo);

} // namespace plataforma
