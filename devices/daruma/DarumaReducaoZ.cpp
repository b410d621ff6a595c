// The data of the last Z reduction as TDaruma reads them: the 631-character reply, the
// identity and dates of the printer, and the ISS rates by position.
#include "devices/daruma/classDaruma.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

constexpr int kAliquotas = 16;

// The three totals outside the rates, in the order they are listed.
struct TotalSemAliquota {
    const char* codigo;
    int de, ate;
};
constexpr TotalSemAliquota kSemAliquota[] = {{"F", 370, 383}, {"N", 356, 369}, {"I", 342, 355}};

} // namespace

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
    QString texto;
    z->COO = CampoReducaoZ(r, 579, 584);
    RetornaNumeroSerie(texto);
    z->NumeroSerie = texto.trimmed();
    RetornaDataMovimentoUltimaReducao(texto);
    // A printer that has made no reduction yet has no last reduction to report.
    if (texto.trimmed().isEmpty())
        return nullptr;
    z->DataMovimento = LeDataBr(texto.trimmed());
    RetornaNumeroECF(texto);
    z->NumeroEcf = texto.trimmed();
    RetornaDataUltimaReducao(texto);
    z->DataReducao = LeDataBr(texto.trimmed());
    RetornaHoraUltimaReducao(texto);
    z->HoraReducao = texto.trimmed();
    texto.clear();
    RetornaCRZ(texto);
    z->CRZ = texto.trimmed();
    RetornaCRO(texto);
    z->CRO = texto.trimmed();
    z->GrandeTotal = ValorReducaoZ(r, 4, 21);
    z->Cancelamentos = ValorReducaoZ(r, 23, 36);
    z->Descontos = ValorReducaoZ(r, 38, 51);
    const QSet<int> iss = LeIndicesAliquotasIss();
    // Numbered as they are kept, so the rates without sales leave no gap.
    int sequencia = 0;
    const auto adiciona = [&](const QString& codigo, double valor) {
        if (valor > 0)
            AdicionaAliquotaReducaoZ(z->Aliquotas, codigo, valor, ++sequencia);
    };
    for (int n = 1; n <= kAliquotas; ++n) {
        const QString percentual = CampoReducaoZ(r, 53 + (n - 1) * 4, 52 + n * 4);
        adiciona((iss.contains(n) ? QStringLiteral("S") : QStringLiteral("T")) + percentual,
                 ValorReducaoZ(r, 118 + (n - 1) * 14, 117 + n * 14));
    }
    for (const TotalSemAliquota& t : kSemAliquota)
        adiciona(QLatin1String(t.codigo), ValorReducaoZ(r, t.de, t.ate));
    return z;
}
