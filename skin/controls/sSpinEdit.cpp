/*
 * Builds edits whose text is stepped by two small repeating buttons, by the arrow keys and by the
 * mouse wheel. A press on a button starts a timer that clicks again; the click goes through the
 * little window holding both buttons to the edit, which reads its text, adds the increment and
 * writes the text back. No separate value is kept: the text is the value, so a reader must cope
 * with text that is no number. Limits are applied on writing and once more on leaving the edit.
 * The buttons paint on the edit's own cached face, so a new paint or skin of the edit has to be
 * passed on to them.
 */
#include "sSpinEdit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include "Forms.h"
#include "TypInfo.h"
#include "sMessages.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

namespace {
constexpr int MinButtonWidth = 15;
} // namespace

// ---- TsSpinTimerButton ---------------------------------------------------------------------

TsSpinTimerButton::TsSpinTimerButton(TComponent *AOwner) : Inherited(AOwner) {}

TsSpinTimerButton::~TsSpinTimerButton() = default;

void TsSpinTimerButton::SetFocusRectShown(bool Value)
{
    if (Value == focusRect_)
        return;
    focusRect_ = Value;
    Invalidate();
}

void TsSpinTimerButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited call comes first and takes the press and the mouse capture, which TimerExpired
    // later checks.
    Inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !allowTimer_ || !Enabled())
        return;
    // Created at the first press, so a button never pressed has no timer. It has no owner because
    // the smart pointer deletes it, and it is off until the handler and the interval are set.
    if (!timer_) {
        timer_ = std::make_unique<TTimer>(nullptr);
        timer_->SetEnabled(false);
        timer_->OnTimer = TNotifyEvent(this, &TsSpinTimerButton::TimerExpired);
    }
    // Set at every press, because the last repeat left RepeatDelay behind.
    timer_->SetInterval(FirstDelay);
    timer_->SetEnabled(true);
}

void TsSpinTimerButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Off first: the release's own click may end the button's life.
    if (timer_)
        timer_->SetEnabled(false);
    Inherited::MouseUp(Button, Shift, X, Y);
}

void TsSpinTimerButton::TimerExpired(TObject *)
{
    timer_->SetInterval(RepeatDelay);
    // Only while the press goes on: the mouse is still captured for the button.
    if (!MouseCapture() || !Enabled()) {
        timer_->SetEnabled(false);
        return;
    }
    // A click handler that throws stops the repeating. Otherwise the next tick would raise the
    // same error again while the first is still being shown.
    try {
        Click();
    } catch (...) {
        timer_->SetEnabled(false);
        throw;
    }
}

void TsSpinTimerButton::Paint()
{
    if (Destroying(this) || Loading(this))
        return;
    // The button lies on an edit: what shows through its see-through parts
    // is the window colour, not the colour of the little window holding it.
    struct TParentColours {
        TParentColours() { CtrlParentColor = ParentCenterColor = ColorToRGB(clWindow); }
        // Put back even when the inherited paint throws: both colours are globals that the
        // painting of other controls reads.
        ~TParentColours() { CtrlParentColor = ParentCenterColor = clFuchsia; }
    } colours;
    Inherited::Paint();
    // The focus rectangle lies 3 pixels inside, which leaves 2 by 2 on a button of 8 by 8 and
    // nothing on a smaller one.
    if (!focusRect_ || Width() < 8 || Height() < 8)
        return;
    TRect r(3, 3, Width() - 3, Height() - 3);
    // The rectangle moves with the pressed glyph.
    if (CurrentState() == 2)
        OffsetRect(r.AsRECT(), 1, 1);
    Canvas()->DrawFocusRect(r);
}

// ---- TsSpinButton -----------------------------------------------------------------------------

