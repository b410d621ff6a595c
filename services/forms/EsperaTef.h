#pragma once
// What the TEF function dialogs (administrative functions, cancellation) share while their
// function runs.
#include "closing/kit/EsperaFila.h"

#include <memory>

// The status the till shows while a TEF dialog's function runs: the printer functions'.
constexpr int kStatusFuncoesEcf = 15;

// The wait a test passes in, or else the one that keeps the window answering events.
inline std::unique_ptr<ITemporizadorEspera> OuEventos(std::unique_ptr<ITemporizadorEspera> espera)
{
    return espera ? std::move(espera) : std::make_unique<TTemporizadorEventos>();
}
