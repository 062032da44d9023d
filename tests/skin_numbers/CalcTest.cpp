// The calculator: its arithmetic for a table of key sequences (percentages,
// chained operators, errors that lock it until "C", the length of typed
// numbers, memory, paste), and the popup of a calculator edit driven by
// real keys and clicks: opened by its button and by Alt+Down, placed below
// the edit or above it near the screen's bottom, the result written back
// by "=" and by Enter, Esc, copy and paste ("&Paste" offered only while the
// clipboard holds text), a click outside.
#include <gtest/gtest.h>

#include "Clipbrd.h"
#include "NumbersTestSupport.h"
#include "sCalcUnit.h"
#include "sCurrEdit.h"

using namespace edits;
using namespace numbers;

namespace {

// The keys of Sequence through a fresh engine; the outcome of the last one.
TCalcOutcome Press(TsCalcEngine &Engine, const char *Sequence, bool HasEditor = true)
{
    TCalcOutcome last = TCalcOutcome::None;
    for (const char *p = Sequence; *p; ++p)
        last = Engine.Key(*p, HasEditor);
    return last;
}

} // namespace

TEST(CalcEngine, KeySequences)
{
    struct Case {
        const char *keys;
        const char *display;
        TCalcOutcome outcome;
    } cases[] = {
        {"2+3=", "5", TCalcOutcome::WriteBack},
        {"2+3\r", "5", TCalcOutcome::WriteBack}, // Enter while typing: computes and writes back
        {"\r", "0", TCalcOutcome::WriteBack},    // Enter at the start
        {"200+10%", "220", TCalcOutcome::None},  // the percentage of the operand
        {"200-10%", "180", TCalcOutcome::None},
        {"200*10%", "20", TCalcOutcome::None},
        {"200/10%", "2000", TCalcOutcome::None},
        {"200+10%=", "220", TCalcOutcome::WriteBack},
        {"2+3*4=", "20", TCalcOutcome::WriteBack}, // left to right
        {"10-4-3=", "3", TCalcOutcome::WriteBack},
        {"9/4=", "2.25", TCalcOutcome::WriteBack},
        {"1.5+2.25=", "3.75", TCalcOutcome::WriteBack},
        {"1,5+1=", "2.5", TCalcOutcome::WriteBack}, // a comma is the decimal separator too
        {"1..5", "1.5", TCalcOutcome::None},        // one separator only
        {"0.1+0.2=", "0.3", TCalcOutcome::WriteBack},
        {"5/0=", "Error", TCalcOutcome::None}, // nothing is written back
        {"5/0=7+1", "Error", TCalcOutcome::None},
        {"5/0=C", "0", TCalcOutcome::None},
        {"5/0=C4+4=", "8", TCalcOutcome::WriteBack},
        {"9Q", "3", TCalcOutcome::None},
        {"4_Q", "Error", TCalcOutcome::None},
        {"4R", "0.25", TCalcOutcome::None},
        {"0R", "Error", TCalcOutcome::None},
        {"7_", "-7", TCalcOutcome::None},
        {"7_\b", "0", TCalcOutcome::None}, // backspace on "-7"
        {"123\b", "12", TCalcOutcome::None},
        {"5\b", "0", TCalcOutcome::None},
        {"12_3", "-123", TCalcOutcome::None},
        {"0_", "0", TCalcOutcome::None}, // no "-0"
        {"5\x1b", "0", TCalcOutcome::None},
        {"5\x1b\x1b", "0", TCalcOutcome::Close},
        {"12345678901234567", "1234567890123456", TCalcOutcome::None},
        {"1234567890123456_7", "-1234567890123456", TCalcOutcome::None},
        {"000", "0", TCalcOutcome::None},
        {"3+", "3", TCalcOutcome::None},
        {"3+4", "4", TCalcOutcome::None},
        {"xyz!", "0", TCalcOutcome::None}, // other keys do nothing
        {"\x03", "0", TCalcOutcome::Copy},
        {"\x16", "0", TCalcOutcome::Paste},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(std::string(c.keys)));
        TsCalcEngine engine;
        const TCalcOutcome outcome = Press(engine, c.keys);
        EXPECT_EQ(engine.Text(), c.display);
        EXPECT_EQ(int(outcome), int(c.outcome));
    }
}

TEST(CalcEngine, WithoutAnEditorNothingIsWrittenBack)
{
    TsCalcEngine engine;
    EXPECT_EQ(int(Press(engine, "2+3=", false)), int(TCalcOutcome::None));
    EXPECT_EQ(engine.Text(), "5");
}

TEST(CalcEngine, PrecisionLimitsTypingAndResults)
{
    TsCalcEngine engine;
    engine.Precision = 4;
    Press(engine, "123456");
    EXPECT_EQ(engine.Text(), "1234");
    Press(engine, "=2/3=");
    EXPECT_EQ(engine.Text(), "0.6667");
    engine.Precision = 0; // at least two digits
    Press(engine, "C12345");
    EXPECT_EQ(engine.Text(), "12");
}

