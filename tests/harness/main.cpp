// Test entry: every test runs inside the till's application object on the offscreen
// platform, so form tests and plain tests share one executable per folder, and an event
// that would be refused or guarded in the till is refused or guarded in tests too.
#include "core/config/forms/AplicacaoPdv.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacaoPdv app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
