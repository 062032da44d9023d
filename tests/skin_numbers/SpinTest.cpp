// The spin edits: stepping by the buttons held down (the first repeat after
// 400 ms, then every 100 ms, one more step on release over the button, none
// when released away), by the arrow keys and by the wheel (whole notches and
// the fine wheel's partial ones adding up), the keys each edit takes or
// refuses with a beep (the minus where the range is negative, Enter without
// a beep, nothing typed without EditorEnabled), the range applied on leaving,
// and the time picker's fields; the buttons with the edit's own manager.
#include <gtest/gtest.h>

#include "FormReader.h"
#include "NumbersTestSupport.h"
#include "SkinFixture.h"
#include "sSpinEdit.h"

using namespace edits;
using namespace numbers;

TEST(TimePicker, TheFieldUnderTheCaretSteps)
{
    struct Case {
        const char *text;
        int caret, delta;
        const char *out;
    } cases[] = {
        {"23:59:58", 7, 1, "23:59:59"}, {"23:59:59", 7, 1, "23:59:59"}, // seconds stop at 59
        {"00:10:00", 0, -1, "00:10:00"},                                 // hours stop at 0
        {"00:10:00", 1, 1, "01:10:00"},  {"00:10:00", 2, 1, "01:10:00"}, // 0..2: hours
        {"00:10:00", 3, 1, "00:11:00"},  {"00:10:00", 5, -1, "00:09:00"}, // 3..5: minutes
        {"00:10:00", 6, 1, "00:10:01"},  {"00:10:00", 8, 1, "00:10:01"}, // 6..8: seconds
        {"23:00:00", 0, 1, "23:00:00"},  {"1:00:00", 0, 1, "1:00:00"},   // not eight characters
        {"ab:cd:ef", 0, 1, "ab:cd:ef"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimePickerStep(c.text, c.caret, c.delta), c.out) << c.text << " at " << c.caret;
}

namespace {

class Spin : public EditSuite {
protected:
    template <class T> T *AddSpin(int Y = 20)
    {
        T *e = Add<T>(20, Y, 120, 21);
        PumpFor(20);
        return e;
    }
    void Focus(TWinControl *C)
    {
        C->SetFocus();
        PumpUntil([&] { return C->Focused(); }, 500);
    }
    void SetCaret(TWinControl *C, int Pos) { SendMessageA(C->Handle(), EM_SETSEL, Pos, Pos); }
    void Wheel(TWinControl *C, int Delta)
    {
        const TPoint p = C->ClientToScreen(TPoint(5, 5));
        SendMessageA(C->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, Delta), MAKELPARAM(p.X, p.Y));
    }
};

} // namespace

TEST_F(Spin, HoldingAButtonRepeatsAfterADelayAndOnceMoreOnRelease)
{
    auto *e = AddSpin<TsSpinEdit>();
    TsSpinTimerButton *up = e->Button()->UpButton();
    // A short click steps once, on release.
    MouseClick(up, up->Width() / 2, up->Height() / 2);
    PumpUntil([&] { return e->Value() == 1; }, 500);
    EXPECT_EQ(e->Value(), 1);

    // Held: nothing at once, a step 400 ms after the press, then every 100 ms.
    MouseMoveTo(up, up->Width() / 2, up->Height() / 2);
    const DWORD pressed = GetTickCount();
    MouseLeft(true);
    PumpUntil([&] { return e->Value() > 1; }, 2000);
    const DWORD first = GetTickCount() - pressed;
    EXPECT_GE(first, 350u);
    ASSERT_GT(e->Value(), 1);
    EXPECT_TRUE(PumpUntil([&] { return e->Value() >= 5; }, 2000));
    const int held = e->Value();
    MouseLeft(false);
    PumpUntil([&] { return !up->Repeating() && e->Value() > held; }, 500);
    PumpFor(150); // no step after the release
    EXPECT_EQ(e->Value(), held + 1);

    // Released away from the button: no step.
    TsSpinTimerButton *down = e->Button()->DownButton();
    const int before = e->Value();
    MouseMoveTo(down, down->Width() / 2, down->Height() / 2);
    MouseLeft(true);
    PumpFor(30);
    MouseMoveTo(form_.get(), 300, 200);
    PumpFor(30);
    MouseLeft(false);
    PumpFor(30);
    EXPECT_EQ(e->Value(), before);
    EXPECT_FALSE(down->Repeating());
}

