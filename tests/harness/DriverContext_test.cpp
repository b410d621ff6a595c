/*
 * Checks that a driver context applies the builder's settings, records what reaches its hooks
 * while it lives, and hands the hooks back afterwards. Outer receivers are installed first, so the
 * restored state can be observed.
 */
#include "DriverContext.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

#include <gtest/gtest.h>

TEST(DriverContext, SettingsFromTheBuilderAndHooksPutBackAtTheEnd)
{
    QList<int> foraStatus;
    int foraTermino = 0;
    const ReceptorStatus statusAntes = DefineReceptorStatus([&](int c) { foraStatus << c; });
    const ReceptorTermino terminoAntes = DefineReceptorTermino([&] { ++foraTermino; });
    {
        // Default already sets NUMEROVIAS to 1, so the 3 here exercises replacing a key.
        DriverContext ctx(
            IniBuilder::Default()
                .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 3)
                .Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("TERMINALSERVICE"), QStringLiteral("SIM")));
        EXPECT_EQ(ctx.params().Tef.NUMEROVIAS, 3) << "a key set twice keeps the later value";
        EXPECT_TRUE(ctx.params().LocalConfig.TERMINALSERVICE);
        EXPECT_EQ(ctx.params().LocalConfig.PDV, QStringLiteral("01")) << "the sale environment's keys are kept";
        EXPECT_EQ(ctx.params().Impressora.MARCA, QStringLiteral("BEMATECH"));
        EXPECT_NE(Empresa(), nullptr);

        ctx.ambiente.Enfileira(QStringLiteral("1"), 1, 2.5);
        ctx.ambiente.Enfileira(QStringLiteral("2"), 1, 2.5);
        ctx.ambiente.controle().SetIndiceItem(0);
        EXPECT_TRUE(ctx.driver().ValidaImpressora()) << "more queued items follow the current one";

        MensagemStatus(4);
        TerminaAplicacao();
        ctx.Dormidor()(200);
        EXPECT_EQ(ctx.status, QList<int>{4});
        EXPECT_EQ(ctx.terminacoes, 1);
        EXPECT_EQ(ctx.pausas, QList<int>{200});
    }
    // The outer list holding only 5, and the outer count being 1, also proves that the 4 and the
    // first terminate request never leaked out of the context.
    MensagemStatus(5);
    TerminaAplicacao();
    EXPECT_EQ(foraStatus, QList<int>{5});
    EXPECT_EQ(foraTermino, 1);
    // These receivers refer to locals of this test, so they must be gone before it returns.
    DefineReceptorTermino(terminoAntes);
    EsqueceTermino();
    DefineReceptorStatus(statusAntes);
}