void DrawSpinArrow(TBitmap *Bmp, bool Up, TColor Color)
{
    // The bitmap handed in is resized and overwritten. Fuchsia is the see-through colour, so an
    // arrow of that colour would disappear; RedrawDefaultGlyphs does not pass it on.
    Bmp->SetPixelFormat(pf24bit);
    Bmp->SetSize(9, 5);
    TCanvas *c = Bmp->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect(0, 0, 9, 5));
    c->Brush()->SetColor(Color);
    c->Pen()->SetColor(Color);
    // The corners lie inside the 9 by 5 bitmap: the upward arrow has its base on row 4 from x 1 to
    // 7 and its tip at (4, 1); the other is its mirror image.
    const TPoint up[3] = {TPoint(1, 4), TPoint(7, 4), TPoint(4, 1)};
    const TPoint down[3] = {TPoint(1, 1), TPoint(7, 1), TPoint(4, 4)};
    c->Polygon(Up ? up : down, 3);
    Bmp->SetTransparent(true);
    Bmp->SetTransparentColor(clFuchsia);
}

// edit_ stays null when the owner is not a window control; the code that uses it tests for that.
TsSpinButton::TsSpinButton(TComponent *AOwner) : Inherited(AOwner), edit_(dynamic_cast<TWinControl *>(AOwner))
{
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetTabStop(false);
    // Written to the fields directly, so that no SetBounds runs before the two buttons exist.
    width_ = 18;
    height_ = 20;
    up_ = CreateButton();
    down_ = CreateButton();
    // focused_ must point at a button from here on, since SetFocusBtn uses it without a test.
    focused_ = up_;
    RedrawDefaultGlyphs();
}

TsSpinTimerButton *TsSpinButton::CreateButton()
{
    // Owned by this window, which therefore frees both buttons; up_ and down_ are plain pointers
    // to them.
    auto *b = new TsSpinTimerButton(this);
    b->SkinData()->SetSkinSection("SPEEDBUTTON_SMALL");
    b->SetFlat(false);
    b->SetTransparent(true);
    b->SetShowCaption(false);
    b->SetAllowTimer(true);
    // The timer's repeats call Click as well, so a held button arrives in BtnClick again and again
    // by the same way as a single click.
    b->OnClick = TNotifyEvent(this, &TsSpinButton::BtnClick);
    b->OnMouseDown = TMouseEvent(this, &TsSpinButton::BtnMouseDown);
    b->SetParent(this);
    return b;
}

void TsSpinButton::RedrawDefaultGlyphs()
{
    // The arrows take the skin's text colour, or the window text colour.
    TColor color = clWindowText;
    // Without an edit window, or without a skin, the window text colour stays. The up button is
    // asked for both, as the two get the same manager.
    if (auto *sd = edit_ ? up_->SkinData() : nullptr; sd && sd->Skinned()) {
        const TColor skinned = sd->GetSkinManager() ? sd->GetSkinManager()->GetGlobalFontColor() : clNone;
        // clNone means that the skin names no colour, and fuchsia would make the arrow
        // see-through.
        if (skinned != clNone && skinned != TColor(0xFF00FF))
            color = skinned;
    }
    TBitmap bmp;
    if (defaultUp_) {
        DrawSpinArrow(&bmp, true, color);
        up_->SetGlyph(&bmp);
    }
    if (defaultDown_) {
        DrawSpinArrow(&bmp, false, color);
        down_->SetGlyph(&bmp);
    }
}

void TsSpinButton::SetUpGlyph(TBitmap *Value)
{
    // nullptr brings the drawn arrow back. The flag also decides whether later skin changes redraw
    // the glyph: a glyph set by the user is left alone.
    defaultUp_ = !Value;
    if (Value)
        up_->SetGlyph(Value);
    else
        RedrawDefaultGlyphs();
}

void TsSpinButton::SetDownGlyph(TBitmap *Value)
{
    defaultDown_ = !Value;
    if (Value)
        down_->SetGlyph(Value);
    else
        RedrawDefaultGlyphs();
}

void TsSpinButton::SetFocusControl(TWinControl *Value)
{
    ReplaceFreeNotified(this, focusControl_, Value);
}

void TsSpinButton::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    // The control to focus is not owned here; the pointer is dropped when that control goes, as
    // BtnMouseDown would still call it.
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TsSpinButton::BtnClick(TObject *Sender)
{
    // Handlers receive this window as the sender, not the small button that was pressed.
    if (Sender == up_ && OnUpClick)
        OnUpClick(this);
    else if (Sender == down_ && OnDownClick)
        OnDownClick(this);
}

