// The skinned up-down: its buttons in the skin's colours by state, dimmed at
// their limits, stepping its edit by clicks (held down, repeating), keys and
// the wheel, with and without wrapping, in both orientations.
#include <gtest/gtest.h>

#include "StdCtrls.h"
#include "TabsTestSupport.h"
#include "sUpDown.h"

using namespace tabs;

namespace {

class UpDown : public TabsSuite {
protected:
    TsUpDown *Make(TUDOrientation Orientation, int W, int H)
    {
        auto *u = new TsUpDown(form_.get());
        u->AfterConstruction();
        u->SetOrientation(Orientation);
        u->SetBounds(40, 40, W, H);
        u->SetMax(10);
        u->SetParent(form_.get());
        return u;
    }
    // The main colour of the first and second buttons on screen.
    std::pair<TColor, TColor> Faces(TsUpDown *U)
    {
        PumpFor(10);
        auto shot = ClientBmp(U->WindowHandle());
        const TRect first = U->BtnRect();
        const TRect second = U->Orientation() == udVertical ? TRect(0, first.Bottom, U->Width(), U->Height())
                                                            : TRect(first.Right, 0, U->Width(), U->Height());
        return {MainColor(shot.get(), first), MainColor(shot.get(), second)};
    }
    // The middle of the first or second button, control coordinates.
    TPoint Middle(TsUpDown *U, bool First)
    {
        const TRect r = U->BtnRect();
        if (First)
            return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
        return U->Orientation() == udVertical ? TPoint(r.Width() / 2, r.Bottom + r.Height() / 2)
                                              : TPoint(r.Right + r.Width() / 2, r.Height() / 2);
    }
};

TEST_F(UpDown, ButtonsShowTheirStateAndDimAtTheirLimit)
{
    TsUpDown *u = Make(udVertical, 17, 35);
    u->SetPosition(10);
    Settle();
    // An odd height gives the second button the extra pixel.
    auto second = MakeBmp(17, 35 / 2);
    u->DrawBtn(second.get(), sbkBottom);
    EXPECT_EQ(second->Height(), 18);

    auto [top, bottom] = Faces(u);
    EXPECT_EQ(bottom, ScrollFace);
    EXPECT_NE(top, ScrollFace) << "the top button stands at Max: dimmed";
    EXPECT_NE(top, ScrollHot);

    // The mouse over the button at its limit leaves it unlit; over the other
    // it lights that one.
    const TPoint t = Middle(u, true), b = Middle(u, false);
    MouseMoveTo(u, t.X, t.Y);
    PumpFor(20);
    EXPECT_EQ(u->DrawingState(), dsDefault);
    MouseMoveTo(u, b.X, b.Y);
    ASSERT_TRUE(PumpUntil([&] { return u->DrawingState() == dsNextUp; }));
    EXPECT_EQ(Faces(u).second, ScrollHot);
    // More moves over the same button do not repaint it.
    UpdateWindow(u->WindowHandle());
    SendMessageA(u->WindowHandle(), WM_NCHITTEST, 0, 0);
    POINT s{b.X, b.Y};
    ClientToScreen(u->WindowHandle(), &s);
    SendMessageA(u->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
    EXPECT_FALSE(GetUpdateRect(u->WindowHandle(), nullptr, FALSE));
    // Leaving clears the look.
    MouseMoveToScreen(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return u->DrawingState() == dsDefault; }));
    SavePicture("updown_limit");
}

TEST_F(UpDown, DisabledDimsBothButtonsAndPrintsAsItShows)
{
    TsUpDown *u = Make(udHorizontal, 40, 18);
    u->SetPosition(5);
    u->SetEnabled(false);
    Settle();
    auto [left, right] = Faces(u);
    EXPECT_NE(left, ScrollFace);
    EXPECT_EQ(left, right);
    // Without ShowInaccessibility an enabled button at its limit is not dimmed.
    u->SetEnabled(true);
    u->SetShowInaccessibility(false);
    u->SetPosition(0);
    Settle();
    EXPECT_EQ(Faces(u).first, ScrollFace);
    // WM_PRINT paints the same picture.
    auto printed = MakeBmp(u->Width(), u->Height());
    SendMessageA(u->WindowHandle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()), PRF_CLIENT);
    auto shot = ClientBmp(u->WindowHandle());
    EXPECT_EQ(Snapshot(printed.get()), Snapshot(shot.get()));
}

