// The skinned system menu: what it shows for each kind of form, and that a
// right click on the caption drops it instead of the system's own.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "Menus.h"
#include "ProviderFixture.h"

using namespace forms;

TEST(SystemMenu, ItemsFollowTheBorderAndIcons)
{
    auto m = LoadSkin("Porcelain");
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        // The first four say which items are visible, the last two which are enabled; the enabled
        // state is checked for hidden items too.
        bool Min, Max, Restore, Size, EnMin, EnMax;
    };
    // The two icons do not act alike: a sizeable form without biMinimize still shows Minimize, but
    // disabled, while one without biMaximize has Maximize hidden as well as disabled.
    const Case cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, true, true, true, true, true, true},
        {bsSizeable, {biSystemMenu, biMaximize}, true, true, true, true, false, true},
        {bsSizeable, {biSystemMenu, biMinimize}, true, false, true, true, true, false},
        {bsSingle, {biSystemMenu, biMaximize}, false, true, true, true, false, true},
        {bsDialog, {biSystemMenu}, false, false, false, false, false, false},
        {bsToolWindow, {biSystemMenu}, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Style));
        SkinnedForm f(c.Style);
        f.Form->SetBorderIcons(c.Icons);
        TsSystemMenu *menu = f.Provider->SystemMenu;
        ASSERT_NE(menu, nullptr);
        // The icons were set after the form was shown, so the items are brought up to date here
        // before they are read.
        menu->UpdateItems();
        EXPECT_EQ(menu->ItemMinimize->Visible(), c.Min);
        EXPECT_EQ(menu->ItemMaximize->Visible(), c.Max);
        EXPECT_EQ(menu->ItemRestore->Visible(), c.Restore);
        EXPECT_EQ(menu->ItemSize->Visible(), c.Size);
        EXPECT_EQ(menu->ItemMinimize->Enabled(), c.EnMin);
        EXPECT_EQ(menu->ItemMaximize->Enabled(), c.EnMax);
        EXPECT_FALSE(menu->ItemRestore->Enabled()) << "a normal form has nothing to restore";
        EXPECT_TRUE(menu->ItemClose->Visible());
    }
}

namespace {
struct MenuSeen {
    bool open = false;
    RECT where{};
};
// A timer procedure has no parameter for the caller's data, so the result travels through this
// pointer, which must be set before the timer can fire.
MenuSeen *seen = nullptr;

// Called from the open menu's own message loop; EndMenu ends that loop and lets the test go on.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR Id, DWORD)
{
    // A timer repeats until killed, and one without a window is known only by the Id the system
    // gave it.
    KillTimer(nullptr, Id);
    if (HWND popup = FindWindowA("#32768", nullptr); popup && IsWindowVisible(popup)) {
        seen->open = true;
        GetWindowRect(popup, &seen->where);
    }
    EndMenu();
}
} // namespace

TEST(SystemMenu, RightClickOnTheCaptionDropsTheSkinnedMenuThere)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    ActivateWindow(f.Wnd());
    MenuSeen s;
    seen = &s;
    RECT wr{};
    GetWindowRect(f.Wnd(), &wr);
    const int x = wr.left + 120, y = wr.top + 8;
    EXPECT_EQ(SendMessageA(f.Wnd(), WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(x, y)), 0);
    // The timer must be running before the button goes up, because that call does not return while
    // the menu is open.
    SetTimer(nullptr, 0, 150, LookAndClose);
    SendMessageA(f.Wnd(), WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(x, y));
    seen = nullptr;
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.where.left, x);
    EXPECT_EQ(s.where.top, y);
    EXPECT_EQ(f.Provider->SystemMenu->ItemClose->Caption(), "&Close");
    PumpFor(20);
}
