// The tool bar: buttons clicked with real mouse input (the program hears
// the click), the hot face under the mouse on a flat bar (the window
// reports it) and on a raised one (the bar tracks it), a checked button's
// pressed face, a drop-down button's menu opened and closed, BorderWidth
// kept inside the client area (the face in place on screen and in print),
// and a custom-draw handler of the program's own still called under the
// skin and given back when the skin goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "BarsTestSupport.h"
#include "Menus.h"
#include "sToolBar.h"
#include "sVclUtils.h"

using namespace bars;

namespace {

class ToolBarTest : public BarsSuite {
protected:
    // A bar with a plain button, a check button, a separator and a
    // drop-down button, captions shown.
    TsToolBar *NewBar(bool Flat, TsToolBar *Bar = nullptr)
    {
        auto *bar = Bar ? Bar : new TsToolBar(form_.get());
        if (!Bar)
            bar->AfterConstruction();
        bar->SetFlat(Flat);
        bar->SetShowCaptions(true);
        bar->SetParent(form_.get());
        for (TToolButtonStyle style : {tbsButton, tbsCheck, tbsSeparator, tbsDropDown}) {
            auto *b = new TToolButton(form_.get());
            b->AfterConstruction();
            b->SetLeft(1000 + bar->ButtonCount());
            b->SetStyle(style);
            b->SetCaption(style == tbsSeparator ? "" : "Tool");
            b->SetParent(bar);
        }
        Settle();
        return bar;
    }
    TPoint Centre(TsToolBar *Bar, int Index)
    {
        const TRect r = Bar->ButtonRect(Index);
        return TPoint((r.Left + r.Right) / 2 - 4, (r.Top + r.Bottom) / 2);
    }
    TColor Shown(TsToolBar *Bar, int Index)
    {
        const TRect r = Bar->ButtonRect(Index);
        return TColor(ClientPixel(Bar->Handle(), r.Left + 3, r.Bottom - 3));
    }
    struct Clicks : TObject {
        int n = 0;
        void Click(TObject *) { ++n; }
    };
};

TEST_F(ToolBarTest, ButtonsAreLaidOutAndClicked)
{
    auto *bar = NewBar(true);
    ASSERT_EQ(bar->ButtonCount(), 4);
    // The buttons stand where the window put them, one after the other.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(bar->Buttons(i)->Left(), bar->Buttons(i - 1)->Left() + bar->Buttons(i - 1)->Width()) << i;
    EXPECT_EQ(bar->IndexByMouse(Centre(bar, 2)), -1); // the separator
    Clicks clicks;
    bar->Buttons(0)->OnClick = TNotifyEvent(&clicks, &Clicks::Click);
    const TPoint p = Centre(bar, 0);
    MouseClick(bar, p.X, p.Y);
    PumpUntil([&] { return clicks.n > 0; }, 1000);
    EXPECT_EQ(clicks.n, 1);
    // A check button stays down after its click and shows the pressed face.
    const TPoint c = Centre(bar, 1);
    MouseClick(bar, c.X, c.Y);
    PumpUntil([&] { return bar->Buttons(1)->Down(); }, 1000);
    EXPECT_TRUE(bar->Buttons(1)->Down());
    MouseMoveToScreen(5, 5);
    PumpFor(50);
    EXPECT_EQ(Shown(bar, 1), ToolButtonHot);
    EXPECT_EQ(Shown(bar, 0), ToolButtonColor);
    SaveWindowPng(bar->Handle(), "bars_toolbar");
}

TEST_F(ToolBarTest, TheHotButtonFollowsTheMouse)
{
    for (bool flat : {true, false}) {
        auto *bar = NewBar(flat);
        EXPECT_EQ(Shown(bar, 0), ToolButtonColor) << flat;
        const TPoint p = Centre(bar, 0);
        MouseMoveTo(bar, p.X, p.Y);
        PumpUntil([&] { return Shown(bar, 0) == ToolButtonHot; }, 1000);
        EXPECT_EQ(Shown(bar, 0), ToolButtonHot) << flat;
        // Only a raised bar tracks it itself.
        EXPECT_EQ(bar->HotIndex(), flat ? -1 : 0) << flat;
        // Onto the separator: the old button is normal again.
        const TPoint s = Centre(bar, 2);
        MouseMoveTo(bar, s.X + 4, s.Y);
        PumpUntil([&] { return Shown(bar, 0) == ToolButtonColor; }, 1000);
        EXPECT_EQ(Shown(bar, 0), ToolButtonColor) << flat;
        EXPECT_EQ(bar->HotIndex(), -1) << flat;
        MouseMoveToScreen(5, 5);
        PumpFor(20);
        delete bar;
    }
}

// While the drop-down menu is open: what the bar says, then the menu closed.
TsToolBar *watchedBar = nullptr;
TToolButton *droppedWhileOpen = nullptr;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    droppedWhileOpen = watchedBar->DroppedButton();
    EndMenu();
}

