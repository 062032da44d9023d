// The skinned tab control: its selection is its own while skinned (clicks,
// keys, TabIndex, CanChange), its tabs are painted by the skin in their
// rectangles read from the native control, rows keep their order, and a
// skinned scroller scrolls a strip that does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <vector>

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

    // Selecting tab 0 moves its row next to the page, last in the array.
    MoveTabRowLast(tabs, 2, tpTop);
    const int order[] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs[static_cast<size_t>(i)].TabIndex, order[i]);
    EXPECT_EQ(tabs[2].Caption, "T0");
    EXPECT_EQ(tabs[3].Row, 1);
    EXPECT_EQ(tabs[2].R, TRect(2, 21, 50, 41));
    EXPECT_EQ(tabs[0].R, TRect(2, 1, 60, 21));
}

// Tab i's rectangle in Tabs.
TRect SlotOf(const TsTabsArray &Tabs, int Index)
{
    for (const TsTabInfo &t : Tabs)
        if (t.TabIndex == Index)
            return t.R;
    return TRect();
}

TEST(TabLayout, RowsOfUnequalLengthMoveWhole)
{
    // Three rows of 3, 2 and 4 tabs (tab order from the outer edge in), on
    // each side of the control. Whichever row is selected moves next to the
    // page with all its tabs and only its tabs; the rows it passes move out
    // by one; every tab keeps its place along the strip.
    const int rowOf[] = {0, 0, 0, 1, 1, 2, 2, 2, 2};
    const int along[][2] = {{2, 40}, {40, 90}, {90, 120}, {2, 70}, {70, 120},
                            {2, 30}, {30, 60}, {60, 90}, {90, 120}};
    const int s = 20; // the row thickness
    for (TTabPosition pos : {tpTop, tpBottom, tpLeft, tpRight})
        for (int selectedRow = 0; selectedRow < 3; ++selectedRow) {
            SCOPED_TRACE("position " + std::to_string(int(pos)) + " row " + std::to_string(selectedRow));
            const bool horizontal = pos == tpTop || pos == tpBottom;
            // The native control lays the rows out in any order; here the
            // selected row (as the platform does) already next to the page.
            TsTabsArray tabs;
            for (int i = 0; i < 9; ++i) {
                const int nativeLine = (rowOf[i] - selectedRow + 5) % 3; // 0 outer .. 2 inner
                const int a = 2 + nativeLine * s;
                TRect r = horizontal ? TRect(along[i][0], a, along[i][1], a + s)
                                     : TRect(a, along[i][0], a + s, along[i][1]);
                TsTabInfo t;
                t.Caption = "T" + std::to_string(i);
                t.TabIndex = i;
                t.R = r;
                t.Width = r.Width();
                t.Height = r.Height();
                tabs.push_back(t);
            }
            PlaceTabRows(tabs, pos, 3, 200, 200);
            // Before the move, row 3 (outer) holds tabs 0..2, row 1 tabs 5..8.
            for (int i = 0; i < 9; ++i)
                ASSERT_EQ(tabs[static_cast<size_t>(i)].Row, 3 - rowOf[i]) << i;
            const TsTabsArray placed = tabs;
            const int row = 3 - selectedRow;
            MoveTabRowLast(tabs, row, pos);
            ASSERT_EQ(tabs.size(), 9u);
            // The line each tab now lies on, from its row before the move.
            auto lineOfRow = [&](int Row) {
                for (const TsTabInfo &t : placed)
                    if (t.Row == Row)
                        return horizontal ? std::pair<int, int>{t.R.Top, t.R.Bottom}
                                          : std::pair<int, int>{t.R.Left, t.R.Right};
                return std::pair<int, int>{0, 0};
            };
            for (int i = 0; i < 9; ++i) {
                const int before = 3 - rowOf[i];
                const int after = before == row ? 1 : before < row ? before + 1 : before;
                const TRect r = SlotOf(tabs, i), was = SlotOf(placed, i);
                const auto [a, b] = lineOfRow(after);
                if (horizontal) {
                    EXPECT_EQ(r, TRect(was.Left, a, was.Right, b)) << "tab " << i;
                } else {
                    EXPECT_EQ(r, TRect(a, was.Top, b, was.Bottom)) << "tab " << i;
                }
            }
            // Outer rows first, the row next to the page last, each in tab order.
            for (size_t i = 1; i < tabs.size(); ++i) {
                EXPECT_GE(tabs[i - 1].Row, tabs[i].Row);
                if (tabs[i - 1].Row == tabs[i].Row) {
                    EXPECT_LT(tabs[i - 1].TabIndex, tabs[i].TabIndex);
                }
            }
            EXPECT_EQ(tabs.back().Row, 1);
        }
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

TEST(TabLayout, TheSelectedTabGrowsOverThePageBorderAndTheOthersReachUnderIt)
{
    // Amounts added to the native rectangle's left, top, right and bottom.
    const struct {
        TTabPosition Position;
        bool Active, TabControl;
        int L, T, R, B;
    } cases[] = {
        {tpTop, true, false, -2, -2, 2, 2},    {tpTop, false, false, 0, 0, -1, 4},
        {tpTop, true, true, -2, -1, 2, 2},     {tpTop, false, true, 0, 0, -1, 5},
        {tpBottom, true, false, -2, -3, 2, 1}, {tpBottom, false, true, 0, -2, -1, 0},
        {tpLeft, true, true, -1, -2, 3, 1},    {tpLeft, false, false, 0, -1, 3, 0},
        {tpRight, true, false, -3, -2, 1, 2},  {tpRight, false, true, -2, -1, -1, 0},
    };
    const TRect native(10, 20, 60, 40);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.Position << (c.Active ? " active" : "")
                                        << (c.TabControl ? " tab control" : " page control"));
        EXPECT_EQ(SkinTabAdjust(native, tsTabs, c.Position, c.Active, c.TabControl),
                  TRect(10 + c.L, 20 + c.T, 60 + c.R, 40 + c.B));
        // Buttons and flat buttons keep their rectangle, and so does an empty one.
        EXPECT_EQ(SkinTabAdjust(native, tsButtons, c.Position, c.Active, c.TabControl), native);
        EXPECT_EQ(SkinTabAdjust(native, tsFlatButtons, c.Position, c.Active, c.TabControl), native);
        EXPECT_EQ(SkinTabAdjust(TRect(5, 5, 5, 30), tsTabs, c.Position, c.Active, c.TabControl), TRect(5, 5, 5, 30));
    }
}

