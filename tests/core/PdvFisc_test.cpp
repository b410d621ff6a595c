#include "core/forms/PdvFisc.h"

#include <gtest/gtest.h>

TEST(PdvFisc, JanelaPrincipalTemTituloDoPrograma)
{
    TFPdvFisc pdv;
    pdv.show();
    EXPECT_EQ(pdv.windowTitle(), QStringLiteral("Vorpane ECF"));
}
