// The data of the last Z reduction as TDaruma reads them: the 631-character reply, the
// identity and dates of the printer, and the ISS rates by position.
#include "devices/daruma/classDaruma.h"

#include "core/config/classDadosReducaoZ.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"

QSet<int> TDaruma::LeIndicesAliquotasIss()
{
    TBufferResposta indices(79);
    if (!Consulta([this](char* b) { return daruma_->VerificaAliquotasIss(b); }, indices))
        return {};
    return IndicesAliquotasIss(indices.Texto());
}

std::unique_ptr<TDadosReducaoZ> TDaruma::RetornaDadosReducaoZ()
{
    TBufferResposta r(631);
    if (!Consulta([this](char* b) { return daruma_->DadosUltimaReducao(b); }, r))
        return nullptr;
    auto z = std::make_unique<TDadosReducaoZ>();
    if (!LeIdentificacaoReducaoZ(*this, *z))
        return nullptr;
    LeTotaisReducaoZ(r, LeIndicesAliquotasIss(), *z);
    return z;
}