TEST(TabLayout, ASideTabsCaptionTakesAnUprightFontTurnedTheWayOfItsSide)
{
    TBitmap bmp(8, 8, pf24bit);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-13);
    font.SetStyle(TFontStyles{fsBold, fsItalic});
    font.SetColor(clRed);
    for (const int angle : {-2700, -900}) {
        SetRotatedTabFont(bmp.Canvas(), &font, angle, nullptr, -1, 0);
        TFont *f = bmp.Canvas()->Font();
        EXPECT_EQ(f->Name(), "Arial");
        EXPECT_EQ(f->Height(), -13);
        EXPECT_EQ(f->Orientation(), angle);
        EXPECT_FALSE(f->Style().Contains(fsBold)) << "always normal weight";
        EXPECT_TRUE(f->Style().Contains(fsItalic));
        EXPECT_EQ(f->Color(), clRed) << "without a section the font's own colour";
    }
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

TEST_F(TabControl, RowsOfUnequalLengthMoveWholeWhenATabOfAnOuterRowIsSelected)
{
    TsTabControl *t = Add<TsTabControl>(10, 10, 250, 160);
    t->SetMultiLine(true);
    for (const char *caption : {"Sources", "Profile", "Output folder and names", "Log", "Queue"})
        t->Tabs()->Add(caption);
    const int count = t->Tabs()->Count();
    t->SetTabIndex(count - 1);
    Settle();
    ASSERT_TRUE(t->OwnCalc());
    // The native rows: tabs grouped by their line on the strip.
    std::map<int, std::vector<int>> native;
    for (int i = 0; i < count; ++i)
        native[t->TabRect(i).Top].push_back(i);
    ASSERT_GE(native.size(), 2u) << "the tabs fit on one row";
    std::set<size_t> lengths;
    for (const auto &row : native)
        lengths.insert(row.second.size());
    ASSERT_GT(lengths.size(), 1u) << "the rows are of equal length";

    // A real click on tab 0, on the outer row, selects it.
    const int slot0 = t->ActualIndex(0);
    ASSERT_GE(slot0, 0);
    const TRect first = t->SkinTabs()[static_cast<size_t>(slot0)].R;
    ASSERT_GT(t->SkinTabs()[static_cast<size_t>(slot0)].Row, 1);
    MouseClick(t, first.Left + first.Width() / 2, first.Top + first.Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return t->TabIndex() == 0; }));
    Settle();
    SavePicture("tabcontrol_unequal_rows");

    // Each native row is still one row of the skin layout, holding just its
    // own tabs where the native control puts them along the strip, and the
    // row of tab 0 lies next to the page.
    std::map<int, int> lineOfRow; // native row -> skin line
    for (const auto &[nativeTop, members] : native) {
        const int line = t->SkinTabs()[static_cast<size_t>(t->ActualIndex(members.front()))].R.Top;
        for (int i : members) {
            const TsTabInfo &tab = t->SkinTabs()[static_cast<size_t>(t->ActualIndex(i))];
            EXPECT_EQ(tab.R.Top, line) << "tab " << i << " left its row";
            EXPECT_EQ(tab.Caption, t->Tabs()->Strings(i));
            EXPECT_EQ(tab.R.Left, t->TabRect(i).Left) << "tab " << i;
            EXPECT_EQ(tab.R.Width(), t->TabRect(i).Width()) << "tab " << i;
            const TPoint middle(tab.R.Left + tab.R.Width() / 2, tab.R.Top + tab.R.Height() / 2);
            EXPECT_EQ(t->IndexOfSkinTab(middle.X, middle.Y), i);
        }
        lineOfRow[nativeTop] = line;
    }
    std::set<int> lines;
    for (const auto &row : lineOfRow)
        lines.insert(row.second);
    EXPECT_EQ(lines.size(), native.size()) << "two rows share a line";
    const TsTabInfo &selected = t->SkinTabs()[static_cast<size_t>(t->ActiveTabIndex())];
    EXPECT_EQ(selected.TabIndex, 0);
    EXPECT_EQ(selected.Row, 1);
    EXPECT_EQ(selected.R.Top, *lines.rbegin()) << "the selected row is not next to the page";

    // The faces read back where the layout puts them: the selected tab's
    // face on tab 0, the normal face on the others.
    auto shot = ClientBmp(t->WindowHandle());
    for (int i = 0; i < count; ++i) {
        const TRect r = t->SkinTabs()[static_cast<size_t>(t->ActualIndex(i))].R;
        EXPECT_EQ(MainColor(shot.get(), TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Top + 5)),
                  i == 0 ? TabFace[2] : TabFace[0])
            << "tab " << i;
    }
}

