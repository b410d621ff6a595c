// The demonstration, Bematech and Yanco rows of the printer factory: each MARCA/MODELO pair
// builds its model with the settings the menus read.
#include "fabricas/Fabricas.h"

#include "core/config/classParamEcf.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "devices/bematech/classBemaMP25.h"
#include "devices/bematech/classBemaMP40.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>
#include <typeindex>

// Walks a table of printer rows. Each pass writes the row's MARCA and MODELO into the
// environment's parameters, asks the controller for a printer and compares the object's class and
// settings with the row. The factories are registered before the first printer is asked for and
// cleared after the last row. The parameters are shared by all the rows, so both fields are set
// again on every pass.
TEST(ImpressorasBematech, EachModelWithItsSettings)
{
    SaleEnvironment ambiente;
    RegistraFabricas();
    struct Caso {
        const char* marca;
        const char* modelo;
        // std::type_index wraps a type_info so that it can be stored in the row and compared by
        // value.
        std::type_index classe;
        int colunas;
        bool cheque, sintegra, semAutenticacao, relatorioAntesX, movimentoPorEcf;
        const char* codigos; // substitution, non-incidence and exemption of goods
    } casos[] = {
        {"DEMONSTRAÇÃO", "", typeid(TZuvImpDemonstracao), 48, false, false, false, true, false, "FNI"},
        {"BEMATECH", "MP20-FI II", typeid(TBematech), 48, false, false, false, true, false, "FFNNII"},
        {"BEMATECH", "MP25-FI", typeid(TBemaMP25), 48, false, true, false, false, true, "FFNNII"},
        {"BEMATECH", "MP2000-THFI", typeid(TBemaTH2000), 48, false, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP2100-THFI", typeid(TBemaTH2000), 48, false, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP3000-THFI", typeid(TBemaTH2000), 48, false, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP4000-THFI", typeid(TBemaTH2000), 48, false, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP6000-THFI", typeid(TBemaTH6000), 48, true, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP7000-THFI", typeid(TBemaTH6000), 48, true, true, true, false, true, "FFNNII"},
        {"BEMATECH", "MP40-FI II", typeid(TBemaMP40), 40, true, false, false, true, false, "FFNNII"},
        {"YANCO", "Y-8500", typeid(TYanco8500), 40, true, false, false, true, false, "FFNNII"},
        {"YANCO", "Y-8000", typeid(TYanco8000), 40, false, false, false, true, false, "FFNNII"},
    };
    for (const Caso& c : casos) {
        // The rows share the same check lines, so a failure is told apart only by this trace, such
        // as "BEMATECH / MP25-FI".
        SCOPED_TRACE(std::string(c.marca) + " / " + c.modelo);
        // The table's text is UTF-8, which matters for the accented letters of "DEMONSTRAÇÃO".
        ambiente.params().Impressora.MARCA = QString::fromUtf8(c.marca);
        ambiente.params().Impressora.MODELO = QString::fromUtf8(c.modelo);
        const std::unique_ptr<TZuvImp> i = ambiente.controle().CriaImpressora();
        // A null printer must stop the test here, since the lines below dereference it.
        ASSERT_TRUE(i);
        // typeid of the dereferenced pointer gives the class of the object built, so a derived
        // class does not pass for its base.
        EXPECT_EQ(std::type_index(typeid(*i)), c.classe);
        EXPECT_EQ(i->NumeroColunas, c.colunas);
        EXPECT_EQ(i->SuportaCheque, c.cheque);
        EXPECT_EQ(i->GeraSintegraEcf, c.sintegra);
        EXPECT_EQ(i->SemAutenticacao, c.semAutenticacao);
        EXPECT_EQ(i->RelatorioAntesLeituraX, c.relatorioAntesX);
        EXPECT_EQ(i->MovimentoPorEcf, c.movimentoPorEcf);
        // The three codes are compared as one text, in this order: the demonstration row must join
        // to "FNI", the others to "FFNNII".
        EXPECT_EQ(i->CodSubstituicao + i->CodNaoIncidencia + i->CodIsencao, QString::fromUtf8(c.codigos));
        // No model of these families changes the service codes, the report by rate or the
        // message switch.
        EXPECT_EQ(i->CodSubstituicaoIss + i->CodNaoIncidenciaIss + i->CodIsencaoIss, QStringLiteral("SFSNSI"));
        EXPECT_EQ(i->RelatorioAliquotas, QStringLiteral("N"));
        EXPECT_TRUE(i->ExibeMensagens);
    }
    LimpaFabricas();
}
