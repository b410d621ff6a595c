/*
 * Stops the clock two seconds before midnight on a leap day, so advancing it by two must give 1
 * March.
 */
#include "FixedClock.h"

#include <gtest/gtest.h>

TEST(FixedClock, IsTheClockInForceWhileInstalled)
{
    const QDateTime momento(QDate(2024, 2, 29), QTime(23, 59, 58));
    {
        FixedClockGuard guarda(momento);
        EXPECT_EQ(Relogio().Agora(), momento);
        guarda.clock().AdvanceSeconds(2);
        EXPECT_EQ(Relogio().Hoje(), QDate(2024, 3, 1));
    }
    EXPECT_NE(Relogio().Agora(), momento.addSecs(2)); // the system clock again
}