namespace {

// The pixels of a rectangle of Bmp that Is picks out, and the box around them.
struct TInk {
    int Count = 0;
    TRect Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};
template <typename F> TInk InkOf(TBitmap *Bmp, const TRect &R, F Is)
{
    TInk ink;
    for (int y = std::max<LONG>(R.Top, 0); y < std::min<LONG>(R.Bottom, Bmp->Height()); ++y)
        for (int x = std::max<LONG>(R.Left, 0); x < std::min<LONG>(R.Right, Bmp->Width()); ++x)
            if (Is(PixelColor(Bmp, x, y))) {
                ++ink.Count;
                ink.Box = TRect(std::min<LONG>(ink.Box.Left, x), std::min<LONG>(ink.Box.Top, y),
                                std::max<LONG>(ink.Box.Right, x + 1), std::max<LONG>(ink.Box.Bottom, y + 1));
            }
    return ink;
}
// Dark text (the skin's is black), its smoothed edges left out.
bool IsDark(TColor C) { return (C & 0xFF) + (C >> 8 & 0xFF) + (C >> 16 & 0xFF) < 300; }
// The darkest pixel of a rectangle: the core of a caption's strokes.
TColor Darkest(TBitmap *Bmp, const TRect &R)
{
    TColor best = 0xFFFFFF;
    auto sum = [](TColor C) { return (C & 0xFF) + (C >> 8 & 0xFF) + (C >> 16 & 0xFF); };
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (sum(PixelColor(Bmp, x, y)) < sum(best))
                best = PixelColor(Bmp, x, y);
    return best;
}

// Pixels that differ between two pictures inside R.
int Differing(TBitmap *A, TBitmap *B, const TRect &R)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            n += PixelColor(A, x, y) != PixelColor(B, x, y);
    return n;
}

} // namespace

