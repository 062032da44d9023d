/*
 * Turns an edit with a button into a number field that holds the number twice: as text in the
 * window and as a stored value. Setting the value clamps it to the range and rewrites the text;
 * reading it parses the text back, so outside a designer the window's text wins. Typed and pasted
 * text is tried out on a copy before it reaches the window. On leaving, the text must be read into
 * the value before the plain text is rewritten, or the typing would be lost. Painting shows the
 * plain text during editing and the formatted value otherwise.
 */
#include "sCurrEdit.h"

#include <algorithm>
#include <cmath>
#include "Clipbrd.h"
#include "Forms.h"
#include "TypInfo.h"
#include "sCalcUnit.h"
#include "sConst.h"
#include "ekUtils.h"
#include "sGraphUtils.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// ---- The arithmetic ----------------------------------------------------------------------

String NumTextToValText(const String &S, const TFormatSettings &Settings)
{
    const char dec = Settings.DecimalSeparator, thousands = Settings.ThousandSeparator;
    String r = Trim(S);
    // When both separators are the same character, stripping it would take the decimal point away
    // too. With "." for thousands and "," for decimals, "1.234,5" becomes "1234,5".
    if (dec != thousands)
        r.erase(std::remove(r.begin(), r.end(), thousands), r.end());
    for (char &c : r) {
        if (c == '.' && dec != '.' && thousands != '.')
            c = dec;
        else if (c == ',' && dec != ',' && thousands != ',')
            c = dec;
    }
    // A lone minus is the start of a number still to be typed: nothing yet.
    if (r.empty() || r == "-")
        return "0";
    return r;
}

// A range passes through the Min > Max shapes while its bounds are set one at a time. Min 5 set
// over Max 0 lifts 3 to 5 and leaves 900 alone; Max -5 set over Min 0 brings 3 down to -5.
double NumCheckValue(double V, double Min, double Max)
{
    if (Min == Max)
        return V;
    if (Min < Max)
        return V < Min ? Min : V > Max ? Max : V;
    if (Max == 0)
        return V < Min ? Min : V;
    if (Min == 0)
        return V > Max ? Max : V;
    return V;
}

// Tests the whole text that would result, not the single key. A number above Max passes, since
// NumCheckValue clamps it when the text is read: 500 may be typed into 0..100 and reads as 100.
bool NumTextAcceptable(const String &Text, int DecimalPlaces, double Min, double Max, const TFormatSettings &Settings)
{
    const char dec = Settings.DecimalSeparator;
    const String s = NumTextToValText(Text, Settings);
    const size_t point = s.find(dec);
    if (point != String::npos) {
        // No separator where no decimal is taken; no more decimals than taken.
        if (DecimalPlaces <= 0)
            return false;
        // Digits of an exponent are not decimals: "1.25e-3" counts two, from the separator to the
        // "e".
        size_t end = s.find_first_of("eE", point);
        if (end == String::npos)
            end = s.size();
        if (static_cast<int>(end - point - 1) > DecimalPlaces)
            return false;
    }
    for (char c : s)
        if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e' && c != dec)
            return false;
    // A separator typed first starts a number: ".5" and "-.5" read as 0.5.
    String probe = s;
    // The zero goes in after a sign, so "-.5" is tried as "-0.5".
    const size_t sign = (!probe.empty() && (probe[0] == '-' || probe[0] == '+')) ? 1 : 0;
    if (probe.size() > sign && probe[sign] == dec)
        probe.insert(sign, 1, '0');
    double v = 0;
    if (!TryStrToFloat(probe, v, Settings))
        return false;
    // The sign is also looked up in the original text, because a lone "-" has already become "0"
    // and "-0" does not compare below zero. With 0..100 the minus is thus refused at its first
    // keystroke, while Min = Max = 0, meaning no range, lets it through.
    const String trimmed = Trim(Text);
    const bool negative = v < 0 || (!trimmed.empty() && trimmed[0] == '-');
    return !(negative && Min >= 0 && Max > 0);
}

String NumEditText(double Value, int DecimalPlaces, const TFormatSettings &Settings)
{
    // Two decimals give the picture "0.##": 3 is written "3" and 1.5 is written "1.5".
    String picture = "0";
    if (DecimalPlaces > 0)
        picture += "." + String(static_cast<size_t>(std::min(DecimalPlaces, 18)), '#');
    return FormatFloat(picture, Value, Settings);
}

// ---- TsCustomNumEdit ---------------------------------------------------------------------

