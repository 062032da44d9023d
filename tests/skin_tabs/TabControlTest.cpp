// The skinned tab control: its selection is its own while skinned (clicks,
// keys, TabIndex, CanChange), its tabs are painted by the skin in their
// rectangles read from the native control, rows keep their order, and a
// skinned scroller scrolls a strip that does not fit.
#include <gtest/gtest.h>

#include "TabsTestSupport.h"
#include "sTabControl.h"
#include "sUpDown.h"

using namespace tabs;

namespace {

// ---- the layout alone

TsTabsArray Slots(std::initializer_list<TRect> Rects)
{
    TsTabsArray a;
    int i = 0;
    for (const TRect &r : Rects) {
        TsTabInfo t;
        t.Caption = "T" + std::to_string(i);
        t.TabIndex = i++;
        t.R = r;
        t.Width = r.Width();
        t.Height = r.Height();
        a.push_back(t);
    }
    return a;
}

TEST(TabLayout, RowsKeepTabOrderFromTheOuterEdgeAndTheSelectedRowMovesNextToThePage)
{
    // Two native rows of a top strip 100 high: the native control put the
    // row of tabs 2 and 3 on top (it holds the selection last time).
    TsTabsArray tabs = Slots({{2, 22, 50, 42}, {50, 22, 90, 42}, {2, 2, 60, 22}, {60, 2, 100, 22}});
    PlaceTabRows(tabs, tpTop, 2, 200, 100);
    // Tabs 0 and 1 lead: the outer row (2) at the top; tabs 2 and 3 row 1 below.
    EXPECT_EQ(tabs[0].Row, 2);
    EXPECT_EQ(tabs[1].Row, 2);
    EXPECT_EQ(tabs[2].Row, 1);
    EXPECT_EQ(tabs[0].R.Top, 1);
    EXPECT_EQ(tabs[0].R.Bottom, 21);
    EXPECT_EQ(tabs[3].R.Top, 21);
    for (const TsTabInfo &t : tabs)
        EXPECT_TRUE(t.Placed);

    // Selecting tab 0 moves its row's tabs into the last slots.
    MoveTabRowLast(tabs, 2);
    const int order[] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs[static_cast<size_t>(i)].TabIndex, order[i]);
    EXPECT_EQ(tabs[2].Caption, "T0");
    EXPECT_EQ(tabs[3].Row, 1);
    // The slots stay where they were.
    EXPECT_EQ(tabs[0].R.Left, 2);
    EXPECT_EQ(tabs[3].R.Right, 100);
}

