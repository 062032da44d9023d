/*
 * Shows a window onto a plane of child controls larger than its client area and keeps two scroll
 * bars in step with it. Changes in size, children or settings reach UpdateScrollBars, which
 * recounts the ranges from the children and hands them to ApplyScrollBars to put on the window.
 * User scrolling goes through ScrollMessage or the wheel into MoveTo, which clamps the position
 * and shifts the children by the difference. The positions stored in the bars are shared state: a
 * child's coordinates are already scrolled, so adding the position gives its place on the plane.
 */
#include "Forms_ScrollBox.h"

#include <algorithm>
#include "TypInfo.h"

// ---- TControlScrollBar ---------------------------------------------------------------------

void TControlScrollBar::SetMargin(int Value)
{
    // The margin enters a range only in CalcAutoRange, so the full update is needed; with
    // AutoScroll off the value is just kept.
    margin_ = std::max(0, Value);
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetRange(int Value)
{
    range_ = std::clamp(Value, 0, MaxControlExtent);
    // Applied without a recount, so the given range holds at first; with AutoScroll on, the next
    // UpdateScrollBars replaces it.
    control_->ApplyScrollBars();
}

void TControlScrollBar::SetPosition(int Value) { control_->MoveTo(this, Value); }

void TControlScrollBar::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    // A hidden bar counts as not needed, so ApplyScrollBars also scrolls its axis back to 0.
    control_->ApplyScrollBars();
}

int TControlScrollBar::PageSize() const
{
    return kind_ == sbHorizontal ? control_->ClientWidth() : control_->ClientHeight();
}

// With a range of 500 and a page of 200 the result is 300; a range that fits the page gives 0,
// which pins the plane at its start.
int TControlScrollBar::MaxPosition() const { return std::max(0, range_ - PageSize()); }

void TControlScrollBar::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TControlScrollBar *>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are written directly, not through the setters, so the window is updated once at
    // the end. The position is not copied; this bar keeps its own, pulled back if the new range no
    // longer reaches it.
    increment_ = s->increment_;
    margin_ = s->margin_;
    tracking_ = s->tracking_;
    visible_ = s->visible_;
    range_ = s->range_;
    control_->ApplyScrollBars();
}

TPersistent *TControlScrollBar::GetOwner() { return control_; }

// ---- TScrollingWinControl ------------------------------------------------------------------

namespace {

// The bars are given their information without drawing them (SetScrollInfo
// would draw the system's own bars straight onto the window, over whatever
// paints the window's frame) and are then drawn by the window's own frame
// painting, once for all the changes of one step.
void PaintBars(HWND Wnd)
{
    if (IsWindowVisible(Wnd))
        SendMessageA(Wnd, WM_NCPAINT, 1, 0);
}

} // namespace

TScrollingWinControl::TScrollingWinControl(TComponent *AOwner)
    : TWinControl(AOwner), horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical))
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value)
{
    if (autoScroll_ == Value)
        return;
    autoScroll_ = Value;
    if (Value) {
        UpdateScrollBars();
    } else {
        // Zero ranges make both bars unneeded, so ApplyScrollBars hides them and returns the
        // children to their unscrolled places.
        horz_->range_ = 0;
        vert_->range_ = 0;
        ApplyScrollBars();
    }
}

void TScrollingWinControl::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
}

void TScrollingWinControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // The flags may still describe an earlier window. Left true, they would make ApplyScrollBars
    // add the thickness of bars that are not there and skip the ShowScrollBar call.
    horz_->shown_ = vert_->shown_ = false;
    UpdateScrollBars();
}

// Adding the position undoes the scroll: at position 30 a child with Left -10 and Width 100 ends
// at 120 on the plane, and a margin of 5 makes the range 125. An alLeft child counts only across
// and an alTop child only down.
void TScrollingWinControl::CalcAutoRange()
{
    if (!autoScroll_)
        return;
    // Far edges on the unscrolled plane; controls aligned to the far side or
    // to the whole client area follow the client area and give no range.
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl *c = Controls(i);
        if (!c->Visible())
            continue;
        const TAlign a = c->Align();
        if (a == alNone || a == alLeft)
            right = std::max(right, c->Left() + c->Width() + horz_->position_);
        if (a == alNone || a == alTop)
            bottom = std::max(bottom, c->Top() + c->Height() + vert_->position_);
    }
    // The margin is added only when some child reaches past 0, so an empty control gets no range
    // from its margin alone.
    horz_->range_ = right > 0 ? right + horz_->margin_ : 0;
    vert_->range_ = bottom > 0 ? bottom + vert_->margin_ : 0;
}

void TScrollingWinControl::UpdateScrollBars()
{
    // Showing a bar resizes the client area and scrolling back moves children, and both can lead
    // here again from within ApplyScrollBars; the outer call finishes the work.
    if (applying_)
        return;
    CalcAutoRange();
    ApplyScrollBars();
}