namespace {
// The sections are for positive, negative and zero values. There is no comma in it, so
// ReformatEditText does not group digits under this format.
constexpr const char *DefaultDisplayFormat = "### ### ##0.00;-### ### ##0.00;0";

} // namespace

TsCustomNumEdit::TsCustomNumEdit(TComponent *AOwner) : Inherited(AOwner), displayFormat_(DefaultDisplayFormat)
{
    SetMaxLength(0);
    // The window holds the plain value, left-aligned; the shown value has
    // its own alignment.
    Inherited::SetAlignment(taLeftJustify);
    // Writes the initial 0 into the window. The call is virtual, but inside this constructor a
    // descendant's override is not reached.
    DataChanged();
    SetPopupWidth(213);
}

TsCustomNumEdit::~TsCustomNumEdit()
{
    // The calculator goes first: it must not call back into a half-destroyed edit.
    if (TWinControl *popup = PopupWindow()) {
        // Cleared before the delete, so PopupWindow() does not return a form that is being
        // destroyed.
        SetPopupWindow(nullptr);
        delete popup;
    }
}

void TsCustomNumEdit::PopupWindowShow()
{
    // A calculator that still exists is reused; a new one is made only after CalcWindowClose has
    // cleared the pointer.
    if (PopupWindow()) {
        Inherited::PopupWindowShow();
        return;
    }
    // No fade while the calculator is made and placed.
    struct TNoFading {
        // The flag stays set until the method returns, so it covers the inherited show as well,
        // and the destructor clears it even when an exception leaves the method.
        TNoFading() { FadingForbidden = true; }
        ~TNoFading() { FadingForbidden = false; }
    } noFading;
    auto *calc = new TsCalcForm(this);
    calc->AfterConstruction();
    calc->SetPosition(poDefault);
    // A popup has no title bar.
    if (calc->sDragBar1 && calc->sDragBar1->Visible()) {
        calc->sDragBar1->SetVisible(false);
        calc->SetHeight(calc->Height() - calc->sDragBar1->Height());
    }
    calc->SetPrecision(16);
    calc->SetEditor(this);
    calc->SetDisplayText(Text());
    calc->OnClose = TCloseEvent(this, &TsCustomNumEdit::CalcWindowClose);
    SetPopupWindow(calc);
    Inherited::PopupWindowShow();
    // The calculator takes the keys.
    if (calc->HandleAllocated() && calc->Visible())
        SetForegroundWindow(calc->WindowHandle());
}

void TsCustomNumEdit::CalcWindowClose(TObject *, TCloseAction &Action)
{
    // The form is freed after this handler, so the pointer has to go now: otherwise the next
    // drop-down would show a freed form and the destructor would delete it again.
    Action = caFree;
    SetPopupWindow(nullptr);
}

String TsCustomNumEdit::DefFormat() const { return DefaultDisplayFormat; }

// The text decides the result: after SetValue(1.234) with two decimals and no edit mask the window
// holds "1.23", and 1.23 is returned. Text that is not a number raises an exception here.
double TsCustomNumEdit::Value()
{
    if (!Designing(this))
        UpdateData();
    return value_;
}

void TsCustomNumEdit::SetValue(double V)
{
    value_ = NumCheckValue(V, minValue_, maxValue_);
    DataChanged();
    SkinData()->Invalidate();
}

void TsCustomNumEdit::SetMinValue(double V)
{
    if (V == minValue_)
        return;
    minValue_ = V;
    // Clamps the stored value to the new bound and rewrites the text from it; the window's text is
    // not read first.
    SetValue(value_);
}

void TsCustomNumEdit::SetMaxValue(double V)
{
    if (V == maxValue_)
        return;
    maxValue_ = V;
    SetValue(value_);
}

// The limits lie one past the integer range because the fraction is cut off: -2147483648.5 still
// gives -2147483648. The test is negated so that NaN, which fails both comparisons, raises too.
int TsCustomNumEdit::AsInteger()
{
    const double v = Value();
    // Truncated toward zero, the value must fit 32 bits.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw EConvertError("'" + FloatToStr(v) + "' is not a valid integer value");
    return static_cast<int>(v);
}

void TsCustomNumEdit::SetDecimalPlaces(int Value)
{
    // Clamped before the comparison, so asking for 25 when 18 is set counts as no change.
    Value = std::clamp(Value, 0, 18);
    if (Value == decimalPlaces_)
        return;
    decimalPlaces_ = Value;
    DataChanged();
    SkinData()->Invalidate();
}

