// The sticky label: where it and its control go, following each other's
// moves, and letting go of a control that goes away.
#include <gtest/gtest.h>
#include "ExtCtrls.h"
#include "LabelSkin.h"
#include "sLabel.h"

using namespace labels;

TEST(StickyLabel, PositionOnEachSide)
{
    const TRect ref(100, 50, 180, 71); // 80 x 21
    struct Case {
        TAlignTo side;
        int gap;
        TSize size;
        TPoint expected;
    } cases[] = {
        {altLeft, 2, TSize(40, 13), TPoint(58, 54)},
        {altRight, 2, TSize(40, 13), TPoint(182, 54)},
        {altTop, 2, TSize(40, 13), TPoint(100, 35)},
        {altBottom, 2, TSize(40, 13), TPoint(100, 73)},
        {altLeft, 0, TSize(10, 30), TPoint(90, 46)}, // taller than the reference: (21 - 30) / 2 = -4
        {altRight, 5, TSize(10, 22), TPoint(185, 50)},
    };
    for (const Case &c : cases) {
        const TPoint p = StickyPosition(ref, c.size, c.side, c.gap);
        EXPECT_EQ(p.X, c.expected.X) << int(c.side) << " gap " << c.gap;
        EXPECT_EQ(p.Y, c.expected.Y) << int(c.side) << " gap " << c.gap;
    }
    EXPECT_EQ(OppositeSide(altLeft), altRight);
    EXPECT_EQ(OppositeSide(altRight), altLeft);
    EXPECT_EQ(OppositeSide(altTop), altBottom);
    EXPECT_EQ(OppositeSide(altBottom), altTop);
}

namespace {

struct StickyForm {
    StickyForm()
    {
        form = NewForm();
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(120, 60, 80, 30);
        label = new TsStickyLabel(form.get());
        label->SetParent(form.get());
        label->SetCaption("Sticky");
        form->Show();
    }
    ~StickyForm() { form->Hide(); }
    std::unique_ptr<TForm> form;
    TPanel *panel;
    TsStickyLabel *label;
};

} // namespace

TEST(StickyLabel, FollowsItsControlAndDragsItAlong)
{
    StickyForm f;
    f.label->SetAttachTo(f.panel);
    const int lw = f.label->Width(), lh = f.label->Height();
    EXPECT_EQ(f.label->Left(), 120 - lw - 2);
    EXPECT_EQ(f.label->Top(), 60 + (30 - lh) / 2);

    // Moving and resizing the control move the label.
    f.panel->SetBounds(150, 100, 80, 50);
    EXPECT_EQ(f.label->Left(), 150 - lw - 2);
    EXPECT_EQ(f.label->Top(), 100 + (50 - lh) / 2);

    // Moving the label puts the control on its right at the same gap.
    f.label->SetBounds(10, 10, lw, lh);
    EXPECT_EQ(f.panel->Left(), 10 + lw + 2);
    EXPECT_EQ(f.panel->Top(), 10 + (lh - 50) / 2);
    EXPECT_EQ(f.label->Left(), 10); // and the label stays where it was put

    // Side and gap.
    f.label->SetAlignTo(altBottom);
    f.label->SetGap(6);
    EXPECT_EQ(f.label->Left(), f.panel->Left());
    EXPECT_EQ(f.label->Top(), f.panel->Top() + f.panel->Height() + 6);

    // Visibility and enabling follow the control.
    f.panel->SetEnabled(false);
    EXPECT_FALSE(f.label->Enabled());
    f.panel->SetVisible(false);
    EXPECT_FALSE(f.label->Visible());
    f.panel->SetVisible(true);
    EXPECT_TRUE(f.label->Visible());
}

TEST(StickyLabel, LeavesThroughTheHookChainWithOthersStillStanding)
{
    StickyForm f;
    // Another layer stands on the control before and after the label.
    struct Counter : TObject {
        TControlHook hook;
        int moves = 0;
        void Handle(TMessage &M)
        {
            if (M.Msg == WM_WINDOWPOSCHANGED)
                ++moves;
            hook.CallNext(M);
        }
    } below, above;
    below.hook.Install(f.panel, TWndMethod(&below, &Counter::Handle));
    f.label->SetAttachTo(f.panel);
    above.hook.Install(f.panel, TWndMethod(&above, &Counter::Handle));

    f.label->SetAttachTo(nullptr);
    f.panel->SetBounds(30, 30, 80, 30);
    EXPECT_GT(below.moves, 0);
    EXPECT_GT(above.moves, 0);
    EXPECT_TRUE(below.hook.Installed());
    EXPECT_TRUE(above.hook.Installed());
    const int left = f.label->Left();
    f.panel->SetBounds(40, 40, 80, 30);
    EXPECT_EQ(f.label->Left(), left); // no longer follows
}

TEST(StickyLabel, ControlOnAnotherFormGoesAwayFirst)
{
    StickyForm f;
    auto other = NewForm();
    auto *edit = new TPanel(other.get());
    edit->SetParent(other.get());
    edit->SetBounds(50, 50, 60, 20);
    f.label->SetAttachTo(edit);
    ASSERT_EQ(f.label->AttachTo(), edit);

    other.reset(); // frees the control with its form
    EXPECT_EQ(f.label->AttachTo(), nullptr);
    // The label lives on and can be moved and attached again.
    f.label->SetBounds(5, 5, f.label->Width(), f.label->Height());
    f.label->SetAttachTo(f.panel);
    EXPECT_EQ(f.label->AttachTo(), f.panel);
}

TEST(StickyLabel, LabelGoesAwayFirst)
{
    StickyForm f;
    f.label->SetAttachTo(f.panel);
    delete f.label;
    f.panel->SetBounds(10, 10, 50, 50); // no hook of the freed label runs
    EXPECT_EQ(f.panel->Left(), 10);
}