TEST(CalcEngine, MemoryAndPaste)
{
    TsCalcEngine engine;
    Press(engine, "12");
    engine.MemoryStore();
    EXPECT_EQ(engine.Memory(), 12);
    Press(engine, "3");
    EXPECT_EQ(engine.Text(), "3"); // a store ends the number
    engine.MemoryAdd();
    EXPECT_EQ(engine.Memory(), 15);
    Press(engine, "C");
    engine.MemoryRecall();
    EXPECT_EQ(engine.Text(), "15");
    Press(engine, "+1=");
    EXPECT_EQ(engine.Text(), "16");
    engine.MemoryClear();
    EXPECT_EQ(engine.Memory(), 0);

    struct Case {
        const char *clip, *display;
    } pasted[] = {{" $7.5 ", "7.5"}, {"-2", "-2"}, {"abc", "0"}, {"", "0"}, {"1e3", "1000"}};
    TScopedValue<TFormatSettings> locale(FormatSettings, TFormatSettings());
    for (const Case &p : pasted) {
        engine.Paste(p.clip);
        EXPECT_EQ(engine.Text(), p.display) << p.clip;
    }
}

namespace {

class CalcPopup : public EditSuite {
protected:
    TsCalcEdit *AddCalc(double Value = 0)
    {
        auto *e = Add<TsCalcEdit>(20, 20, 140, 21);
        e->SetValue(Value);
        PumpFor(20);
        return e;
    }
    TsCalcForm *Popup(TsCalcEdit *E) { return dynamic_cast<TsCalcForm *>(E->PopupWindow()); }
    // Clicks the edit's button; true once the calculator shows and takes the keys.
    bool OpenByClick(TsCalcEdit *E)
    {
        TsEditButton *b = E->Button();
        MouseClick(b, b->Width() / 2, b->Height() / 2);
        return Shown(E);
    }
    bool Shown(TsCalcEdit *E)
    {
        return PumpUntil([&] {
            TsCalcForm *f = Popup(E);
            return f && f->HandleAllocated() && IsWindowVisible(f->WindowHandle()) &&
                   GetForegroundWindow() == f->WindowHandle();
        });
    }
    bool Closed(TsCalcEdit *E)
    {
        return PumpUntil([&] { return Popup(E) == nullptr; });
    }
    static TRect ScreenRect(TWinControl *C)
    {
        RECT r;
        GetWindowRect(C->Handle(), &r);
        return TRect(r.left, r.top, r.right, r.bottom);
    }
};

} // namespace

TEST_F(CalcPopup, OpensBelowByItsButtonAndWritesTheResultBack)
{
    TsCalcEdit *e = AddCalc(12);
    int changes = 0;
    struct Counter {
        int *n;
        void Changed(TObject *) { ++*n; }
    } counter{&changes};
    e->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    ASSERT_TRUE(OpenByClick(e));
    TsCalcForm *calc = Popup(e);
    // The calculator starts from the edit's value and has no title bar.
    EXPECT_EQ(calc->DisplayText(), "12");
    EXPECT_EQ(Trim(calc->FDisplayPanel->Caption()), "12");
    EXPECT_FALSE(calc->sDragBar1->Visible());
    EXPECT_EQ(calc->Caption(), "Calculator");
    const TRect edit = ScreenRect(e), popup = ScreenRect(calc);
    EXPECT_EQ(popup.Top, edit.Bottom);
    EXPECT_EQ(popup.Right, edit.Right); // aligned by the right edges
    EXPECT_EQ(popup.Width(), 213);
    EXPECT_EQ(popup.Height(), 172 - 24);
    PumpFor(50);
    SaveWindowPicture(calc->WindowHandle(), "calculator_popup");

    TypeText("+30");
    EXPECT_EQ(calc->DisplayText(), "30");
    KeyPress(VK_RETURN);
    ASSERT_TRUE(Closed(e));
    EXPECT_DOUBLE_EQ(e->Value(), 42);
    EXPECT_TRUE(e->Focused());
    EXPECT_GE(changes, 1);
}