void TsCustomNumEdit::SetDisplayFormat(const String &Value)
{
    if (Value == displayFormat_)
        return;
    displayFormat_ = Value;
    SkinData()->Invalidate();
    DataChanged();
}

void TsCustomNumEdit::SetAlignment(TAlignment Value)
{
    // Only the drawn value follows this; the window's own alignment stays left as the constructor
    // set it.
    numAlignment_ = Value;
    SkinData()->Invalidate();
}

String TsCustomNumEdit::Text()
{
    String t = TControl::Text();
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }), t.end());
    return t;
}

void TsCustomNumEdit::SetText(const String &S)
{
    // A form description sets Value; its Text is the value's picture.
    if (ComponentState().Contains(csReading))
        return;
    // The conversion raises before the assignment, so an unreadable text leaves both the value and
    // the window as they were.
    value_ = NumCheckValue(StrToFloat(NumTextToValText(S)), minValue_, maxValue_);
    DataChanged();
    SkinData()->Invalidate();
}

// Goes past this class's SetText, which would parse the string and call DataChanged, the very
// method that writes through here.
void TsCustomNumEdit::SetWindowText(const String &S) { TControl::SetText(S); }

// Empty text reads as 0 and is then clamped, so with a range of 5..10 clearing gives 5.
void TsCustomNumEdit::Clear() { SetText(String()); }

void TsCustomNumEdit::Reset()
{
    DataChanged();
    SelectAll();
}

void TsCustomNumEdit::DataChanged()
{
    // With an edit mask the window's text is left alone.
    if (EditMask().empty())
        SetWindowText(NumEditText(value_, decimalPlaces_));
}

// Changes the stored value only: with 0..100 and "500" in the window the value becomes 100, and
// the text stays until DataChanged runs.
void TsCustomNumEdit::UpdateData()
{
    String s = Trim(Text());
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    // The leading "0" makes an empty text and one starting with the separator readable: "-.5"
    // loses its sign, becomes "0.5" and ends as -0.5.
    const double magnitude = StrToFloat(NumTextToValText("0" + s));
    // The range is the signed value's: "-50" does not pass 0..100. A minus
    // with no digits yet is nothing typed: 0, not -0.
    value_ = NumCheckValue(negative && magnitude != 0 ? -magnitude : magnitude, minValue_, maxValue_);
}

void TsCustomNumEdit::CheckRange()
{
    // The number is dropped; the call is made for the exception it raises on unreadable text.
    // Bringing the value into range is left to UpdateData.
    if (!Designing(this) && checkOnExit_)
        StrToFloat(NumTextToValText(GetDisplayText()));
}

String TsCustomNumEdit::FormatDisplayText(double V) const
{
    return displayFormat_.empty() ? FloatToStr(V) : FormatFloat(displayFormat_, V);
}

// The window is tested for first, so the handle is asked for only when there is one.
bool TsCustomNumEdit::Editing() { return HandleAllocated() && GetFocus() == WindowHandle(); }

String TsCustomNumEdit::GetDisplayText()
{
    const String text = Text();
    if (Editing())
        return text;
    double v;
    // Unreadable text is shown as it stands; an exception here would come up in the middle of
    // painting.
    if (!TryStrToFloat(NumTextToValText(text), v))
        return text;
    return FormatDisplayText(v);
}

// With "1234", the selection over "23" and the piece "9", the result is "194". Without a window
// there is no selection, and the piece is appended.
String TsCustomNumEdit::TextWithSelection(const String &Piece)
{
    String text = Text();
    if (!HandleAllocated())
        return text + Piece;
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The positions count characters of the window's text, while Text() leaves out line breaks and
    // may be shorter; a start past the end would make substr throw.
    start = std::min<DWORD>(start, DWORD(text.size()));
    end = std::clamp<DWORD>(end, start, DWORD(text.size()));
    return text.substr(0, start) + Piece + text.substr(end);
}

bool TsCustomNumEdit::IsValidChar(char Key)
{
    return NumTextAcceptable(TextWithSelection(String(1, Key)), decimalPlaces_, minValue_, maxValue_);
}

void TsCustomNumEdit::Refuse()
{
    if (beepOnError_)
        Beep();
}

void TsCustomNumEdit::KeyPress(char &Key)
{
    const TFormatSettings &fs = FormatSettings;
    // Either key types the decimal separator, unless it is the thousands separator. This comes
    // before the inherited call, so that handlers there see the translated key.
    if ((Key == '.' || Key == ',') && Key != fs.ThousandSeparator)
        Key = fs.DecimalSeparator;
    Inherited::KeyPress(Key);
    // The cast keeps characters above 127 from being negative and slipping past the test. Control
    // keys such as Backspace (8) are below 32 and pass unchecked.
    if (static_cast<unsigned char>(Key) >= 32 && !IsValidChar(Key)) {
        Refuse();
        Key = 0;
    } else if (Key == 27) {
        Reset();
        Key = 0;
    }
}