void TsSpinButton::BtnMouseDown(TObject *Sender, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft)
        return;
    SetFocusBtn(dynamic_cast<TsSpinTimerButton *>(Sender));
    // The focus goes to the linked control first, and to this window only if it is a tab stop
    // itself. Inside a spin edit the constructor has switched TabStop off, so a press on an arrow
    // puts the focus into the edit or leaves it there.
    if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus() && !focusControl_->Focused())
        focusControl_->SetFocus();
    else if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

void TsSpinButton::SetFocusBtn(TsSpinTimerButton *Btn)
{
    // A window that cannot take the focus keeps its first choice, the up button.
    if (!Btn || Btn == focused_ || !TabStop() || !CanFocus())
        return;
    focused_->SetFocusRectShown(false);
    focused_ = Btn;
    // At most one of the two shows the focus rectangle, and only while this window has the focus.
    focused_->SetFocusRectShown(Focused());
}

void TsSpinButton::AdjustSize(int W, int H)
{
    // Nothing is laid out while the form is read; Loaded calls this again with the final size.
    if (Loading(this) || H == 0 || !up_ || !down_)
        return;
    W = std::max(W, MinButtonWidth);
    // The lower button takes the odd row: a height of 21 gives 10 and 11.
    const int half = H / 2;
    up_->SetBounds(0, 0, W, half);
    down_->SetBounds(0, half, W, H - half);
}

void TsSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    Inherited::SetBounds(ALeft, ATop, std::max(AWidth, MinButtonWidth), AHeight);
    AdjustSize(Width(), Height());
}

void TsSpinButton::Loaded()
{
    Inherited::Loaded();
    // The buttons get the edit's skin manager here, when the edit's properties have been read.
    TakeEditManager();
    AdjustSize(Width(), Height());
}

void TsSpinButton::TakeEditManager()
{
    // An owner that is another kind of control leaves the buttons with the manager they have.
    auto *edit = dynamic_cast<TsEdit *>(edit_);
    if (!edit)
        return;
    for (TsSpinTimerButton *b : {up_, down_})
        b->SkinData()->SetSkinManager(edit->SkinData()->SkinManager());
}

void TsSpinButton::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case SM_VORNICCMD:
        switch (VornicCommand(Message.WParam)) {
        case EK_GETCACHE: {
            // The buttons lie on the edit's face: its cache, at the place of
            // this window inside the edit's frame.
            auto *edit = dynamic_cast<TsEdit *>(edit_);
            TBitmap *cache = edit ? edit->SkinData()->FCacheBmp.get() : nullptr;
            const int frame = edit ? EditFrameWidthOf(edit) : 0;
            // Left and Top count from the edit's client area, the cache from its window corner, so
            // the frame is added: at Left 78 with a frame of 2 the buttons copy from x 80. An
            // absent or empty bitmap is reported as not ready, and the buttons then fall back on a
            // plain colour.
            GlobalCacheInfo = TCacheInfo{cache, Left() + frame, Top() + frame,
                                         cache && cache->Width() > 0 && cache->Height() > 0};
            return;
        }
        case EK_ISUPDATING: Message.LParam = 0; return;
        default: break;
        }
        break;
    case CM_ENABLEDCHANGED:
        // The buttons have no window of their own, so the state of this one is handed on by hand.
        up_->SetEnabled(Enabled());
        down_->SetEnabled(Enabled());
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (focused_)
            focused_->SetFocusRectShown(Message.Msg == WM_SETFOCUS);
        break;
    // Asks for the arrow keys, which the dialog handling would otherwise use to move the focus.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SIZE: AdjustSize(Width(), Height()); break;
    default: break;
    }
    Inherited::WndProc(Message);
}

// ---- TsBaseSpinEdit ---------------------------------------------------------------------------

