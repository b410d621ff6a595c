// The data of the last Z reduction as TBematech reads them: the 631-character reply, the
// identity and dates of the printer, and the ISS rates by index.
#include "devices/bematech/classBematech.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"

#include <QtCore/QSet>

namespace {

constexpr int kAliquotas = 16;

QDate Data(const QString& texto)
{
    return LeDataBr(texto.trimmed());
}

} // namespace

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
    QString texto;
    auto z = std::make_unique<TDadosReducaoZ>();
    RetornaNumeroSerie(texto);
    z->NumeroSerie = texto.trimmed();
    RetornaDataMovimentoUltimaReducao(texto);
    // A printer that has made no reduction yet has no last reduction to report.
    if (texto.trimmed().isEmpty())
        return nullptr;
    z->DataMovimento = Data(texto);
    RetornaNumeroECF(texto);
    z->NumeroEcf = texto.trimmed();
    texto.clear();
    RetornaCRZ(texto);
    z->CRZ = texto.trimmed();
    RetornaCRO(texto);
    z->CRO = texto.trimmed();
    z->GrandeTotal = ValorReducaoZ(r, 4, 21);
    z->Cancelamentos = ValorReducaoZ(r, 23, 36);
    z->Descontos = ValorReducaoZ(r, 38, 51);
    const QSet<int> iss = LeIndicesAliquotasIss();
    for (int n = 1; n <= kAliquotas; ++n) {
        const QString percentual = CampoReducaoZ(r, 53 + (n - 1) * 4, 52 + n * 4);
        const QString codigo = (iss.contains(n) ? QStringLiteral("S") : QStringLiteral("T")) + percentual;
        AdicionaAliquotaReducaoZ(z->Aliquotas, codigo, ValorReducaoZ(r, 118 + (n - 1) * 14, 117 + n * 14), n);
    }
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("F"), ValorReducaoZ(r, 370, 383), 17);
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("N"), ValorReducaoZ(r, 356, 369), 18);
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("I"), ValorReducaoZ(r, 342, 355), 19);
    z->COO = CampoReducaoZ(r, 579, 584);
    RetornaDataUltimaReducao(texto);
    z->DataReducao = Data(texto);
    RetornaHoraUltimaReducao(texto);
    z->HoraReducao = texto.trimmed();
    return z;
}
