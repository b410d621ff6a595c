#pragma once
// The Z reduction asked from the functions menu: it closes the fiscal day on the printer,
// records it and ends the program. At a fuel station the fuellings nobody sold are sold
// first, or right after the Z when one from an earlier day was pending.
#include "closing/caixa/RelatorioDia.h"

#include <functional>

class TColAbastecimento;
class TColecaoAnexoVI;

struct AcoesReducaoZ {
    EscolheArquivoTexto escolheArquivo;
    // Sells the pending fuellings and the remaining volumes as coupons (either may be null).
    std::function<void(TColAbastecimento* pendentes, TColAbastecimento* remanescentes)> vendeAbastecimentos;
    // The day opening, which an Epson printer needs before selling after the Z.
    std::function<void()> aberturaDia;
};

// The whole function, from the right's check to the end of the program. False only when
// the operator stopped before anything was done (refused right, Não to a question).
bool BtReducaoZClick(const AcoesReducaoZ& acoes);

// [REDUCAO_Z] DIA_ABERTO := "N": the next start asks for the day opening.
void FechaDiaAberto();

// The day's register file is written by the fiscal files; until they install their writer
// the Z only logs that none was written.
using GravaArquivosAnexoVI = std::function<void(TColecaoAnexoVI& registro)>;
GravaArquivosAnexoVI DefineGravacaoAnexoVI(GravaArquivosAnexoVI gravacao);