TEST_F(Spin, ArrowKeysAndTheWheelStep)
{
    auto *e = AddSpin<TsSpinEdit>();
    e->SetIncrement(5);
    Focus(e);
    KeyPress(VK_UP);
    KeyPress(VK_UP);
    EXPECT_EQ(e->Value(), 10);
    KeyPress(VK_DOWN);
    EXPECT_EQ(e->Value(), 5);
    Wheel(e, -WHEEL_DELTA); // one notch down
    EXPECT_EQ(e->Value(), 0);
    Wheel(e, 2 * WHEEL_DELTA);
    EXPECT_EQ(e->Value(), 10);
    // A fine wheel's partial notches add up to whole ones.
    Wheel(e, 60);
    EXPECT_EQ(e->Value(), 10);
    Wheel(e, 60);
    EXPECT_EQ(e->Value(), 15);
    Wheel(e, 40);
    Wheel(e, -40);
    Wheel(e, 40);
    EXPECT_EQ(e->Value(), 15);

    auto *d = AddSpin<TsDecimalSpinEdit>(60);
    d->SetIncrement(0.25);
    Focus(d);
    KeyPress(VK_UP);
    EXPECT_EQ(d->Text(), "0.25");
    Wheel(d, -3 * WHEEL_DELTA);
    EXPECT_DOUBLE_EQ(d->Value(), -0.5);
}

TEST_F(Spin, KeysTakenAndRefused)
{
    struct Case {
        int min, max;
        bool editorEnabled;
        const char *typed, *text;
        int beeps;
    } cases[] = {
        {0, 0, true, "12a3", "123", 1},
        {0, 100, true, "-5", "5", 1},    // no minus without negative numbers
        {-50, 50, true, "-5", "-5", 0},  // the minus where the range holds negative numbers
        {-50, 50, true, "5-", "5", 1},   // only first
        {0, 0, true, "7\r", "7", 0},     // Enter does not beep
        {0, 0, false, "42", "", 2},      // nothing typed without EditorEnabled
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *e = AddSpin<TsSpinEdit>();
        e->SetMinValue(c.min);
        e->SetMaxValue(c.max);
        e->SetEditorEnabled(c.editorEnabled);
        e->SetText("");
        Focus(e);
        TBeepCounter beeps;
        TypeText(c.typed);
        EXPECT_EQ(e->Text(), c.text);
        EXPECT_EQ(beeps.count, c.beeps);
        // The arrows step whether typing is on or not.
        KeyPress(VK_UP);
        EXPECT_EQ(e->Value(), (String(c.text).empty() ? e->MinValue() : StrToInt(c.text)) + 1);
        delete e;
    }

    // A read-only edit beeps instead of stepping.
    auto *r = AddSpin<TsSpinEdit>();
    r->SetValue(3);
    r->SetReadOnly(true);
    Focus(r);
    TBeepCounter beeps;
    KeyPress(VK_UP);
    EXPECT_EQ(r->Value(), 3);
    EXPECT_EQ(beeps.count, 1);

    // The decimal edit: one separator, after the sign; a sign only first.
    auto *d = AddSpin<TsDecimalSpinEdit>(60);
    d->SetText("");
    Focus(d);
    TBeepCounter decimalBeeps;
    TypeText("-1.5.2+");
    EXPECT_EQ(d->Text(), "-1.52");
    EXPECT_EQ(decimalBeeps.count, 2);
}

