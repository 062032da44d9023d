// The application installs the thread wake-up and the callback exception
// handler while the program starts. Both live in other units, which may start
// before or after the application's: whatever the order, the hooks must be set.
#include <gtest/gtest.h>
#include "Classes.h"
#include "Forms.h"

TEST(StartupHooks, ApplicationHooksSurviveTheStartOrderOfUnits)
{
    ASSERT_NE(Application, nullptr);
    EXPECT_TRUE(static_cast<bool>(WakeMainThread));
    EXPECT_TRUE(static_cast<bool>(ApplicationHandleException));
}

TEST(StartupHooks, AGlobalHookCanBeClearedAndSetAgain)
{
    TGlobalHook<int(int)> hook;
    EXPECT_FALSE(static_cast<bool>(hook));
    hook = [](int x) { return x + 1; };
    EXPECT_EQ(hook(1), 2);
    hook = nullptr;
    EXPECT_FALSE(static_cast<bool>(hook));
    hook = [](int x) { return x * 3; };
    EXPECT_EQ(hook(2), 6);
}