void TScrollingWinControl::ApplyScrollBars()
{
    if (!HandleAllocated() || applying_)
        return;
    ++applying_;
    // Lowers the count on every way out, exceptions included; a count left raised would block all
    // later updates.
    struct Leave {
        int &n;
        ~Leave() { --n; }
    } leave{applying_};
    // The client size without bars; each bar that shows takes its thickness
    // from the other's page, which can make that one show too.
    RECT cr{};
    GetClientRect(WindowHandle(), &cr);
    int w = cr.right + (vert_->shown_ ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int h = cr.bottom + (horz_->shown_ ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    bool needH = false, needV = false;
    // Take a client of 200 by 100, bars 17 thick and ranges of 190 and 150. The first pass needs
    // only the vertical bar; the second finds 190 > 183 and needs both. A need never turns off
    // again, so two passes settle it.
    for (int pass = 0; pass < 2; ++pass) {
        needH = horz_->visible_ && horz_->range_ > w - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        needV = vert_->visible_ && vert_->range_ > h - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    }
    if (needV)
        w -= GetSystemMetrics(SM_CXVSCROLL);
    if (needH)
        h -= GetSystemMetrics(SM_CYHSCROLL);
    const struct {
        TControlScrollBar *bar;
        bool need;
        int page;
        int kind;
    } bars[] = {{horz_.get(), needH, w, SB_HORZ}, {vert_.get(), needV, h, SB_VERT}};
    for (const auto &b : bars) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        if (b.need) {
            // nMax is inclusive. For a range of 500 and a page of 200 the system's last position
            // is 499 - 200 + 1 = 300, the same as MaxPosition.
            si.nMax = b.bar->range_ - 1;
            si.nPage = static_cast<UINT>(std::max(0, b.page));
            si.nPos = std::clamp(b.bar->position_, 0, std::max(0, b.bar->range_ - b.page));
        } else {
            // Without SIF_DISABLENOSCROLL the empty range of the zeroed structure leaves the bar
            // hidden rather than shown disabled.
            si.fMask = SIF_ALL;
        }
        if (b.need != b.bar->shown_) {
            ShowScrollBar(WindowHandle(), b.kind, b.need);
            b.bar->shown_ = b.need;
        }
        SetScrollInfo(WindowHandle(), b.kind, &si, FALSE);
    }
    PaintBars(WindowHandle());
    // A position the new range no longer reaches scrolls back.
    const int dx = horz_->position_ - (needH ? std::clamp(horz_->position_, 0, std::max(0, horz_->range_ - w)) : 0);
    const int dy = vert_->position_ - (needV ? std::clamp(vert_->position_, 0, std::max(0, vert_->range_ - h)) : 0);
    // At position 300, a range cut to 350 with a page of 200 allows only 150, so the children move
    // forward by 150. The positions are stored before ScrollBy because an alignment during the
    // move offsets by them.
    if (dx || dy) {
        horz_->position_ -= dx;
        vert_->position_ -= dy;
        ScrollBy(dx, dy);
    }
}

// The children move against the position: going from 0 to 40 gives a delta of -40. Callers may
// pass any position, as it is clamped here.
void TScrollingWinControl::MoveTo(TControlScrollBar *Bar, int Position)
{
    const int pos = std::clamp(Position, 0, Bar->MaxPosition());
    const int delta = Bar->position_ - pos;
    if (delta == 0)
        return;
    Bar->position_ = pos;
    if (HandleAllocated() && Bar->shown_) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        // Only the position is sent; the range and page set by ApplyScrollBars stay as they are.
        si.fMask = SIF_POS;
        si.nPos = pos;
        SetScrollInfo(WindowHandle(), Bar->kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si, FALSE);
        PaintBars(WindowHandle());
    }
    if (Bar->kind_ == sbHorizontal)
        ScrollBy(delta, 0);
    else
        ScrollBy(0, delta);
}

// Moves the children only. MoveTo and ApplyScrollBars store the new positions before calling it; a
// direct call leaves the positions unchanged.
void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) { TWinControl::ScrollBy(DeltaX, DeltaY); }

void TScrollingWinControl::ScrollInView(TControl *Control)
{
    if (!Control || Control == this)
        return;
    // Control's rectangle in this control's client coordinates.
    TRect r = Control->BoundsRect();
    // BoundsRect is relative to the direct parent, so each turn shifts the rectangle one parent
    // outwards until this control is reached.
    for (TWinControl *p = Control->Parent(); p && p != this; p = p->Parent()) {
        if (!p->Parent())
            return; // not one of ours
        const TPoint o = p->ClientToParent(TPoint(0, 0), p->Parent());
        OffsetRect(r, o.X, o.Y);
    }
    if (Control->Parent() == nullptr)
        return;
    const struct {
        TControlScrollBar *bar;
        int lo, hi;
    } axes[] = {{horz_.get(), r.Left, r.Right}, {vert_.get(), r.Top, r.Bottom}};
    // With a page of 200, a child at 250..300 scrolls by min(100, 250) = 100 and ends at the far
    // edge. One at 50..400 does not fit and scrolls by min(200, 50) = 50, which puts its near edge
    // at 0.
    for (const auto &a : axes) {
        const int page = a.bar->PageSize();
        if (a.lo < 0)
            MoveTo(a.bar, a.bar->position_ + a.lo);
        else if (a.hi > page)
            MoveTo(a.bar, a.bar->position_ + std::min(a.hi - page, a.lo));
    }
}