class TabPainting : public TabControl {
protected:
    // Another control to take the focus away.
    TEdit *Elsewhere()
    {
        auto *e = new TEdit(form_.get());
        e->SetBounds(400, 300, 60, 22);
        e->SetParent(form_.get());
        return e;
    }
    // The slot of tab Tab.
    static TRect Slot(TsTabControl *T, int Tab) { return T->SkinTabs()[static_cast<size_t>(T->ActualIndex(Tab))].R; }
    // The control's picture once it has the focus.
    std::unique_ptr<TBitmap> FocusedShot(TsTabControl *T)
    {
        T->SetFocus();
        Settle();
        EXPECT_TRUE(T->Focused());
        return ClientBmp(T->WindowHandle());
    }
};

TEST_F(TabPainting, SideCaptionsAreTurnedGreyWhenDisabledAndTheFocusedTabIsFramed)
{
    TEdit *other = Elsewhere();
    for (TTabPosition position : {tpLeft, tpRight}) {
        SCOPED_TRACE(position == tpLeft ? "left" : "right");
        auto *t = Add<TsTabControl>(10, 10, 220, 300);
        t->SetTabPosition(position);
        for (const char *caption : {"WWW      ", "WWW      "})
            t->Tabs()->Add(caption);
        t->SetTabIndex(0);
        other->SetFocus();
        Settle();
        ASSERT_TRUE(t->OwnCalc());
        // Inside each tab's frame.
        auto inside = [&](int Tab) { return Inner(Slot(t, Tab), 3); };
        auto shot = ClientBmp(t->WindowHandle());
        SavePicture(position == tpLeft ? "tabcontrol_left_captions" : "tabcontrol_right_captions");
        for (int tab : {0, 1}) {
            const TRect r = inside(tab);
            const TInk ink = InkOf(shot.get(), r, IsDark);
            ASSERT_GT(ink.Count, 20) << "tab " << tab << " shows no caption";
            EXPECT_EQ(Darkest(shot.get(), r), clBlack) << "tab " << tab;
            // Turned: the line runs along the tab. The caption ends in
            // blanks, so its letters stand toward where it starts: at the
            // bottom on the left side (it runs upward), at the top on the
            // right (it runs downward).
            EXPECT_GT(ink.Box.Height(), 2 * ink.Box.Width()) << "tab " << tab;
            const int shift = (ink.Box.Top + ink.Box.Bottom) / 2 - (r.Top + r.Bottom) / 2;
            if (position == tpLeft) {
                EXPECT_GT(shift, 4) << "tab " << tab;
            } else {
                EXPECT_LT(shift, -4) << "tab " << tab;
            }
        }

        // The focused control frames its selected tab only.
        auto focused = FocusedShot(t);
        EXPECT_GT(Differing(shot.get(), focused.get(), inside(0)), 20) << "no focus frame";
        EXPECT_EQ(Differing(shot.get(), focused.get(), inside(1)), 0);
        other->SetFocus();

        // Disabled: the same captions in grey.
        t->SetEnabled(false);
        Settle();
        auto disabled = ClientBmp(t->WindowHandle());
        SavePicture(position == tpLeft ? "tabcontrol_left_disabled" : "tabcontrol_right_disabled");
        for (int tab : {0, 1})
            EXPECT_EQ(Darkest(disabled.get(), inside(tab)), TColor(0x808080)) << "tab " << tab;
        delete t;
    }
}

TEST_F(TabPainting, ATopTabIsFramedWhenFocusedAndSelectedOnlyWhenItHasACaption)
{
    TEdit *other = Elsewhere();
    auto *t = Add<TsTabControl>(10, 10, 300, 120);
    t->Tabs()->Add("");
    t->Tabs()->Add("Second");
    t->SetTabIndex(0);
    other->SetFocus();
    Settle();
    auto slot = [&](int Tab) { return Slot(t, Tab); };
    auto before = ClientBmp(t->WindowHandle());
    auto after = FocusedShot(t);
    EXPECT_EQ(Differing(before.get(), after.get(), slot(0)), 0) << "an empty caption got a frame";
    EXPECT_EQ(Differing(before.get(), after.get(), slot(1)), 0);

    t->SetTabIndex(1);
    Settle();
    auto framed = ClientBmp(t->WindowHandle());
    other->SetFocus();
    Settle();
    auto unframed = ClientBmp(t->WindowHandle());
    SavePicture("tabcontrol_focus");
    // A dotted frame around the caption, inside the tab's own frame.
    EXPECT_GT(Differing(framed.get(), unframed.get(), Inner(slot(1), 2)), 20);
    EXPECT_EQ(Differing(framed.get(), unframed.get(), slot(0)), 0);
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