TsBaseSpinEdit::TsBaseSpinEdit(TComponent *AOwner) : Inherited(AOwner)
{
    TControlStyle style = ControlStyle();
    // The edit has to accept child controls, because the button window is placed inside it.
    style.Include(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    button_ = new TsSpinButton(this);
    // Hidden until parent, focus control and handlers are set, so it does not show half prepared.
    button_->SetVisible(false);
    button_->SetParent(this);
    button_->SetFocusControl(this);
    button_->OnUpClick = TNotifyEvent(this, &TsBaseSpinEdit::UpClick);
    button_->OnDownClick = TNotifyEvent(this, &TsBaseSpinEdit::DownClick);
    button_->SetVisible(true);
    PlaceButton();
}

void TsBaseSpinEdit::CreateParams(TCreateParams &Params)
{
    // WS_CLIPCHILDREN, added below, keeps the edit's painting out of the button window's area.
    Inherited::CreateParams(Params);
    // The text rectangle is honoured by a multi-line window only; Enter
    // never reaches it (KeyPress).
    Params.Style = (Params.Style & ~DWORD(WS_BORDER)) | WS_CLIPCHILDREN | ES_MULTILINE;
}

void TsBaseSpinEdit::CreateWnd()
{
    Inherited::CreateWnd();
    // The text rectangle belongs to the window handle, so a window created anew needs it again.
    PlaceButton();
    SetEditRect();
}

void TsBaseSpinEdit::Loaded()
{
    Inherited::Loaded();
    PlaceButton();
    // The embedded button is not read from the form: it is loaded with the edit.
    button_->Loaded();
    // After the button's Loaded, which hands it the edit's manager: the arrow colour comes from
    // that manager's skin.
    button_->RedrawDefaultGlyphs();
}

void TsBaseSpinEdit::PlaceButton()
{
    if (!button_)
        return;
    // With Width 100, Height 22 and a button 18 wide, it stands at x 78 and is 18 high. An edit
    // lower than 4 gives height 0, not a negative one.
    button_->SetBounds(Width() - button_->Width() - 4, 0, button_->Width(), std::max(Height() - 4, 0));
}

void TsBaseSpinEdit::SetEditRect()
{
    if (!HandleAllocated() || !button_)
        return;
    // Typed text must not run under the buttons: a client width of 96 and a button of 18 end the
    // text at 76. The message is the variant that does not redraw.
    RECT r{0, 0, std::max(ClientWidth() - button_->Width() - 2, 0), ClientHeight() + 1};
    SendMessageA(WindowHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

int TsBaseSpinEdit::CaretPos()
{
    if (!HandleAllocated())
        return 0;
    // With a selection this is its start, the place where the next typed character goes. Without a
    // window it is 0, the start of the text.
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return int(start);
}

int TsBaseSpinEdit::ControlCharTaken(char Key) const
{
    // Three answers: -1 for an ordinary character, which the caller judges itself, 0 for a refused
    // and 1 for an accepted control character. The cast matters: a character above 127 is negative
    // in a signed char and would pass for a control character.
    if (static_cast<unsigned char>(Key) >= 32)
        return -1;
    if (Key == '\r')
        return 0;
    // Backspace changes the text and needs the editor enabled. Others, such as Ctrl+C, go through;
    // pasting and cutting are stopped in WndProc.
    return editorEnabled_ || Key != '\b' ? 1 : 0;
}

bool TsBaseSpinEdit::StepAllowed(bool Up)
{
    if (ReadOnly()) {
        Beep();
        return false;
    }
    // A handler set by the user replaces the built-in step: it is called, and false tells the
    // caller to leave the value alone.
    if (TNotifyEvent &handler = Up ? OnUpClick : OnDownClick) {
        handler(this);
        return false;
    }
    return true;
}

bool TsBaseSpinEdit::IsValidChar(char Key)
{
    // The general set for numbers. The integer and time edits replace it; the decimal edit calls
    // it and then narrows it by position.
    if (const int control = ControlCharTaken(Key); control >= 0)
        return control == 1;
    if (!editorEnabled_)
        return false;
    return Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') || Key == FormatSettings.DecimalSeparator;
}

void TsBaseSpinEdit::KeyDown(Word &Key, TShiftState Shift)
{
    // The key is set to 0 after the step, so the multi-line window does not also move its caret by
    // a line.
    if (Key == VK_UP) {
        UpClick(this);
        Key = 0;
    } else if (Key == VK_DOWN) {
        DownClick(this);
        Key = 0;
    }
    Inherited::KeyDown(Key, Shift);
}

void TsBaseSpinEdit::KeyPress(char &Key)
{
    if (Key == '\r' || Key == '\x1b') {
        // Enter and Esc belong to the form (its default and cancel buttons);
        // the multi-line window never sees them, and they do not beep.
        if (TCustomForm *form = GetParentForm(this))
            form->Perform(CM_DIALOGKEY, Key == '\r' ? VK_RETURN : VK_ESCAPE, 0);
        Key = 0;
        return;
    }
    // A refused key is set to 0 and goes no further; the beep tells the user.
    if (!IsValidChar(Key)) {
        Beep();
        Key = 0;
        return;
    }
    Inherited::KeyPress(Key);
}

int TsBaseSpinEdit::WheelSteps(int WheelDelta)
{
    // Fine wheels send less than a full notch of 120, so the remainder is kept. Three messages of
    // 50 give 50, 100 and 150: one step at the third, and 30 stay. A single -150 gives -1 and
    // leaves -30.
    wheelRest_ += WheelDelta;
    const int steps = wheelRest_ / WHEEL_DELTA; // toward zero
    wheelRest_ -= steps * WHEEL_DELTA;
    return steps;
}

bool TsBaseSpinEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (Inherited::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    if (const int steps = WheelSteps(WheelDelta))
        WheelStep(steps);
    // True even when no full step came together, so the part of a notch kept here does not scroll
    // the parent as well.
    return true;
}

void TsBaseSpinEdit::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    // Clipboard messages do not pass through KeyPress, so a disabled editor or a read-only text
    // has to stop them here.
    case WM_PASTE:
    case WM_CUT:
        if (!editorEnabled_ || ReadOnly())
            return;
        break;
    default: break;
    }
    Inherited::WndProc(Message);
    switch (Message.Msg) {
    case SM_VORNICCMD:
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            if (Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager())) {
                // A manager given to the edit since it was loaded goes to the buttons too.
                button_->TakeEditManager();
                // The buttons take the news before the arrows are redrawn, as RedrawDefaultGlyphs
                // asks the up button whether it is skinned.
                RelaySkinNews(this, Message);
                button_->RedrawDefaultGlyphs();
            }
            break;
        case EK_ISUPDATING: Message.LParam = 0; break;
        default: break;
        }
        break;
    case WM_PAINT:
        // The edit has just painted, and the buttons' images hold its older face. Their fades are
        // stopped, since those would go on blending old images, and each is marked for a rebuild
        // and painted again. This is left out while the edit holds back its updates.
        if (!SkinData()->FUpdating && button_->Visible())
            for (TsSpinTimerButton *b : {button_->UpButton(), button_->DownButton()}) {
                SendAMessage(b, EK_STOPFADING, 0);
                b->SkinData()->BGChanged = true;
                b->Invalidate();
            }
        break;
    case WM_PRINT:
        // The buttons lie on the face the print has just built: their own
        // prints, which follow, build theirs over it, as their paints do
        // after the edit's paint.
        if (button_->Visible())
            for (TsSpinTimerButton *b : {button_->UpButton(), button_->DownButton()}) {
                SendAMessage(b, EK_STOPFADING, 0);
                b->SkinData()->BGChanged = true;
            }
        break;
    // The button window then passes the state on to its two buttons.
    case CM_ENABLEDCHANGED: button_->SetEnabled(Enabled()); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Crossing the edit's border leaves neither button under the mouse, so both drop that
        // state and their fades.
        for (TsSpinTimerButton *b : {button_->UpButton(), button_->DownButton()}) {
            b->SkinData()->MouseAbove = false;
            SendAMessage(b, EK_STOPFADING, 0);
            b->Invalidate();
        }
        break;
    case WM_SIZE:
    case WM_SETFONT:
    case CM_FONTCHANGED:
        // After the inherited handling, because a multi-line edit sets its text rectangle anew on
        // a change of size or font. The button comes first, as the rectangle depends on its width.
        PlaceButton();
        SetEditRect();
        break;
    default: break;
    }
}

