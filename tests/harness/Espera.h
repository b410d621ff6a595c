#pragma once
// Tests wait for another thread or process on the condition itself, never for a time: a
// slow or busy machine (one core shared with other work) makes a run slower, not red. The
// limit is the harness's one and only a real hang reaches it.
#include <chrono>
#include <thread>

inline constexpr int kLimiteEsperaMs = 60000;
// The same for a program the test runs to its end that sets up a database or a server (the
// demo folder's script builds one from the schema): it took over a minute with many tests
// starting together on a loaded machine.
inline constexpr int kLimiteProgramaMs = 300000;

// Checks the condition every few milliseconds, handling no events, until it holds (true)
// or the limit has passed (false). For a peer that needs nothing from this thread.
template <class Condicao> bool AguardaCondicao(Condicao&& condicao)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimiteEsperaMs);
    while (!condicao()) {
        if (std::chrono::steady_clock::now() >= limite)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