void TsCustomNumEdit::PasteChecked()
{
    String piece;
    try {
        piece = Trim(Clipboard()->AsText());
    } catch (const EClipboardException &) {
        // A clipboard that cannot be read is refused like an unacceptable text.
        Refuse();
        return;
    }
    if (piece.empty() || !HandleAllocated())
        return;
    if (!NumTextAcceptable(TextWithSelection(piece), decimalPlaces_, minValue_, maxValue_)) {
        Refuse();
        return;
    }
    // TRUE lets the user undo the paste. The piece goes in as tested, thousands separators
    // included.
    SendMessageA(WindowHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece.c_str()));
    UpdateData();
}

void TsCustomNumEdit::Change()
{
    // The edit's own rewriting of the text, under formatting_, is not a change by the user: it is
    // neither formatted again nor reported.
    if (formatting_)
        return;
    if (formatOnEditing_)
        ReformatEditText();
    Inherited::Change();
}

void TsCustomNumEdit::ReformatEditText()
{
    const String text = Text();
    // A lone "-" would be rewritten as "0", wiping out the number just begun.
    if (text.empty() || text == "-")
        return;
    TFlagScope formatting(formatting_);
    const bool editing = Editing();
    size_t fromEnd = 0;
    if (editing) {
        DWORD start = 0, end = 0;
        SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        fromEnd = text.size() - std::min<size_t>(end, text.size());
    }
    const bool grouped = displayFormat_.find(',') != String::npos;
    const String formatted = FormatFloatStr(NumTextToValText(text), grouped);
    // Leaving an unchanged text alone also leaves the caret and selection alone.
    if (formatted == text)
        return;
    SetWindowText(formatted);
    if (editing) {
        // Counting from the end keeps the caret beside the same digits when separators appear
        // before it: in "1234" with the caret after the 1, three characters follow, so in "1,234"
        // it lands at 2, before "234". The min stops the unsigned subtraction from wrapping when
        // the new text is shorter than that distance.
        const WPARAM caret = formatted.size() - std::min(fromEnd, formatted.size());
        SendMessageA(WindowHandle(), EM_SETSEL, caret, caret);
    }
}

void TsCustomNumEdit::SetFocused(bool Value)
{
    if (focused_ == Value)
        return;
    focused_ = Value;
    if (!Editing() || !AutoSelect())
        SkinData()->Invalidate();
    // Rewrites the text from the stored value without reporting a change. Anything typed must have
    // been read by UpdateData before this point.
    TFlagScope formatting(formatting_);
    DataChanged();
}

void TsCustomNumEdit::CMEnter(TMessage &Message)
{
    SetFocused(true);
    // Follows SetFocused, which has just written the plain ungrouped text over the window's.
    if (formatOnEditing_)
        ReformatEditText();
    Inherited::CMEnter(Message);
}

void TsCustomNumEdit::CMExit(TMessage &Message)
{
    try {
        // UpdateData raises on unreadable text even with CheckOnExit off, so that option is not
        // the only way into the handler below. Returning from there leaves focused_ set and skips
        // the inherited exit, so the edit still counts as entered.
        CheckRange();
        UpdateData();
    } catch (const Exception &) {
        // The text stays as typed, all selected, with the focus; the user
        // reads the error and mends it.
        SelectAll();
        if (CanFocus())
            SetFocus();
        if (Application)
            Application->HandleException(this);
        return;
    }
    SetFocused(false);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, 0, 0);
    Inherited::CMExit(Message);
}

void TsCustomNumEdit::PaintText()
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    if (!cache)
        return;
    painted_detail::TakeFont(cache->Canvas(), Font());
    const int buttonWidth = Button() && Button()->Visible() ? Button()->Width() : 0;
    TRect r(3, 2, Width() - 3 - buttonWidth, Height() - 3);
    // An active edit is drawn left-aligned to match the text in the window itself.
    const TAlignment alignment = IsActive() ? taLeftJustify : numAlignment_;
    String text;
    UINT flags = GetStringFlags(this, alignment);
    if (PasswordChar()) {
        text = EditShownText(GetDisplayText(), PasswordChar());
        flags |= DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX;
    } else {
        text = GetDisplayText();
        flags |= DT_NOPREFIX;
    }
    if (text.empty())
        return;
    WriteTextEx(cache->Canvas(), text.c_str(), true, r, flags, sd, ControlIsActive(sd));
}

