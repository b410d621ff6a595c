// The data of the last Z reduction as TBematech reads them: the 631-character reply, the
// identity and dates of the printer, and the ISS rates by index.
#include "devices/bematech/classBematech.h"

#include "core/config/classDadosReducaoZ.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"

QSet<int> TBematech::LeIndicesAliquotasIss()
{
    TBufferResposta indices(79);
    if (!Consulta([this](char* b) { return Bemafi().VerificaIndiceAliquotasIss(b); }, indices))
        return {};
    return IndicesAliquotasIss(indices.Texto());
}

std::unique_ptr<TDadosReducaoZ> TBematech::RetornaDadosReducaoZ()
{
    TBufferResposta r(631);
    if (!Consulta([this](char* b) { return Bemafi().DadosUltimaReducao(b); }, r))
        return nullptr;
    auto z = std::make_unique<TDadosReducaoZ>();
    if (!LeIdentificacaoReducaoZ(*this, *z))
        return nullptr;
    LeTotaisReducaoZ(r, LeIndicesAliquotasIss(), *z);
    return z;
}
