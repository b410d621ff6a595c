// The linked vouchers that came with an imported DAV, and the benefit-card coupon.
#include "closing/encerramento/VinculadosInternos.h"

#include "core/config/Contexto.h"
#include "core/controle/RepeticaoImpressao.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"

namespace {

constexpr int kStatusCupomVinculado = 49;
constexpr int kStatusBeneficio = 56;

} // namespace

// A retry prints the same vouchers as one management report.
bool ImprimeColecaoCupons()
{
    StatusVinculados(kStatusCupomVinculado);
    TColecaoCupom& cupons = *EncerramentoVinculados().GetCuponsVinculados();
    if (ControlePDV()->ImprimeCuponsVinculados(cupons))
        return true;
    TZuvImp& impressora = *ImpressoraFiscal();
    return RepeteImpressao(impressora, QStringLiteral("Impressora Não Responde. Tentar Novamente?"),
                           [&] { return impressora.ImprimeComprovantesGerencial(cupons); });
}

// The first attempt runs with the driver's messages as they are; only the retries are
// silent, as the question already tells the operator.
bool ImprimeCupomBeneficio()
{
    StatusVinculados(kStatusBeneficio);
    TZuvImp& impressora = *ImpressoraFiscal();
    const QStringList linhas = ControlePDV()->CartaoNovartis()->LinhasComprovante();
    const auto imprime = [&] {
        return ImprimeRegistrando([&] { return impressora.ImprimeRelatorioGerencialDuasVias(linhas, 0.0); },
                                  QStringLiteral("RG"), TContadorDocumento::GRG);
    };
    return imprime()
           || RepeteImpressao(impressora, QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?"),
                              imprime);
}