// ---- TsSpinEdit -------------------------------------------------------------------------------

TsSpinEdit::TsSpinEdit(TComponent *AOwner) : Inherited(AOwner) { SetText("0"); }

int TsSpinEdit::CheckValue(int V) const { return SpinRange(V, minValue_, maxValue_); }

int TsSpinEdit::Value()
{
    const String t = Trim(Text());
    // Text that is no integer, such as an empty one or a lone minus, reads as MinValue. The limits
    // are not applied here: 500 typed with MaxValue 100 reads as 500 until the edit is left.
    int v = 0;
    return TryStrToInt(t, v) ? v : minValue_;
}

void TsSpinEdit::SetValue(int V) { SetText(IntToStr(CheckValue(V))); }

bool TsSpinEdit::IsValidChar(char Key)
{
    if (const int control = ControlCharTaken(Key); control >= 0)
        return control == 1;
    if (!EditorEnabled())
        return false;
    // A minus where the range holds negative numbers: first, and once.
    if (Key == '-')
        return minValue_ < 0 && CaretPos() == 0 && Text().find('-') == String::npos;
    return Key >= '0' && Key <= '9';
}

void TsSpinEdit::Step(long long Steps)
{
    // Reckoned in 64 bits and cut to the int range before the limits, so a step up from INT_MAX
    // stays there and does not turn negative. Several steps are added at once: 10 with increment 5
    // and 3 steps gives 25.
    const long long v = static_cast<long long>(Value()) + Steps * increment_;
    SetValue(int(std::clamp<long long>(v, INT_MIN, INT_MAX)));
}