// The horizontal codes have the same values as the vertical ones, so one switch serves both bars.
// Steps may overshoot either end, since MoveTo clamps the result.
void TScrollingWinControl::ScrollMessage(TControlScrollBar *Bar, WPARAM WParam)
{
    const int page = Bar->PageSize();
    int pos = Bar->position_;
    switch (LOWORD(WParam)) {
    case SB_LINEUP: pos -= Bar->increment_; break;
    case SB_LINEDOWN: pos += Bar->increment_; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = Bar->MaxPosition(); break;
    case SB_THUMBTRACK:
        // Without tracking the children stay put during the drag and move once, at
        // SB_THUMBPOSITION.
        if (!Bar->tracking_)
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION: {
        // The 16-bit position of the message unless the range is larger.
        pos = HIWORD(WParam);
        // The message carries just 16 bits: position 70000 would arrive as 4464. The bar itself
        // holds the full 32-bit value.
        if (Bar->range_ > 0xFFFF) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(WindowHandle(), Bar->kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si))
                pos = si.nTrackPos;
        }
        break;
    }
    default: return;
    }
    MoveTo(Bar, pos);
}

void TScrollingWinControl::WMScroll(TMessage &Message)
{
    // A scroll bar control of a child reports to its own control.
    if (Message.LParam != 0) {
        TWinControl::WMScroll(Message);
        return;
    }
    ScrollMessage(Message.Msg == WM_HSCROLL ? horz_.get() : vert_.get(), Message.WParam);
    Message.Result = 0;
}

void TScrollingWinControl::WMSize(TMessage &Message)
{
    TWinControl::WMSize(Message);
    // A new client size changes the pages, and with them which bars are needed and how far they
    // reach.
    UpdateScrollBars();
}

void TScrollingWinControl::CMShowingChanged(TMessage &Message)
{
    TWinControl::CMShowingChanged(Message);
    UpdateScrollBars();
}

// At vertical position 40 the area's top goes from 0 to -40, so an alTop child lands where
// scrolling would have put it, and CalcAutoRange gets 0 back by adding 40.
void TScrollingWinControl::AlignControls(TControl *AControl, TRect &Rect)
{
    // Aligned children lie on the scrolled plane.
    OffsetRect(Rect, -horz_->position_, -vert_->position_);
    TWinControl::AlignControls(AControl, Rect);
    // While the alignment is held (a scroll moves every child, a form is
    // read) the ranges wait for its release, which aligns again: one count
    // of the children, not one for each child that moved.
    if (!AlignDisabled())
        UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_MOUSEWHEEL:
        // Unhandled by the children: the vertical bar moves three lines a notch.
        if (vert_->shown_) {
            // Turning the wheel forward gives a positive delta and scrolls up: a delta of 240 is
            // two notches, or 48 pixels with the increment of 8.
            const int notches = GET_WHEEL_DELTA_WPARAM(Message.WParam) / WHEEL_DELTA;
            MoveTo(vert_.get(), vert_->position_ - notches * 3 * vert_->increment_);
            Message.Result = 0;
            return;
        }
        break;
    case CM_CONTROLCHANGE:
    case CM_CONTROLLISTCHANGE:
        // The base handles the change first, so the recount comes after it.
        TWinControl::Dispatch(Message);
        UpdateScrollBars();
        return;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}

// ---- TScrollBox ---------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent *AOwner) : TScrollingWinControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // The border is a window style chosen in CreateParams, so a new window is needed for it to
    // take effect.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams &Params)
{
    TScrollingWinControl::CreateParams(Params);
    if (borderStyle_ != bsSingle)
        return;
    // The sunken edge of the new-style controls stands for the flat line.
    if (NewStyleControls() && Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
}

void TScrollBox::Dispatch(TMessage &Message)
{
    // Ctl3D affects the border only for bsSingle with new-style controls; in the other cases
    // CreateParams gives the same styles and the window can stay.
    if (Message.Msg == CM_CTL3DCHANGED && borderStyle_ == bsSingle && NewStyleControls())
        RecreateWnd();
    TScrollingWinControl::Dispatch(Message);
}

namespace {

// Runs during static initialization. The final arguments equal the fields' initial values in the
// header, so change both together.
const auto registeredScrollBar = RegisterClassInfo<TControlScrollBar, TPersistent>("TControlScrollBar")
    .Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8)
    .Range(1, 32767)
    .Int("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin, 0)
    .Range(0, 32767)
    .Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0)
    .Range(0, MaxControlExtent)
    .Bool("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking, false)
    .Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);

// The bar setters go through Assign, which copies settings into the existing bars; the bar objects
// stay owned by the control and are not replaced.
const auto registeredScrolling = RegisterClassInfo<TScrollingWinControl, TWinControl>("TScrollingWinControl")
    .Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true)
    .Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar)
    .Object("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);

const auto registeredScrollBox = RegisterClassInfo<TScrollBox, TScrollingWinControl>("TScrollBox")
    .Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingle);

} // namespace
