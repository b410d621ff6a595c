// The Daruma rows of the printer factory: each MODELO builds its class with the settings the
// menus read.
#include "fabricas/Fabricas.h"

#include "core/config/classParamEcf.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "devices/daruma/classDarumaFS600.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>
#include <typeindex>

// Sets MARCA to DARUMA once per row, changes the MODELO and checks the printer the controller
// builds from the pair. The table holds what differs between the models, while the values they
// share are checked as constants in the loop. The factories must be registered before the first
// printer is built, and they are cleared at the end.
TEST(ImpressorasDaruma, EachModelWithItsSettings)
{
    SaleEnvironment ambiente;
    RegistraFabricas();
    struct Caso {
        const char* modelo;
        std::type_index classe;
        bool sintegra, semAutenticacao, relatorioAntesX, movimentoPorEcf;
    } casos[] = {
        {"FS345", typeid(TDaruma), false, false, true, false},
        {"FS600", typeid(TDarumaFS600), true, true, false, true},
        {"FS700 L", typeid(TDarumaFS600), true, true, false, true},
        {"FS700 M", typeid(TDarumaFS600), true, true, false, true},
        {"FS700 H", typeid(TDarumaFS600), true, true, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        ambiente.params().Impressora.MARCA = QStringLiteral("DARUMA");
        ambiente.params().Impressora.MODELO = QString::fromUtf8(c.modelo);
        const std::unique_ptr<TZuvImp> i = ambiente.controle().CriaImpressora();
        ASSERT_TRUE(i);
        // Compares the object's own class, so FS345 has to give exactly TDaruma and the four other
        // models exactly TDarumaFS600.
        EXPECT_EQ(std::type_index(typeid(*i)), c.classe);
        EXPECT_EQ(i->GeraSintegraEcf, c.sintegra);
        EXPECT_EQ(i->SemAutenticacao, c.semAutenticacao);
        EXPECT_EQ(i->RelatorioAntesLeituraX, c.relatorioAntesX);
        EXPECT_EQ(i->MovimentoPorEcf, c.movimentoPorEcf);
        // From here on the expected values do not come from the row: a new model that differs in
        // one of them needs a new column in the table.
        EXPECT_EQ(i->NumeroColunas, 48);
        EXPECT_FALSE(i->SuportaCheque);
        EXPECT_EQ(i->CodSubstituicao + i->CodNaoIncidencia + i->CodIsencao, QStringLiteral("FFNNII"));
        EXPECT_EQ(i->RelatorioAliquotas, QStringLiteral("S"));
        EXPECT_TRUE(i->cooContaProximoDocumento) << "the printer names the next document";
    }
    LimpaFabricas();
}
