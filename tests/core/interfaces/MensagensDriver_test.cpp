/*
 * Checks that a TMensagensDesligadas object mutes the driver's messages during its lifetime and
 * then restores the earlier setting, whether that was on or off.
 */
#include "core/interfaces/MensagensDriver.h"

#include "core/interfaces/classZuvImp.h"
#include "harness/DriverContext.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(MensagensDriver, SilentInsideAndThePreviousSettingBackAfterwardsEvenOnAnException)
{
    DriverContext ctx;
    for (const bool antes : {true, false}) {
        for (const bool lanca : {false, true}) {
            ctx.driver().ExibeMensagens = antes;
            try {
                // Lives inside the try block, so a throw destroys it during unwinding, before the
                // handler runs and the setting is compared.
                TMensagensDesligadas silencio(ctx.driver());
                EXPECT_EQ(ctx.driver().ExibeMensagem(QStringLiteral("falha"), mtErro, mrOk, mbOk), 0);
                if (lanca)
                    throw std::runtime_error("falha da biblioteca");
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(ctx.driver().ExibeMensagens, antes) << "before " << antes << ", raised " << lanca;
        }
    }
    EXPECT_TRUE(ctx.mensagens.Shown().isEmpty()) << ctx.mensagens.Shown().join(u'|').toStdString();
}