void TsSpinEdit::UpClick(TObject *)
{
    if (StepAllowed(true))
        Step(1);
}

void TsSpinEdit::DownClick(TObject *)
{
    if (StepAllowed(false))
        Step(-1);
}

void TsSpinEdit::WheelStep(int Steps)
{
    // The wheel does not ask StepAllowed, so a read-only edit stays silent and the click handlers
    // are not called.
    if (!ReadOnly())
        Step(Steps);
}

void TsSpinEdit::CMExit(TMessage &Message)
{
    Inherited::CMExit(Message);
    const int v = Value();
    // The text is rewritten only when its value is outside the limits; a typed 007 stays as it is.
    if (CheckValue(v) != v)
        SetValue(v);
}

// ---- TsDecimalSpinEdit -----------------------------------------------------------------------

namespace {
// "," read as "." too.
bool ReadDecimal(const String &S, double &V)
{
    TFormatSettings s = FormatSettings;
    String t = Trim(S);
    // Both signs become the separator in force, so 1,5 and 1.5 read alike. A text with both, such
    // as 1.234,5, ends up with two separators and counts as no number.
    for (char &c : t)
        if (c == ',' || c == '.')
            c = s.DecimalSeparator;
    return !t.empty() && TryStrToFloat(t, V, s);
}
} // namespace

TsDecimalSpinEdit::TsDecimalSpinEdit(TComponent *AOwner) : Inherited(AOwner) { SetValue(0); }

double TsDecimalSpinEdit::CheckValue(double V) const { return SpinRange(V, minValue_, maxValue_); }

double TsDecimalSpinEdit::Value()
{
    double v = 0;
    // An unreadable text gives MinValue, as in the integer edit.
    return ReadDecimal(Text(), v) ? v : minValue_;
}

void TsDecimalSpinEdit::SetValue(double V)
{
    // Also while a form description is read: its Value is the text's only source.
    SetText(FloatToStrF(CheckValue(V), ffFixed, 18, decimalPlaces_));
}

void TsDecimalSpinEdit::SetDecimalPlaces(int V)
{
    // The number is read before the places change and written back after. Lost digits do not
    // return: 2.35 becomes 2 with no places, and then 2.00 with two.
    V = std::clamp(V, 0, 18);
    if (V == decimalPlaces_)
        return;
    const double value = Value();
    decimalPlaces_ = V;
    SetValue(value);
}

bool TsDecimalSpinEdit::IsValidChar(char Key)
{
    // Control characters have been decided by the inherited test; an accepted one matches none of
    // the cases below and passes.
    if (!Inherited::IsValidChar(Key))
        return false;
    const String text = Text();
    const int caret = CaretPos();
    if (Key == FormatSettings.DecimalSeparator) {
        // One separator at most, and none where no decimal places are shown.
        if (decimalPlaces_ < 1 || text.find(Key) != String::npos)
            return false;
        const size_t sign = text.find_first_of("+-");
        // The separator may not stand before a sign: in -5 it is refused at caret 0 and accepted
        // at caret 1.
        return sign == String::npos || caret > int(sign);
    }
    if (Key == '+' || Key == '-')
        return caret == 0 && text.find_first_of("+-") == String::npos;
    return true;
}

