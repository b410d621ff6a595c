#include "platform/VezOperador.h"

#include "platform/HoraDaTecla.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plataforma;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kLimite = 5000ms;

// A connection of the test's own: the turn's state lives on, per thread, across tests.
int conexao = 0;

} // namespace

// A silence found on a connection: the keys typed before it find the connection failed at
// once, however late they are handled, and so do the keys of the turn that found it; a key
// typed after it waits the whole bound, and once the server answered so does every key. The
// refusal of a key typed before the silence does not move it: a key typed after the silence
// but before that refusal still waits.
TEST(VezOperador, SoAsTeclasDigitadasAntesDoSilencioFalhamDeUmaVez)
{
    const auto antes = RelogioVez::now();
    NovaVez(antes);
    RespondeuNaVez(&conexao);
    EXPECT_EQ(LimiteNaVez(&conexao, kLimite), kLimite) << "nothing found silent yet";
    FalhaNaVez(&conexao, antes, kLimite);
    SilencioNaVez(&conexao);
    EXPECT_EQ(LimiteNaVez(&conexao, kLimite), 0ms) << "the turn that found it";
    const auto depois = RelogioVez::now();
    while (RelogioVez::now() == depois) {
    }

    NovaVez(antes);
    EXPECT_EQ(LimiteNaVez(&conexao, kLimite), 0ms) << "a key typed while the call waited";
    FalhaNaVez(&conexao, RelogioVez::now(), kLimite);
    SilencioNaVez(&conexao); // its refusal
    NovaVez(depois);
    EXPECT_EQ(LimiteNaVez(&conexao, kLimite), kLimite) << "a key typed after the silence";
    static int outra = 0;
    NovaVez(antes);
    EXPECT_EQ(LimiteNaVez(&outra, kLimite), kLimite) << "another connection";

    RespondeuNaVez(&conexao);
    EXPECT_EQ(LimiteNaVez(&conexao, kLimite), kLimite) << "the server answered again";
    EXPECT_EQ(LimiteNaVez(&conexao, 0ms), 0ms) << "no bound";
}

// A thread whose turns are not marked keeps each call's own bound.
TEST(VezOperador, ThreadSemVezesNaoGuardaSilencio)
{
    std::thread([] {
        SilencioNaVez(&conexao);
        EXPECT_EQ(LimiteNaVez(&conexao, kLimite), kLimite);
    }).join();
}

// The moment a key was typed, from its window system's stamp: the stamp's clock runs apart
// from the program's, by an offset learnt from the events. Each row is an event handled
// `atrasoMs` after it was typed, its stamp read from a display clock `desvioMs` ahead; the
// typed time guessed must be `esperadoMs` after the true one (a late event cannot be told
// from a prompt one until a prompt one has been seen: it seems newer, never older).
TEST(HoraDaTecla, DataATeclaPeloCarimboDaJanela)
{
    struct Evento {
        const char* nome;
        std::int64_t desvioMs;
        std::int64_t atrasoMs;
        std::int64_t esperadoMs;
    };
    const Evento eventos[] = {
        {"first, handled late: taken as typed when handled", 1'000'000, 2000, 2000},
        {"handled at once: the offset learnt", 1'000'000, 0, 0},
        {"typed during a wait, handled once it ended", 1'000'000, 5000, 0},
        {"handled at once again", 1'000'000, 0, 0},
        {"the display's 32-bit clock wrapped: learnt again", 1'000'000 - (std::int64_t(1) << 32), 0, 0},
        {"typed during a wait after the wrap", 1'000'000 - (std::int64_t(1) << 32), 3000, 0},
    };
    MapaCarimbos mapa;
    // A steady time well past zero, so that the display's clock stays positive.
    auto agora = RelogioTecla::time_point(std::chrono::hours(24 * 365));
    for (const Evento& e : eventos) {
        SCOPED_TRACE(e.nome);
        agora += 10s;
        const auto digitada = agora - std::chrono::milliseconds(e.atrasoMs);
        const auto carimbo = std::uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(digitada.time_since_epoch()).count() + e.desvioMs);
        const auto hora = mapa.Hora(carimbo, agora);
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(hora - digitada).count(), e.esperadoMs);
    }
    EXPECT_EQ(mapa.Hora(0, agora), agora) << "an event the program made itself";
}