TEST_F(UpDown, ClicksStepWithinTheRangeOrWrap)
{
    struct Case {
        TUDOrientation Orientation;
        bool Wrap;
        int Position;
        bool First;
        int Expected;
    };
    // The first button moves toward Max when vertical, toward Min when horizontal.
    const Case cases[] = {
        {udVertical, false, 5, true, 6},   {udVertical, false, 5, false, 4}, {udVertical, false, 10, true, 10},
        {udVertical, true, 10, true, 0},   {udVertical, false, 0, false, 0}, {udHorizontal, false, 5, true, 4},
        {udHorizontal, false, 5, false, 6}, {udHorizontal, true, 0, true, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << (c.Orientation == udVertical) << " wrap " << c.Wrap
                                        << " from " << c.Position << " first " << c.First);
        TsUpDown *u = Make(c.Orientation, c.Orientation == udVertical ? 17 : 34, c.Orientation == udVertical ? 34 : 17);
        u->SetWrap(c.Wrap);
        u->SetPosition(c.Position);
        Settle();
        const TPoint p = Middle(u, c.First);
        MouseClick(u, p.X, p.Y);
        PumpUntil([&] { return u->Position() == c.Expected; }, 500);
        EXPECT_EQ(u->Position(), c.Expected);
        MouseMoveToScreen(5, 5);
        delete u;
    }
}

TEST_F(UpDown, StepsItsEditByAHeldButtonKeysAndTheWheel)
{
    auto *edit = Add<TEdit>(40, 100, 60, 22);
    TsUpDown *u = Make(udVertical, 17, 22);
    u->SetMax(1000);
    u->SetAssociate(edit);
    int clicks = 0;
    struct TCounter {
        int *Count;
        void Click(TObject *, TUDBtnType) { ++*Count; }
    } counter{&clicks};
    u->OnClick = TUDClickEvent(&counter, &TCounter::Click);
    Settle();
    EXPECT_EQ(edit->Text(), "0");

    // Held down on the top button, it goes on stepping.
    const TPoint t = Middle(u, true);
    MouseMoveTo(u, t.X, t.Y);
    MouseLeft(true);
    EXPECT_TRUE(PumpUntil([&] { return u->Position() >= 3; }, 3000));
    MouseLeft(false);
    PumpFor(20);
    const int held = u->Position();
    EXPECT_GE(held, 3);
    EXPECT_EQ(edit->Text(), std::to_string(held));
    EXPECT_GE(clicks, 3);
    EXPECT_EQ(u->DrawingState(), dsPrevUp) << "released over the top button, that button is lit";

    // The arrow keys of the edit step it too, and so does the wheel.
    MouseMoveToScreen(5, 5);
    edit->SetFocus();
    KeyPress(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return u->Position() == held + 1; }));
    KeyPress(VK_DOWN);
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return u->Position() == held - 1; }));
    SendMessageA(edit->WindowHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_TRUE(PumpUntil([&] { return u->Position() == held; }));
    EXPECT_EQ(edit->Text(), std::to_string(u->Position()));
}

TEST_F(UpDown, ReleasingOverTheOtherButtonLightsTheOneUnderTheMouse)
{
    TsUpDown *u = Make(udVertical, 17, 40);
    u->SetPosition(5);
    Settle();
    const TPoint t = Middle(u, true), b = Middle(u, false);
    MouseMoveTo(u, b.X, b.Y);
    ASSERT_TRUE(PumpUntil([&] { return u->DrawingState() == dsNextUp; }));
    MouseLeft(true);
    ASSERT_TRUE(PumpUntil([&] { return u->DrawingState() == dsNextDown; }));
    MouseMoveTo(u, t.X, t.Y);
    MouseLeft(false);
    ASSERT_TRUE(PumpUntil([&] { return u->DrawingState() != dsNextDown; }));
    EXPECT_EQ(u->DrawingState(), dsPrevUp);
}

} // namespace
