#pragma once
// The Z reduction asked from the functions menu: it closes the fiscal day on the printer,
// records it and ends the program. At a fuel station the fuellings nobody sold are sold
// first, or right after the Z when one from an earlier day was pending.
#include "closing/caixa/RelatorioDia.h"
#include "core/controle/ReducaoZEmCurso.h"

#include <functional>

class TColAbastecimento;

struct AcoesReducaoZ {
    EscolheArquivoTexto escolheArquivo;
    // Sells the pending fuellings and the remaining volumes as coupons (either may be null).
    std::function<void(TColAbastecimento* pendentes, TColAbastecimento* remanescentes)> vendeAbastecimentos;
    // The day opening, which an Epson printer needs before selling after the Z.
    std::function<void()> aberturaDia;
};

// The whole function, from the right's check to the end of the program. False only when
// the operator stopped before anything was done (refused right, Não to a question). A Z
// the printer refused leaves the till running; one it may have made without saying so
// ends the program, and the next start settles it.
bool BtReducaoZClick(const AcoesReducaoZ& acoes);
