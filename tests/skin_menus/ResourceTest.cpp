// Opening and closing skinned popup menus leaves nothing behind.
#include <gtest/gtest.h>

#include "GuiObjects.h"
#include "GuiTest.h"
#include "MenuFixture.h"

using namespace menus;

TEST(MenuResources, TwoHundredMenusLeaveNoGdiObjectBehind)
{
    auto m = LoadSkin("Glacier");
    SkinnedForm f;
    auto *menu = new TPopupMenu(f.Form);
    for (const char *caption : {"One", "-", "Two", "Three"}) {
        auto *item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    menu->Items()->Items(0)->SetChecked(true);
    menu->Items()->Items(3)->SetEnabled(false);
    Painter(m.get())->HookPopupMenu(menu, true);
    // One round first: what is made once (fonts, the popup list window) stays.
    ASSERT_TRUE(OpenMenu(menu, "", 200, 150, 20).Open);
    const DWORD before = GdiObjectCount();
    int shown = 0;
    for (int i = 0; i < 200; ++i)
        shown += OpenMenu(menu, "", 200, 150, 5).Open ? 1 : 0;
    const DWORD after = GdiObjectCount();
    EXPECT_EQ(shown, 200);
    EXPECT_GT(before, 0u) << "the count of GDI objects is not known here";
    EXPECT_LE(after, before);
    EXPECT_EQ(MenuBGBmp, nullptr);
}