bool TsCustomNumEdit::PaintUnskinned()
{
    // False hands the paint back to the inherited handling, so the window draws its own text and
    // caret during editing.
    if (Editing() || !HandleAllocated())
        return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(WindowHandle(), &ps);
    if (!dc)
        return true;
    // The saved state puts the old font back before EndPaint, so the edit's font does not stay
    // selected in the DC, and the child controls are painted with the original settings.
    const int saved = SaveDC(dc);
    const TRect client = ClientRect();
    FillDC(dc, client, Color());
    const int buttonWidth = Button() && Button()->Visible() ? Button()->Width() : 0;
    TRect r(1, 1, client.Right - buttonWidth - 1, client.Bottom);
    SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font()->Color() : clGrayText));
    const String text = EditShownText(GetDisplayText(), PasswordChar());
    const UINT align = numAlignment_ == taRightJustify ? DT_RIGHT : numAlignment_ == taCenter ? DT_CENTER : DT_LEFT;
    DrawTextA(dc, text.c_str(), int(text.size()), r.AsRECT(), align | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
    PaintControls(dc, nullptr);
    EndPaint(WindowHandle(), &ps);
    return true;
}

void TsCustomNumEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PASTE:
        // Pasted text passes the same test as typed text.
        if (DirectInput() && !ReadOnly())
            PasteChecked();
        // Returns whether or not the paste was made, so the window's own unchecked paste does not
        // run.
        return;
    case WM_PAINT:
        // A nonzero WParam carries a DC to paint into and takes the inherited way, since
        // PaintUnskinned gets its DC from BeginPaint.
        if (!Message.WParam && ControlIsReady(this) && !SkinData()->Skinned(true) && PaintUnskinned())
            return;
        break;
    default: break;
    }
    Inherited::WndProc(Message);
}

// ---- TsCalcEdit -----------------------------------------------------------------------------

TsCalcEdit::TsCalcEdit(TComponent *AOwner) : Inherited(AOwner)
{
    SetDefaultGlyphName("BTN_CALC");
    // Taken off while it is sized to the glyph.
    Button()->SetParent(nullptr);
    GlyphMode()->AssignDefaultBitmap();
    Button()->SetParent(this);
}

// ---- Published properties -------------------------------------------------------------------

namespace {
// The defaults equal the member initialisers in the class (right-aligned, beep on, check off, 2
// decimals) and the range repeats the clamp in SetDecimalPlaces; change them together. Text is not
// stored, and SetText ignores it during reading, so Value alone carries the number.
const auto registeredCustomNumEdit =
    RegisterClassInfo<TsCustomNumEdit, TsCustomComboEdit>("TsCustomNumEdit")
        .Enum("Alignment", &TsCustomNumEdit::Alignment, &TsCustomNumEdit::SetAlignment, taRightJustify)
        .Bool("BeepOnError", &TsCustomNumEdit::BeepOnError, &TsCustomNumEdit::SetBeepOnError, true)
        .Bool("CheckOnExit", &TsCustomNumEdit::CheckOnExit, &TsCustomNumEdit::SetCheckOnExit, false)
        .Int("DecimalPlaces", &TsCustomNumEdit::DecimalPlaces, &TsCustomNumEdit::SetDecimalPlaces, 2)
        .Range(0, 18)
        .String("DisplayFormat", &TsCustomNumEdit::DisplayFormat, &TsCustomNumEdit::SetDisplayFormat)
        .Stored(&TsCustomNumEdit::DisplayFormatStored)
        .Float("MaxValue", &TsCustomNumEdit::MaxValue, &TsCustomNumEdit::SetMaxValue)
        .Float("MinValue", &TsCustomNumEdit::MinValue, &TsCustomNumEdit::SetMinValue)
        .String("Text", [](TsCustomNumEdit &e) { return e.Text(); },
                [](TsCustomNumEdit &e, const String &v) { e.SetText(v); })
        .Stored(false)
        .Float("Value", [](TsCustomNumEdit &e) { return e.Value(); }, [](TsCustomNumEdit &e, double v) { e.SetValue(v); });

// Adds no properties of its own; those registered for TsCustomNumEdit come through the parent
// class named here.
const auto registeredCalcEdit = RegisterClassInfo<TsCalcEdit, TsCustomNumEdit>("TsCalcEdit");
} // namespace
