// StdCtrls: the controls that paint their caption themselves, the label and the
// group box; the buttons, edits and combo boxes lie in StdCtrls_*.cpp.
#include "StdCtrls.h"
#include <algorithm>
#include "Forms.h"
#include "StdCtrls_Internal.h"
#include "TypInfo.h"

using StdCtrlsInternal::CaptionGet;
using StdCtrlsInternal::CaptionSet;

namespace {

// Measures with a control canvas on a memory DC compatible with the screen
// for one scope (a windowless control measured before its parent has a
// window): text measures there as on the screen, and making the DC asks the
// window system nothing (the screen's own DC is a round trip to the window
// server each time).
class ScreenCanvasScope {
public:
    explicit ScreenCanvasScope(TCanvas *Canvas) : scope_(Canvas, screen_.dc) {}

private:
    struct TMemoryDC {
        HDC dc = CreateCompatibleDC(nullptr);
        ~TMemoryDC()
        {
            if (dc)
                DeleteDC(dc);
        }
    } screen_;
    // Declared after screen_ on purpose: members are built in order and destroyed in reverse, so
    // the DC exists before the canvas scope takes it and is deleted only once that scope has
    // ended.
    TCanvasDCScope scope_;
};

UINT AlignmentFlags(TAlignment a)
{
    switch (a) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

} // namespace

// ---- TCustomLabel ------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    controlStyle_.Include(csOpaque);
    controlStyle_.Include(csReplicatable);
    width_ = 65;
    height_ = 17;
    // Names the base version so that this class's override, which also runs AdjustBounds, is
    // bypassed and nothing is measured during construction.
    TGraphicControl::SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    // Alignment takes no part in the measuring done by AdjustBounds, so a repaint is enough.
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition Value)
{
    if (ellipsisPosition_ == Value)
        return;
    ellipsisPosition_ = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    // The property has no field of its own: it is the inverse of csOpaque in controlStyle_.
    if (Transparent() == Value)
        return;
    if (Value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    // The caption's width depends on this flag: "&File" measures as "File" while it is on and with
    // the ampersand as a fifth character while it is off.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl *Value)
{
    if (focusControl_ == Value)
        return;
    // The old control's notification is withdrawn before the new one is requested; either may be
    // null.
    if (focusControl_)
        RemoveFreeNotification(focusControl_);
    focusControl_ = Value;
    if (Value)
        FreeNotification(Value);
}

void TCustomLabel::Notification(TComponent *AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Drops the pointer when the linked control goes away, otherwise CMDialogChar would call into
    // a destroyed object.
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TCustomLabel::SetAutoSize(bool Value)
{
    TGraphicControl::SetAutoSize(Value);
    // Needs no test of Value, since AdjustBounds returns at once when AutoSize is off.
    AdjustBounds();
}

String TCustomLabel::GetLabelText() { return Caption(); }

void TCustomLabel::DoDrawText(TRect &Rect, UINT Flags)
{
    String text = GetLabelText();
    // Only when measuring, a caption that would show nothing gets a space, so an auto-sized label
    // keeps the height of one text line instead of collapsing.
    if ((Flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&")))
        text += ' ';
    if (!showAccelChar_)
        Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    RECT r = Rect;
    HDC dc = c->Handle();
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel right and
    // down, then the shadow copy over it at the true position. Measuring takes the other branch,
    // so the size is the same whether or not the label is enabled.
    if (!Enabled() && !(Flags & DT_CALCRECT)) {
        OffsetRect(&r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        dc = c->Handle();
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, Flags);
        OffsetRect(&r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
        dc = c->Handle();
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, Flags);
    } else {
        c->TextRect(Rect, text, Flags);
        return;
    }
    Rect = r;
}

void TCustomLabel::Paint()
{
    TCanvas *c = Canvas();
    TRect r = ClientRect();
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    UINT flags = DT_EXPANDTABS | AlignmentFlags(alignment_) | (wordWrap_ ? DT_WORDBREAK : 0);
    // Indexed by TEllipsisPosition, so the entries must stay in the order of that enum.
    static const UINT ellipsisFlags[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
    const UINT ellipsis = ellipsisFlags[ellipsisPosition_];
    // DrawText aligns vertically only for single lines, so the text is measured first and the
    // rectangle moved. With a client height of 40 and text 16 high, tlBottom gives Top 24 and
    // tlCenter gives (0 + 40 - 16) / 2 = 12. Measuring uses a copy, so r keeps the full width that
    // horizontal alignment needs.
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        const int h = calc.Height();
        if (layout_ == tlBottom)
            r.Top = r.Bottom - h;
        else
            r.Top = (r.Top + r.Bottom - h) / 2;
        r.Bottom = r.Top + h;
    }
    DoDrawText(r, flags | ellipsis);
}

void TCustomLabel::AdjustBounds()
{
    // While the label is being loaded its size is left alone; Loaded makes up for it with one
    // call.
    if (ComponentState().Contains(csLoading) || !AutoSize())
        return;
    // The current client width goes in as the limit at which a word-wrapped caption breaks; the
    // measured size comes back in the same rectangle.
    TRect r = ClientRect();
    {
        ScreenCanvasScope scope(Canvas());
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
    }
    int x = Left();
    // Keeps the right edge in place: a label at Left 100 and 65 wide that shrinks to 40 moves to
    // 100 + 65 - 40 = 125, still ending at 165.
    if (alignment_ == taRightJustify)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // Must follow the base call, because AdjustBounds does nothing while csLoading is set.
    AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_DIALOGCHAR)
        CMDialogChar(Message);
    else
        TGraphicControl::Dispatch(Message);
}

void TCustomLabel::CMTextChanged(TMessage &Message)
{
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage &Message)
{
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage &Message)
{
    // A label can't take focus, so its accelerator passes the focus to the linked control. Result
    // is set only on a match and otherwise stays as it was.
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<Word>(Message.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        Message.Result = 1;
    }
}

// ---- TGroupBox -------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent *AOwner) : TCustomControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    width_ = 185;
    height_ = 105;
}

void TGroupBox::AdjustClientRect(TRect &Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    ScreenCanvasScope scope(Canvas());
    Canvas()->Font()->Assign(Font());
    // Reserves one text line for the caption, measured with "0" so that the room is the same when
    // the caption is empty. A text height of 13 moves the top down by 13, plus 1 for the inset
    // below.
    Rect.Top += Canvas()->TextHeight("0");
    InflateRect(Rect, -1, -1);
}

void TGroupBox::Paint()
{
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    const int h = c->TextHeight("0");
    // The frame's top edge runs through the middle of the caption line: a text height of 13 puts
    // it at 13 / 2 - 1 = 5.
    RECT frame{0, h / 2 - 1, Width(), Height()};
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    DrawEdge(c->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    const String text = Caption();
    if (!text.empty()) {
        // Filled after the edge is drawn, to blot out the line behind the caption. The 4 extra
        // pixels leave 2 on each side: text 40 wide gets a cell from 8 to 52 and is drawn from 10
        // to 50.
        TRect r(8, 0, 8 + c->TextWidth(text) + 4, h);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
        c->Brush()->SetStyle(bsClear);
        TRect tr = r;
        tr.Left += 2;
        c->TextRect(tr, text, DT_LEFT | DT_SINGLELINE);
    }
}

void TGroupBox::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        // Without a match the message goes on to the base handler at the end of the method.
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            SelectFirst();
            Message.Result = 1;
            return;
        }
    } else if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
        // The base handles the change first; Realign then lays out the children again, as the room
        // AdjustClientRect reserves depends on the font.
        TCustomControl::Dispatch(Message);
        Realign();
        Invalidate();
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {

// The names follow the order of the enum's values. Initialisation within a source file runs from
// top to bottom, so both enums are registered before the label class that uses them.
const auto enumTextLayout = RegisterEnum<TTextLayout>("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
const auto enumEllipsisPosition = RegisterEnum<TEllipsisPosition>(
    "TEllipsisPosition", {"epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis"});

// The values closing the entries match the state of a newly constructed label, such as AutoSize
// true and Transparent false; change them together with the constructor and the field
// initialisers.
const auto registeredCustomLabel = RegisterClassInfo<TCustomLabel, TGraphicControl>("TCustomLabel")
    .Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, taLeftJustify)
    .Bool("AutoSize", [](TCustomLabel &l) { return l.AutoSize(); }, [](TCustomLabel &l, bool v) { l.SetAutoSize(v); }, true)
    .String("Caption", CaptionGet, CaptionSet)
    .Enum("EllipsisPosition", &TCustomLabel::EllipsisPosition, &TCustomLabel::SetEllipsisPosition, epNone)
    .Object("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl)
    .Enum("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, tlTop)
    .Bool("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar, true)
    .Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false)
    .Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
const auto registeredLabel = RegisterClassInfo<TLabel, TCustomLabel>("TLabel");

const auto registeredGroupBox = RegisterClassInfo<TGroupBox, TCustomControl>("TGroupBox")
    .String("Caption", CaptionGet, CaptionSet);

} // namespace