void TsDecimalSpinEdit::UpClick(TObject *)
{
    if (StepAllowed(true))
        SetValue(Value() + increment_);
}

void TsDecimalSpinEdit::DownClick(TObject *)
{
    if (StepAllowed(false))
        SetValue(Value() - increment_);
}

void TsDecimalSpinEdit::WheelStep(int Steps)
{
    if (!ReadOnly())
        SetValue(Value() + Steps * increment_);
}

void TsDecimalSpinEdit::CMExit(TMessage &Message)
{
    Inherited::CMExit(Message);
    const double v = Value();
    // Typing is checked by character only, so a number beyond the limits can stand in the text
    // until this point.
    if (CheckValue(v) != v)
        SetValue(v);
}

// ---- TsTimePicker -----------------------------------------------------------------------------

namespace {
String TimeText(int H, int M, int S)
{
    char buf[16];
    // Two digits for each part make the eight characters that ReadTime insists on.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", H, M, S);
    return buf;
}

// Hours, minutes and seconds of an eight-character text.
bool ReadTime(const String &Text, int &H, int &M, int &S)
{
    // Only the shape is checked here. 99:00:00 passes with 99 hours; TimePickerStep then clamps it
    // and Value refuses it.
    if (Text.size() != 8 || Text[2] != ':' || Text[5] != ':')
        return false;
    return TryStrToInt(Text.substr(0, 2), H) && TryStrToInt(Text.substr(3, 2), M) &&
           TryStrToInt(Text.substr(6, 2), S);
}
} // namespace

String TimePickerStep(const String &Text, int Caret, int Delta)
{
    // An unreadable text comes back unchanged, which StepField takes as nothing to do.
    int h, m, s;
    if (!ReadTime(Text, h, m, s))
        return Text;
    // The caret picks the part: 0 to 2 hours, 3 to 5 minutes, beyond that seconds. 09:30:00 at
    // caret 1 with Delta 1 becomes 10:30:00. Parts stop at their ends without a carry, so 10:59:00
    // at caret 4 stays as it is.
    if (Caret <= 2)
        h = std::clamp(h + Delta, 0, 23);
    else if (Caret <= 5)
        m = std::clamp(m + Delta, 0, 59);
    else
        s = std::clamp(s + Delta, 0, 59);
    return TimeText(h, m, s);
}

TsTimePicker::TsTimePicker(TComponent *AOwner) : Inherited(AOwner) { SetText("00:00:00"); }

TDateTime TsTimePicker::Value()
{
    int h, m, s;
    TDateTime t = 0;
    // A text of the wrong shape or with an impossible time counts as midnight, 0. Otherwise the
    // result is a fraction of a day: 06:00:00 is 0.25.
    if (!ReadTime(Text(), h, m, s) || !TryEncodeTime(h, m, s, 0, t))
        return 0;
    return t;
}

void TsTimePicker::SetValue(TDateTime V)
{
    // Also while a form description is read: its Value is the text's only source.
    int h, m, s, ms;
    // Milliseconds are decoded but have no place in the text, so a value read back holds whole
    // seconds.
    DecodeTime(CheckValue(V), h, m, s, ms);
    SetText(TimeText(h, m, s));
}

bool TsTimePicker::IsValidChar(char Key)
{
    if (const int control = ControlCharTaken(Key); control >= 0)
        return control == 1;
    if (!EditorEnabled())
        return false;
    return (Key >= '0' && Key <= '9') || Key == ':';
}

void TsTimePicker::StepField(int Delta)
{
    if (ReadOnly()) {
        Beep();
        return;
    }
    const int caret = CaretPos();
    const String text = Text();
    const String stepped = TimePickerStep(text, caret, Delta);
    // An equal text means a part at its end or an unreadable time. Writing it again would only
    // raise a needless change.
    if (stepped == text || Loading(this))
        return;
    SetText(stepped);
    // Setting the text moves the caret to the start. It is put back so that the next step, perhaps
    // a timer repeat, changes the same part.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, caret, caret);
}

