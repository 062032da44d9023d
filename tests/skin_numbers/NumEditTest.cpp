// The numeric edits: the arithmetic of their text (the locale's separators,
// the range, what may be typed), keys typed and refused with a beep, pasted
// text checked like typed text, the sign inside the range, the plain value
// while editing and the display picture otherwise (right-aligned on the
// face), Esc, the check on leaving, and the edit without a button.
#include <gtest/gtest.h>
#include <cmath>

#include "NumbersTestSupport.h"
#include "sCurrEdit.h"
#include "sCurrencyEdit.h"

using namespace edits;
using namespace numbers;

TEST(NumText, TheLocalesSeparatorsAndTheEmptyText)
{
    TFormatSettings point, comma, dotThousands;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = ' ';
    dotThousands.DecimalSeparator = ',';
    dotThousands.ThousandSeparator = '.';
    struct Case {
        const TFormatSettings *s;
        const char *in, *out;
    } cases[] = {
        {&point, " 1,234.5 ", "1234.5"}, {&point, "", "0"},          {&point, "-", "0"},
        {&point, "-7", "-7"},            {&comma, "1.5", "1,5"},      {&comma, "1 234,5", "1234,5"},
        {&comma, "1,5", "1,5"},          {&dotThousands, "1.234,5", "1234,5"},
        {&dotThousands, "2,5", "2,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumTextToValText(c.in, *c.s), c.out) << c.in;
}

TEST(NumText, TheRange)
{
    struct Case {
        double v, min, max, out;
    } cases[] = {
        {5, 0, 0, 5},       {-5, 0, 0, -5},  {150, 0, 100, 100}, {-50, 0, 100, 0}, {50, 0, 100, 50},
        {5, 10, 0, 10},     {1000, 10, 0, 1000}, // lower bound only
        {500, 0, -10, -10}, {-500, 0, -10, -500}, // upper bound only (Min 0 > Max)
        {7, 20, 10, 7},     // a crossed pair: no range
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumCheckValue(c.v, c.min, c.max), c.out) << c.v << " in " << c.min << ".." << c.max;
}

TEST(NumText, WhatMayStandInTheEdit)
{
    struct Case {
        const char *text;
        int decimals;
        double min, max;
        bool ok;
    } cases[] = {
        {"12.34", 2, 0, 0, true},   {"12.345", 2, 0, 0, false}, {"1.2.", 2, 0, 0, false},
        {"12.", 2, 0, 0, true},     {".", 2, 0, 0, true},       {"-.5", 2, 0, 0, true},
        {"1.", 0, 0, 0, false},     {"-", 2, 0, 0, true},       {"-", 2, 0, 100, false},
        {"-5", 2, 0, 100, false},   {"-5", 2, -10, 10, true},   {"-5", 2, 10, 0, true},
        {"1a", 2, 0, 0, false},     {"1e5", 2, 0, 0, true},     {"1e", 2, 0, 0, false},
        {"1.25e3", 2, 0, 0, true},  {"", 2, 0, 0, true},        {"1-", 2, 0, 0, false},
        {"1,000.5", 2, 0, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumTextAcceptable(c.text, c.decimals, c.min, c.max, TFormatSettings()), c.ok)
            << c.text << " decimals " << c.decimals << " range " << c.min << ".." << c.max;
    EXPECT_EQ(NumEditText(1234.5, 2), "1234.5");
    EXPECT_EQ(NumEditText(1234.567, 2), "1234.57");
    EXPECT_EQ(NumEditText(-3, 0), "-3");
}

namespace {

class NumEdit : public EditSuite {
protected:
    TsCalcEdit *AddCalc(double Value = 0, int Width = 140)
    {
        auto *e = Add<TsCalcEdit>(20, 20, Width, 21);
        e->SetValue(Value);
        PumpFor(20);
        return e;
    }
    // The edit focused with its text all selected, ready for typing.
    void FocusEmpty(TsCustomNumEdit *Edit)
    {
        Edit->SetFocus();
        PumpFor(20);
        SendMessageA(Edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        PumpFor(10);
    }
    void Leave()
    {
        other_ = other_ ? other_ : Add<TsEdit>(20, 120, 100, 21);
        other_->SetFocus();
        PumpFor(30);
    }
    TsEdit *other_ = nullptr;
};

} // namespace

TEST_F(NumEdit, KeysThatWouldSpoilTheNumberAreRefusedWithABeep)
{
    struct Case {
        const char *typed;
        int decimals;
        double min, max;
        const char *text;
        int beeps;
    } cases[] = {
        {"12.345", 2, 0, 0, "12.34", 1},
        {"1.2.3", 2, 0, 0, "1.23", 1},
        {"-5", 2, 0, 100, "5", 1},      // no minus where the range is not negative
        {"-5", 2, -100, 100, "-5", 0},
        {"4a2b", 2, 0, 0, "42", 2},
        {"7.5", 0, 0, 0, "75", 1},      // no separator without decimals
        {".5", 2, 0, 0, ".5", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TsCalcEdit *e = AddCalc();
        e->SetDecimalPlaces(c.decimals);
        e->SetMinValue(c.min);
        e->SetMaxValue(c.max);
        FocusEmpty(e);
        TBeepCounter beeps;
        TypeText(c.typed);
        EXPECT_EQ(e->Text(), c.text);
        EXPECT_EQ(beeps.count, c.beeps);
        delete e;
    }
    // Without BeepOnError a refused key is dropped in silence.
    TsCalcEdit *e = AddCalc();
    e->SetBeepOnError(false);
    FocusEmpty(e);
    TBeepCounter beeps;
    TypeText("x1");
    EXPECT_EQ(e->Text(), "1");
    EXPECT_EQ(beeps.count, 0);
}

TEST_F(NumEdit, APointOrCommaTypedIsTheLocalesDecimalSeparator)
{
    TScopedLocale locale(',', ' ');
    TsCalcEdit *e = AddCalc();
    FocusEmpty(e);
    TypeText("1.5");
    EXPECT_EQ(e->Text(), "1,5");
    Leave();
    EXPECT_DOUBLE_EQ(e->Value(), 1.5);
}

TEST_F(NumEdit, PastedTextPassesTheSameTest)
{
    TsCalcEdit *e = AddCalc();
    e->SetMinValue(0);
    e->SetMaxValue(100);
    struct Case {
        const char *clip;
        const char *text;
        int beeps;
    } cases[] = {
        {"-50", "", 1},       // the sign does not pass the range
        {"abc", "", 1},
        {"12.345", "", 1},    // too many decimals
        {" 42.5\r\n", "42.5", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clip);
        FocusEmpty(e);
        SetClipboardText(c.clip);
        TBeepCounter beeps;
        KeyPress('V', false, true);
        EXPECT_EQ(e->Text(), c.text);
        EXPECT_EQ(beeps.count, c.beeps);
    }
    EXPECT_DOUBLE_EQ(e->Value(), 42.5);
    // Paste goes nowhere while typing is off.
    e->SetDirectInput(false);
    FocusEmpty(e);
    SetClipboardText("7");
    SendMessageA(e->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(e->Text(), "");
    e->SetDirectInput(true);

    // In a comma locale a pasted point reads as the decimal separator.
    TScopedLocale locale(',', ' ');
    FocusEmpty(e);
    SetClipboardText("1.5");
    KeyPress('V', false, true);
    EXPECT_DOUBLE_EQ(e->Value(), 1.5);
}

TEST_F(NumEdit, TheRangeHoldsTheSignedValue)
{
    TsCalcEdit *e = AddCalc();
    e->SetMinValue(0);
    e->SetMaxValue(100);
    e->SetValue(150);
    EXPECT_EQ(e->Value(), 100);
    // A negative text that reached the window some other way reads as the
    // lowest value, not as its magnitude.
    SendMessageA(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-50"));
    EXPECT_EQ(e->Value(), 0);
    e->SetMinValue(10);
    e->SetMaxValue(0);
    e->SetValue(5);
    EXPECT_EQ(e->Value(), 10);
    e->SetValue(1000);
    EXPECT_EQ(e->Value(), 1000);
    // A lone minus is nothing typed yet: 0, not -0.
    e->SetMinValue(0);
    e->SetMaxValue(0);
    SendMessageA(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-"));
    EXPECT_EQ(e->Value(), 0);
    EXPECT_FALSE(std::signbit(e->Value()));
    SendMessageA(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(e->Value(), 0);
}

TEST_F(NumEdit, AsIntegerTruncatesAndRefusesWhatDoesNotFit)
{
    TsCalcEdit *e = AddCalc();
    struct Case {
        double v;
        int i;
    } cases[] = {{-2.7, -2}, {2.7, 2}, {2147483647, 2147483647}, {-2147483648.0, -2147483647 - 1}};
    for (const Case &c : cases) {
        e->SetDecimalPlaces(2);
        e->SetValue(c.v);
        EXPECT_EQ(e->AsInteger(), c.i) << c.v;
    }
    for (double v : {3e9, -3e9, 1e300}) {
        e->SetValue(v);
        EXPECT_THROW(e->AsInteger(), EConvertError) << v;
    }
}

TEST_F(NumEdit, PlainWhileEditedPictureOtherwise)
{
    TsCalcEdit *e = AddCalc(1234.5);
    EXPECT_EQ(e->GetDisplayText(), "1 234.50");
    EXPECT_EQ(e->Text(), "1234.5");
    HWND h = e->Handle();
    const int textRight = e->Width() - 4 - e->Button()->Width();
    // The picture on the face stands at the right, before the button.
    PumpFor(30);
    SaveWindowPicture(h, "numedit_display");
    const int leftInk = InkIn(h, 3, 40, 4, 17, NormalColor);
    const int rightInk = InkIn(h, textRight - 40, textRight, 4, 17, NormalColor);
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 20);

    e->SetFocus();
    PumpFor(40);
    EXPECT_EQ(e->GetDisplayText(), "1234.5");
    SaveWindowPicture(h, "numedit_editing");
    EXPECT_GT(InkIn(h, 3, 40, 4, 17, HotColor), 20);

    // Pictures of the value.
    Leave();
    struct Case {
        const char *format;
        double value;
        const char *shown;
    } cases[] = {
        {"### ### ##0.00;-### ### ##0.00;0", -987654.321, "-987 654.32"},
        {"### ### ##0.00;-### ### ##0.00;0", 0, "0"},
        {"0.000", 2.5, "2.500"},
        {"#,##0 'pcs'", 12345, "12,345 pcs"},
        {"", 0.125, "0.13"},   // the text holds two decimals
    };
    for (const Case &c : cases) {
        e->SetDisplayFormat(c.format);
        e->SetValue(c.value);
        EXPECT_EQ(e->GetDisplayText(), c.shown) << c.format;
    }
}

namespace {
// Counts the notifications it is given.
struct TNumEventCount : TObject {
    int n = 0;
    void Happened(TObject *) { ++n; }
};

// A numeric edit that formats its text while it is typed.
class TGroupingEdit : public TsCalcEdit {
public:
    explicit TGroupingEdit(TComponent *AOwner) : TsCalcEdit(AOwner) { SetFormatOnEditing(true); }
};
} // namespace

TEST_F(NumEdit, FormattingWhileTypingGroupsTheDigitsAndKeepsTheCaret)
{
    TScopedLocale locale('.', ',');
    auto *e = Add<TGroupingEdit>(20, 20, 160, 21);
    e->SetDisplayFormat("#,##0.00");
    e->SetValue(1234.5);
    PumpFor(20);
    TNumEventCount changes;
    e->OnChange = TNotifyEvent(&changes, &TNumEventCount::Happened);
    // Taking the focus groups the plain value.
    e->SetFocus();
    PumpFor(20);
    EXPECT_EQ(e->Text(), "1,234.5");
    FocusEmpty(e);
    changes.n = 0;
    TypeText("1234567");
    EXPECT_EQ(e->Text(), "1,234,567");
    EXPECT_EQ(changes.n, 7); // one change a keystroke, none for the rewriting
    // Typed in the middle, the caret stays before the same digits.
    KeyPress(VK_END);
    for (int i = 0; i < 3; ++i)
        KeyPress(VK_LEFT);
    TypeText("8");
    EXPECT_EQ(e->Text(), "12,348,567");
    TypeText("9");
    EXPECT_EQ(e->Text(), "123,489,567");
    KeyPress(VK_END);
    TypeText(".5");
    EXPECT_EQ(e->Text(), "123,489,567.5");
    // A minus alone stays as typed until a digit follows.
    FocusEmpty(e);
    TypeText("-");
    EXPECT_EQ(e->Text(), "-");
    TypeText("2500");
    EXPECT_EQ(e->Text(), "-2,500");
    Leave();
    EXPECT_EQ(e->Value(), -2500);

    // Without a grouping picture the text stays plain; and no edit of the
    // library formats while typing.
    e->SetDisplayFormat("0.00");
    FocusEmpty(e);
    TypeText("1234567");
    EXPECT_EQ(e->Text(), "1234567");
    TsCalcEdit *plain = AddCalc();
    plain->SetDisplayFormat("#,##0.00");
    FocusEmpty(plain);
    TypeText("1234567");
    EXPECT_EQ(plain->Text(), "1234567");
}

TEST_F(NumEdit, EscGivesBackTheStoredValue)
{
    TsCalcEdit *e = AddCalc(42);
    e->SetFocus();
    PumpFor(20);
    KeyPress(VK_END);
    TypeText("99");
    EXPECT_EQ(e->Text(), "4299");
    KeyPress(VK_ESCAPE);
    EXPECT_EQ(e->Text(), "42");
}

TEST_F(NumEdit, LeavingAnUnreadableTextReportsItAndKeepsTheFocus)
{
    TsCalcEdit *e = AddCalc(5);
    e->SetCheckOnExit(true);
    e->SetFocus();
    PumpFor(20);
    SendMessageA(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1e"));
    Leave();
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->Text(), "1e");
    // Mended, it leaves.
    SendMessageA(e->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
    Leave();
    EXPECT_FALSE(e->Focused());
    EXPECT_EQ(e->Value(), 12);
    EXPECT_EQ(catcher_.count, 1);
}

TEST_F(NumEdit, TheCurrencyEditHasNoButton)
{
    auto *c = Add<TsCurrencyEdit>(20, 60, 100, 21);
    c->SetValue(3.5);
    PumpFor(20);
    EXPECT_EQ(c->Width(), 100);
    EXPECT_EQ(c->Button()->Width(), 0);
    EXPECT_EQ(c->GlyphMode()->Width(), 0);
    RECT r{};
    SendMessageA(c->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // The text reaches the right edge but for the edit window's own margins.
    EXPECT_GE(r.right, c->ClientWidth() - 6);
    TNumEventCount clicks;
    c->OnButtonClick = TNotifyEvent(&clicks, &TNumEventCount::Happened);
    c->SetFocus();
    PumpFor(20);
    KeyPress(VK_DOWN, false, false);
    c->DoClick();
    EXPECT_EQ(clicks.n, 1); // a click from the program only: no button to press
    EXPECT_EQ(c->GetDisplayText(), "3.5");
}