TEST_F(Spin, LeavingPutsTheValueInRange)
{
    auto *e = AddSpin<TsSpinEdit>();
    e->SetMinValue(0);
    e->SetMaxValue(10);
    auto *other = AddSpin<TsSpinEdit>(60);
    Focus(e);
    e->SetText("");
    TypeText("25");
    Focus(other);
    EXPECT_EQ(e->Text(), "10");
    // No range while MinValue = MaxValue.
    other->SetText("");
    TypeText("250");
    Focus(e);
    EXPECT_EQ(other->Text(), "250");
    // Stepping past the integers stops at their end.
    other->SetValue(2147483647);
    other->UpClick(other);
    EXPECT_EQ(other->Value(), 2147483647);
}

TEST_F(Spin, TheTimePickerStepsTheFieldUnderTheCaret)
{
    auto *t = AddSpin<TsTimePicker>();
    EXPECT_EQ(t->Text(), "00:00:00");
    t->SetValue(EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(t->Text(), "23:59:58");
    Focus(t);
    SetCaret(t, 7);
    KeyPress(VK_UP);
    EXPECT_EQ(t->Text(), "23:59:59");
    KeyPress(VK_UP);
    EXPECT_EQ(t->Text(), "23:59:59");
    SetCaret(t, 5);
    KeyPress(VK_DOWN);
    EXPECT_EQ(t->Text(), "23:58:59");
    // The caret stays where it was.
    DWORD start = 0, end = 0;
    SendMessageA(t->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_DOUBLE_EQ(t->Value(), EncodeTime(23, 58, 59, 0));
    t->SetText("7:5");
    EXPECT_EQ(t->Value(), 0);
}

// An edit on a manager of its own (not the default one): its buttons paint
// with that manager's skin, whether the manager was given at run time or
// read with the edit from a form description.
TEST_F(Spin, TheButtonsTakeTheEditsOwnManager)
{
    constexpr TColor SmallButton = 0x00C000;
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back(TestSkin::FlatSection("SPEEDBUTTON_SMALL", std::int32_t(SmallButton), std::int32_t(SmallButton)));
    // A form of its own owns the manager and frees it after the edits.
    auto f = state::NewForm();
    f->SetBounds(120, 120, 300, 200);
    TsSkinManager *second = SkinFixture::LoadFolder(o, "spin-second", "Second").release();
    second->SetName("Second");
    f->InsertComponent(second);
    ASSERT_TRUE(second->SkinData->Active);
    ASSERT_EQ(DefaultManager, manager_);

    ReadComponentText(f.get(), "object Form1: TForm\n"
                               "  object ReadSpin: TsSpinEdit\n"
                               "    Left = 20\n"
                               "    Top = 60\n"
                               "    Width = 120\n"
                               "    Height = 21\n"
                               "    SkinData.SkinManager = Second\n"
                               "  end\n"
                               "end\n");
    auto *read = dynamic_cast<TsSpinEdit *>(f->FindComponent("ReadSpin"));
    ASSERT_NE(read, nullptr);
    auto *given = new TsSpinEdit(f.get());
    given->AfterConstruction();
    given->SetBounds(20, 20, 120, 21);
    given->SetParent(f.get());
    given->SkinData()->SetSkinManager(second);
    f->Show();
    PumpFor(30);
    for (TsSpinEdit *e : {given, read}) {
        SCOPED_TRACE(e == given ? "given" : "read");
        ASSERT_EQ(e->SkinData()->GetSkinManager(), second);
        for (TsSpinTimerButton *b : {e->Button()->UpButton(), e->Button()->DownButton()}) {
            EXPECT_EQ(b->SkinData()->GetSkinManager(), second);
            EXPECT_TRUE(b->SkinData()->Skinned());
        }
        // The default manager's skin has no small buttons: only the edit's
        // own manager paints them green.
        auto shot = WindowBmp(e->Button()->Handle());
        const int w = shot->Width(), h = shot->Height();
        EXPECT_GT(CountIn(shot.get(), TRect(0, 0, w, h), SmallButton), w * h / 2);
    }
    SaveWindowPicture(f->Handle(), "spin_second_manager");
}
