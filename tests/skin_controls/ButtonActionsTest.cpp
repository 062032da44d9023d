// The skinned buttons bound to an action: the caption, the enabled state and
// the speed button's down state follow the action, the action's update runs
// at idle time and reaches the buttons, a click runs the action, and a glyph
// button showing the action's image dims it while the action is disabled
// (its whole face too, even where the program enabled the button itself).
#include <gtest/gtest.h>

#include "ActnList.h"
#include "ButtonTestSupport.h"
#include "ImgList.h"
#include "sBitBtn.h"
#include "sSpeedButton.h"

using namespace buttons;

namespace {

constexpr TColor ImageColor = 0x00FFFF; // yellow: the action's image

using TProbeBitBtn = TProbeFace<TsBitBtn>;
using TProbeSpeedButton = TProbeFace<TsSpeedButton>;

class ButtonActions : public ButtonSuite {
protected:
    void SetUp() override
    {
        ButtonSuite::SetUp();
        auto image = FramedGlyph({ImageColor});
        images_.AddMasked(image.get(), clFuchsia);
        list_ = new TActionList(form_.get());
        list_->SetImages(&images_);
        action_ = new TAction(form_.get());
        action_->SetActionList(list_);
        action_->SetCaption("Run");
        action_->SetImageIndex(0);
        action_->SetOnExecute(TNotifyEvent(this, &ButtonActions::Executed));
        action_->OnUpdate = TNotifyEvent(this, &ButtonActions::Updated);
    }

    template <class TProbe> TProbe *Add(int X, int Y, int W, int H)
    {
        auto *b = new TProbe(form_.get());
        b->AfterConstruction();
        b->SetBounds(X, Y, W, H);
        b->SetParent(form_.get());
        return b;
    }

    // One pass of the application's idle time, as the message loop has it
    // when its queue runs empty (a timer ends the wait for the next message).
    static void RunIdle()
    {
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, nullptr);
        MSG msg{};
        Application->Idle(msg);
        KillTimer(nullptr, timer);
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
    }

    void Executed(TObject *) { ++executes_; }
    void Updated(TObject *)
    {
        ++updates_;
        action_->SetEnabled(allow_);
    }

    TImageList images_{nullptr, 16, 16};
    TActionList *list_ = nullptr;
    TAction *action_ = nullptr;
    int executes_ = 0, updates_ = 0;
    bool allow_ = true;
};

TEST_F(ButtonActions, TheButtonsShowTheirActionAndAClickRunsIt)
{
    TProbeButton *push = AddButton(10, 10);
    TProbeBitBtn *glyph = Add<TProbeBitBtn>(10, 50, 100, 30);
    TProbeSpeedButton *speed = Add<TProbeSpeedButton>(10, 100, 100, 30);
    speed->SetAllowAllUp(true);
    action_->SetGroupIndex(1);
    const std::vector<TControl *> buttons{push, glyph, speed};
    for (TControl *b : buttons)
        b->SetAction(action_);
    for (TControl *b : buttons) {
        EXPECT_EQ(b->Caption(), "Run") << b->ClassName();
        EXPECT_TRUE(b->Enabled()) << b->ClassName();
    }
    // The speed button joins the action's group and is down while the action
    // is checked.
    EXPECT_EQ(speed->GroupIndex(), 1);
    EXPECT_FALSE(speed->Down());
    action_->SetChecked(true);
    EXPECT_TRUE(speed->Down());
    action_->SetChecked(false);
    EXPECT_FALSE(speed->Down());

    action_->SetCaption("Go");
    for (TControl *b : buttons)
        EXPECT_EQ(b->Caption(), "Go") << b->ClassName();

    // At idle time the action is updated, and its state reaches each button.
    allow_ = false;
    RunIdle();
    EXPECT_GE(updates_, 1);
    for (TControl *b : buttons)
        EXPECT_FALSE(b->Enabled()) << b->ClassName();
    EXPECT_FALSE(IsWindowEnabled(push->Handle()));
    allow_ = true;
    RunIdle();
    for (TControl *b : buttons)
        EXPECT_TRUE(b->Enabled()) << b->ClassName();

    // A click of the mouse on the push button runs the action, as does a
    // click of each of the others.
    PumpFor(20);
    MouseMoveTo(push, 30, 12);
    MouseLeft(true);
    MouseLeft(false);
    EXPECT_TRUE(PumpUntil([&] { return executes_ == 1; }, 1000));
    glyph->Click();
    speed->Click();
    EXPECT_EQ(executes_, 3);
    MouseMoveToScreen(5, 5);
}

TEST_F(ButtonActions, AGlyphButtonDimsTheImageOfItsDisabledAction)
{
    TProbeBitBtn *b = Add<TProbeBitBtn>(20, 20, 100, 30);
    auto own = FramedGlyph({clRed});
    b->SetGlyph(own.get());
    b->SetAction(action_);
    // The action's image replaces the button's own glyph.
    ASSERT_EQ(b->Glyph()->Width(), 16);
    auto glyphCentre = [&] {
        b->SkinData()->BGChanged = true;
        b->Repaint();
        PumpFor(20);
        const TRect img = b->ImgRect();
        return PixelColor(b->Cache(), (img.Left + img.Right) / 2, (img.Top + img.Bottom) / 2);
    };
    EXPECT_EQ(glyphCentre(), ImageColor);
    allow_ = false;
    RunIdle();
    ASSERT_FALSE(b->Enabled());
    const TColor dimmed = glyphCentre();
    EXPECT_NE(dimmed, ImageColor);
    EXPECT_NE(dimmed, clRed);
    const TColor disabledFace = b->FaceColor();
    // Enabled by the program while its action stays disabled: the face
    // keeps the disabled look.
    b->SetEnabled(true);
    EXPECT_NE(glyphCentre(), ImageColor);
    EXPECT_EQ(b->FaceColor(), disabledFace);
    allow_ = true;
    RunIdle();
    EXPECT_EQ(glyphCentre(), ImageColor);
    EXPECT_NE(b->FaceColor(), disabledFace);
}

} // namespace