TEST_F(ToolBarTest, ADropDownButtonOpensItsMenu)
{
    auto *bar = NewBar(true);
    auto *menu = new TPopupMenu(form_.get());
    auto *item = new TMenuItem(menu);
    item->SetCaption("Item");
    menu->Items()->Add(item);
    bar->Buttons(3)->SetDropdownMenu(menu);
    watchedBar = bar;
    droppedWhileOpen = nullptr;
    const TRect r = bar->ButtonRect(3);
    SetTimer(nullptr, 0, 150, CloseMenu);
    MouseClick(bar, r.Right - 5, (r.Top + r.Bottom) / 2);
    PumpUntil([&] { return droppedWhileOpen != nullptr; }, 2000);
    PumpFor(30);
    EXPECT_EQ(droppedWhileOpen, bar->Buttons(3));
    EXPECT_EQ(bar->DroppedButton(), nullptr);
}

// BorderWidth stays inside the client area, as the framework keeps it (the
// inset of aligned children): the client area starts after the bar's edges
// alone, the screen shows the bar's face where it was painted around the
// buttons, and a print equals the screen. The face has many colours, so that
// a face out of place shows.
TEST_F(ToolBarTest, BorderWidthLeavesTheFaceInPlaceOnScreenAndInPrint)
{
    for (const int borderWidth : {0, 4}) {
        SCOPED_TRACE(borderWidth);
        auto *bar = NewBar(true);
        bar->SkinData()->SetSkinSection("PATCHWORK");
        bar->SetBorderWidth(borderWidth);
        Settle();
        const TPoint client = EKClientRect(bar->Handle()).TopLeft();
        ASSERT_EQ(client, TPoint(0, 2)) << "the top edge alone";
        EXPECT_EQ(bar->ClientOffset(), client);
        TRect buttons = bar->ButtonRect(0);
        for (int i = 1; i < bar->ButtonCount(); ++i) {
            const TRect r = bar->ButtonRect(i);
            buttons = TRect(std::min(buttons.Left, r.Left), std::min(buttons.Top, r.Top),
                            std::max(buttons.Right, r.Right), std::max(buttons.Bottom, r.Bottom));
        }
        OffsetRect(buttons, client.X, client.Y);
        ExpectFaceInPlaceAndPrintedAsShown(bar, bar->SkinData()->FCacheBmp.get(), buttons,
                                           "bars_toolbar_border_" + std::to_string(borderWidth));
        delete bar;
    }
}

struct UserDraw : TObject {
    int calls = 0;
    void DrawButton(TToolBar *, TToolButton *, TCustomDrawState, TCustomDrawStage, TTBCustomDrawFlags &, bool &)
    {
        ++calls;
    }
};

TEST_F(ToolBarTest, TheProgramsCustomDrawIsKeptAndGivenBack)
{
    UserDraw user;
    const TTBAdvancedCustomDrawBtnEvent theirs(&user, &UserDraw::DrawButton);
    auto *bar = new TsToolBar(form_.get());
    bar->OnAdvancedCustomDrawButton = theirs;
    bar->AfterConstruction();
    NewBar(true, bar);
    EXPECT_FALSE(bar->OnAdvancedCustomDrawButton == theirs);
    EXPECT_GT(user.calls, 0);
    // The skin painted the buttons all the same.
    EXPECT_EQ(Shown(bar, 0), ToolButtonColor);
    // The skin goes: the program's handler is back.
    bar->SkinData()->SetSkinSection("NOSUCHSECTION");
    SendAMessage(bar, EK_REFRESH, reinterpret_cast<LPARAM>(manager_));
    EXPECT_TRUE(bar->OnAdvancedCustomDrawButton == theirs);
}

} // namespace