TEST(TabLayout, FindNextTabWraps)
{
    struct Case {
        int Index, Count;
        bool Forward;
        int Expected;
    };
    const Case cases[] = {{0, 3, true, 1}, {2, 3, true, 0}, {0, 3, false, 2}, {-1, 3, true, 0}, {-1, 3, false, 2},
                          {1, 0, true, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(FindNextTab(c.Index, c.Count, c.Forward), c.Expected) << c.Index << " of " << c.Count;
}

// ---- on a window

class TabControl : public TabsSuite {
protected:
    TsTabControl *Make(int Count, int W = 360, int H = 160)
    {
        auto *t = Add<TsTabControl>(10, 10, W, H);
        for (int i = 0; i < Count; ++i)
            t->Tabs()->Add("Tab " + std::to_string(i));
        return t;
    }
    // The middle of tab Index's native rectangle.
    TPoint TabMiddle(TsTabControl *T, int Index)
    {
        const TRect r = T->TabRect(Index);
        return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
public:
    bool allow_ = true;
    int changes_ = 0;
    void Changing(TObject *, bool &AllowChange) { AllowChange = allow_; }
    void Changed(TObject *) { ++changes_; }
};

TEST_F(TabControl, IndexIsMinusOneWithoutTabsAndRefusesTabsThatDoNotExist)
{
    TsTabControl *t = Make(0);
    Settle();
    ASSERT_TRUE(t->OwnCalc());
    EXPECT_EQ(t->TabIndex(), -1);
    t->Tabs()->Add("One");
    t->Tabs()->Add("Two");
    t->SetTabIndex(1);
    EXPECT_EQ(t->TabIndex(), 1);
    for (int bad : {2, 7, -5}) {
        t->SetTabIndex(bad);
        EXPECT_EQ(t->TabIndex(), 1) << bad;
    }
}

TEST_F(TabControl, AClickSelectsATabUnlessChangingRefuses)
{
    TsTabControl *t = Make(4);
    t->OnChanging = TTabChangingEvent(this, &TabControl::Changing);
    t->OnChange = TNotifyEvent(this, &TabControl::Changed);
    t->SetTabIndex(0);
    Settle();
    changes_ = 0;
    const TPoint p = TabMiddle(t, 2);
    MouseClick(t, p.X, p.Y);
    ASSERT_TRUE(PumpUntil([&] { return t->TabIndex() == 2; }));
    EXPECT_EQ(changes_, 1);
    // The native selection follows the control's own.
    EXPECT_EQ(SendMessageA(t->WindowHandle(), TCM_GETCURSEL, 0, 0), 2);

    allow_ = false;
    const TPoint q = TabMiddle(t, 1);
    MouseClick(t, q.X, q.Y);
    PumpFor(50);
    EXPECT_EQ(t->TabIndex(), 2);
    EXPECT_EQ(changes_, 1);
}

TEST_F(TabControl, KeysMoveTheSelection)
{
    TsTabControl *t = Make(3);
    t->SetTabIndex(0);
    Settle();
    t->SetFocus();
    PumpFor(10);
    struct Step {
        WORD Key;
        bool Ctrl;
        int Expected;
    };
    const Step steps[] = {{VK_RIGHT, false, 1}, {VK_END, false, 2}, {VK_RIGHT, false, 0}, {VK_LEFT, false, 2},
                          {VK_HOME, false, 0},  {VK_RIGHT, true, 0}, {VK_UP, false, 0}};
    for (const Step &s : steps) {
        KeyPress(s.Key, false, s.Ctrl);
        PumpFor(30);
        EXPECT_EQ(t->TabIndex(), s.Expected) << "key " << s.Key << " ctrl " << s.Ctrl;
    }
}

TEST_F(TabControl, TabsArePaintedInTheSkinsColoursWhereTheNativeControlPutsThem)
{
    TsTabControl *t = Make(3);
    t->SetTabIndex(1);
    Settle();
    auto shot = ClientBmp(t->WindowHandle());
    for (int i = 0; i < 3; ++i) {
        const TRect r = t->TabRect(i);
        const TColor expected = i == 1 ? TabFace[2] : TabFace[0];
        // Inside the frame, away from the caption's row.
        const TRect band(r.Left + 3, r.Top + 3, r.Right - 3, r.Top + 5);
        EXPECT_EQ(MainColor(shot.get(), band), expected) << "tab " << i;
    }
    const TRect page = t->PageRect();
    EXPECT_EQ(MainColor(shot.get(), Inner(page, 6)), PageColor);
    // The selected tab reaches over the page's border.
    const TRect active = t->SkinTabRect(t->ActiveTabIndex());
    EXPECT_GT(active.Bottom, page.Top);
    SavePicture("tabcontrol");

    // Button styles are not enlarged and take their own section.
    t->SetStyle(tsButtons);
    Settle();
    EXPECT_EQ(t->SkinTabRect(0).Width(), t->TabRect(0).Width());
    EXPECT_EQ(t->SkinTabRect(0).Height(), t->TabRect(0).Height());
    shot = ClientBmp(t->WindowHandle());
    const TRect r = t->TabRect(0);
    EXPECT_EQ(MainColor(shot.get(), TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Top + 5)), ButtonFace[0]);
}

TEST_F(TabControl, ASkinnedScrollerScrollsAStripThatDoesNotFit)
{
    TsTabControl *t = Make(12, 240, 120);
    t->SetTabIndex(0);
    Settle();
    TsUpDown *u = t->Scroller();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(FindWindowExA(t->WindowHandle(), nullptr, UPDOWN_CLASSA, nullptr), nullptr)
        << "the native scroller gives way to the skinned one";
    EXPECT_EQ(u->Left() + u->Width(), t->Width());
    const int before = t->TabRect(0).Left;
    MouseClick(u, u->Width() * 3 / 4, u->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return t->TabRect(0).Left < before; }));
    EXPECT_EQ(u->Position(), 1);
    // The skin layout follows the scrolled strip.
    EXPECT_EQ(t->SkinTabs()[0].R.Left, t->TabRect(0).Left);
    SavePicture("tabcontrol_scroller");

    // Several rows need no scroller.
    t->SetMultiLine(true);
    Settle();
    EXPECT_EQ(t->Scroller(), nullptr);
}

TEST_F(TabControl, ASkinRemovedGivesTheSelectionBackToTheNativeControl)
{
    TsTabControl *t = Make(3);
    t->SetTabIndex(2);
    Settle();
    t->SkinData()->SetSkinSection("NOSUCHSECTION");
    PumpFor(20);
    EXPECT_FALSE(t->OwnCalc());
    EXPECT_EQ(t->TabIndex(), 2);
    t->SkinData()->SetSkinSection("PAGECONTROL");
    PumpFor(20);
    EXPECT_TRUE(t->OwnCalc());
    EXPECT_EQ(t->TabIndex(), 2);
}

} // namespace
