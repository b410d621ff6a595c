// The Sweda IFS rows of the printer factory: each MARCA/MODELO pair builds its model with the
// settings the menus read and the closing commands its printer takes.
#include "fabricas/Fabricas.h"

#include "core/config/classParamEcf.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "devices/sweda/ClassSweda9000IE.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>
#include <typeindex>

// Builds one printer per MODELO under the SWEDA brand and checks it in two stages: first the
// settings read through the general printer type, then the closing commands, which need the Sweda
// type. The factories are registered before the loop and cleared after it.
TEST(ImpressorasSweda, EachModelWithItsSettings)
{
    SaleEnvironment ambiente;
    RegistraFabricas();
    struct Caso {
        const char* modelo;
        std::type_index classe;
        const char* fechamento;
        const char* fechamentoVinculado;
    } casos[] = {
        {"IFS-7000I", typeid(TSweda), ".12NN", ".12SN"},
        {"IFS-9000I", typeid(TSweda9000), ".12N", ".12S"},
        {"IFS-9000IE", typeid(TSweda9000IE), ".12N", ".12S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        ambiente.params().Impressora.MARCA = QStringLiteral("SWEDA");
        ambiente.params().Impressora.MODELO = QString::fromUtf8(c.modelo);
        const std::unique_ptr<TZuvImp> i = ambiente.controle().CriaImpressora();
        ASSERT_TRUE(i);
        EXPECT_EQ(std::type_index(typeid(*i)), c.classe);
        EXPECT_EQ(i->NumeroColunas, 40);
        EXPECT_FALSE(i->SuportaCheque);
        EXPECT_TRUE(i->GeraSintegraEcf);
        EXPECT_FALSE(i->SemAutenticacao);
        // The blanks count: the joined text is nine characters long, with two spaces after each
        // letter.
        EXPECT_EQ(i->CodSubstituicao + i->CodNaoIncidencia + i->CodIsencao, QStringLiteral("F  N  I  "));
        EXPECT_EQ(i->CodSubstituicaoIss + i->CodNaoIncidenciaIss + i->CodIsencaoIss, QStringLiteral("SFSNSI"));
        EXPECT_FALSE(i->cooContaProximoDocumento) << "the printer answers the last document's COO";
        // The closing commands are reached through TSweda, so each class in the table has to be
        // TSweda or derive from it. On a reference a failed dynamic_cast throws std::bad_cast
        // instead of giving null.
        const auto& sweda = dynamic_cast<const TSweda&>(*i);
        EXPECT_EQ(sweda.ComandoFechamento, QLatin1String(c.fechamento));
        EXPECT_EQ(sweda.ComandoFechamentoVinculado, QLatin1String(c.fechamentoVinculado));
        // A printer just built starts its authentication count at zero.
        EXPECT_EQ(sweda.ContadorAutenticacao, 0);
    }
    LimpaFabricas();
}