void TsTimePicker::UpClick(TObject *) { StepField(1); }

void TsTimePicker::DownClick(TObject *) { StepField(-1); }

void TsTimePicker::CMExit(TMessage &Message)
{
    Inherited::CMExit(Message);
    const TDateTime v = Value();
    // Compared first, so leaving the edit does not rewrite a value that already fits.
    if (CheckValue(v) != v)
        SetValue(v);
}

// ---- Published properties ---------------------------------------------------------------------

namespace {
const auto registeredSpinTimerButton =
    RegisterClassInfo<TsSpinTimerButton, TsSpeedButton>("TsSpinTimerButton")
        .Bool("AllowTimer", &TsSpinTimerButton::AllowTimer, &TsSpinTimerButton::SetAllowTimer, true);

const auto registeredSpinButton =
    RegisterClassInfo<TsSpinButton, TWinControl>("TsSpinButton")
        .Event("OnUpClick", &TsSpinButton::OnUpClick)
        .Event("OnDownClick", &TsSpinButton::OnDownClick);

const auto registeredBaseSpinEdit =
    RegisterClassInfo<TsBaseSpinEdit, TsEdit>("TsBaseSpinEdit")
        .Bool("EditorEnabled", &TsBaseSpinEdit::EditorEnabled, &TsBaseSpinEdit::SetEditorEnabled, true)
        .Event("OnUpClick", &TsBaseSpinEdit::OnUpClick)
        .Event("OnDownClick", &TsBaseSpinEdit::OnDownClick);

// Setting Value applies the limits held at that moment, so code that sets several of these should
// set the limits first.
const auto registeredSpinEdit =
    RegisterClassInfo<TsSpinEdit, TsBaseSpinEdit>("TsSpinEdit")
        .Int("Increment", &TsSpinEdit::Increment, &TsSpinEdit::SetIncrement, 1)
        .Int("MaxValue", &TsSpinEdit::MaxValue, &TsSpinEdit::SetMaxValue, 0)
        .Int("MinValue", &TsSpinEdit::MinValue, &TsSpinEdit::SetMinValue, 0)
        .Int("Value", [](TsSpinEdit &e) { return e.Value(); }, [](TsSpinEdit &e, int v) { e.SetValue(v); });

// Value also depends on DecimalPlaces, which decides how many digits its text keeps.
const auto registeredDecimalSpinEdit =
    RegisterClassInfo<TsDecimalSpinEdit, TsBaseSpinEdit>("TsDecimalSpinEdit")
        .Float("Increment", &TsDecimalSpinEdit::Increment, &TsDecimalSpinEdit::SetIncrement)
        .Float("MaxValue", &TsDecimalSpinEdit::MaxValue, &TsDecimalSpinEdit::SetMaxValue)
        .Float("MinValue", &TsDecimalSpinEdit::MinValue, &TsDecimalSpinEdit::SetMinValue)
        .Int("DecimalPlaces", &TsDecimalSpinEdit::DecimalPlaces, &TsDecimalSpinEdit::SetDecimalPlaces, 2)
        .Range(0, 18)
        .Float("Value", [](TsDecimalSpinEdit &e) { return e.Value(); },
               [](TsDecimalSpinEdit &e, double v) { e.SetValue(v); });

// Time and Date are further names for the same value. They are not stored, so a saved form holds
// it once, as Value.
const auto registeredTimePicker =
    RegisterClassInfo<TsTimePicker, TsBaseSpinEdit>("TsTimePicker")
        .Float("Value", [](TsTimePicker &e) { return e.Value(); }, [](TsTimePicker &e, double v) { e.SetValue(v); })
        .Float("Time", [](TsTimePicker &e) { return e.Value(); }, [](TsTimePicker &e, double v) { e.SetValue(v); })
        .Stored(false)
        .Float("Date", [](TsTimePicker &e) { return e.Value(); }, [](TsTimePicker &e, double v) { e.SetValue(v); })
        .Stored(false);
} // namespace