TEST_F(CalcPopup, RealKeysForATableOfExpressions)
{
    TsCalcEdit *e = AddCalc();
    struct Case {
        const char *keys;
        double value;
    } cases[] = {{"200+10%=", 220}, {"200*10%=", 20}, {"7*6=", 42}, {"1.5+2.25=", 3.75}, {"9-12=", -3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        e->SetFocus();
        PumpFor(10);
        KeyPress(VK_DOWN, false, false); // an arrow alone does not open it
        EXPECT_EQ(e->PopupWindow(), nullptr);
        // Alt+Down, the click key, opens it.
        KeyEvent(VK_MENU, false);
        KeyPress(VK_DOWN);
        KeyEvent(VK_MENU, true);
        ASSERT_TRUE(Shown(e));
        TypeText("C");
        TypeText(c.keys);
        ASSERT_TRUE(Closed(e));
        EXPECT_DOUBLE_EQ(e->Value(), c.value);
    }
}

TEST_F(CalcPopup, EscClearsThenClosesAndAClickOutsideLeavesTheEdit)
{
    TsCalcEdit *e = AddCalc(5);
    ASSERT_TRUE(OpenByClick(e));
    TypeText("9");
    KeyPress(VK_ESCAPE);
    ASSERT_NE(Popup(e), nullptr);
    EXPECT_EQ(Popup(e)->DisplayText(), "0");
    KeyPress(VK_ESCAPE);
    ASSERT_TRUE(Closed(e));
    EXPECT_DOUBLE_EQ(e->Value(), 5);
    EXPECT_TRUE(e->Focused());

    // A click on the form outside the calculator closes it, the edit unchanged.
    ASSERT_TRUE(OpenByClick(e));
    TypeText("77");
    MouseClick(form_.get(), 300, 150);
    ASSERT_TRUE(Closed(e));
    EXPECT_DOUBLE_EQ(e->Value(), 5);
}

TEST_F(CalcPopup, CopyAndPasteThroughTheClipboard)
{
    TsCalcEdit *e = AddCalc();
    ASSERT_TRUE(OpenByClick(e));
    TsCalcForm *calc = Popup(e);
    TypeText("6*7=");
    // "=" wrote 42 back and closed; open again for the clipboard.
    ASSERT_TRUE(Closed(e));
    ASSERT_TRUE(OpenByClick(e));
    calc = Popup(e);
    EXPECT_EQ(calc->DisplayText(), "42");
    KeyPress('C', false, true);
    EXPECT_EQ(Clipboard()->AsText(), "42");
    SetClipboardText(" 3.5 ");
    KeyPress('V', false, true);
    EXPECT_EQ(calc->DisplayText(), "3.5");
    SetClipboardText("12");
    KeyPress(VK_INSERT, true, false); // Shift+Insert
    EXPECT_EQ(calc->DisplayText(), "12");
    // The context menu offers "&Paste" while the clipboard holds text only.
    ASSERT_NE(calc->PasteItem, nullptr);
    ASSERT_TRUE(calc->PopupMenu1->OnPopup);
    calc->PopupMenu1->OnPopup(calc->PopupMenu1);
    EXPECT_TRUE(calc->PasteItem->Enabled());
    Clipboard()->Clear();
    calc->PopupMenu1->OnPopup(calc->PopupMenu1);
    EXPECT_FALSE(calc->PasteItem->Enabled());
    SetClipboardText("5");
    calc->PopupMenu1->OnPopup(calc->PopupMenu1);
    EXPECT_TRUE(calc->PasteItem->Enabled());
    KeyPress(VK_RETURN);
    ASSERT_TRUE(Closed(e));
    EXPECT_DOUBLE_EQ(e->Value(), 12);
}

TEST_F(CalcPopup, NearTheScreensBottomItOpensAbove)
{
    const int screenBottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    form_->SetTop(screenBottom - 90);
    PumpFor(20);
    TsCalcEdit *e = AddCalc(1);
    ASSERT_TRUE(OpenByClick(e));
    const TRect edit = ScreenRect(e), popup = ScreenRect(Popup(e));
    EXPECT_EQ(popup.Bottom, edit.Top);
    KeyPress(VK_ESCAPE);
    KeyPress(VK_ESCAPE);
    KeyPress(VK_ESCAPE);
    ASSERT_TRUE(Closed(e));
}

TEST_F(CalcPopup, ButtonsFeedTheSameKeys)
{
    TsCalcEdit *e = AddCalc();
    ASSERT_TRUE(OpenByClick(e));
    TsCalcForm *calc = Popup(e);
    auto press = [&](const char *Name) {
        auto *b = dynamic_cast<TControl *>(calc->FindComponent(Name));
        ASSERT_NE(b, nullptr) << Name;
        MouseClick(b, b->Width() / 2, b->Height() / 2);
        PumpFor(10);
    };
    press("FDigit9Button");
    press("FSqrtButton");
    EXPECT_EQ(calc->DisplayText(), "3");
    press("FMSButton");
    EXPECT_EQ(Trim(calc->FCalcPanel->Caption()), "M");
    press("FOp3Button"); // +
    press("FMRButton");
    press("FSignButton");
    EXPECT_EQ(calc->DisplayText(), "-3");
    press("FEqualsButton");
    ASSERT_TRUE(Closed(e));
    EXPECT_DOUBLE_EQ(e->Value(), 0);
}
