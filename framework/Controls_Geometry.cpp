// Controls: bounds, size constraints, client coordinates, and the alignment and
// anchoring of children.
#include "Controls.h"
#include <algorithm>
#include <exception>
#include "FormReader.h"

// ---- TSizeConstraints -----------------------------------------------------------------

void TSizeConstraints::SetLimit(int &Limit, int Value, int &Min, int &Max)
{
    if (Value == Limit) return;
    Limit = std::max(Value, 0);
    // When the pair crosses, the other limit follows the one just set.
    if (Max > 0 && Min > Max) (&Limit == &Min ? Max : Min) = Limit;
    Change();
}

void TSizeConstraints::SetMinWidth(int Value) { SetLimit(minWidth_, Value, minWidth_, maxWidth_); }
void TSizeConstraints::SetMinHeight(int Value) { SetLimit(minHeight_, Value, minHeight_, maxHeight_); }
void TSizeConstraints::SetMaxWidth(int Value) { SetLimit(maxWidth_, Value, minWidth_, maxWidth_); }
void TSizeConstraints::SetMaxHeight(int Value) { SetLimit(maxHeight_, Value, minHeight_, maxHeight_); }

void TSizeConstraints::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TSizeConstraints *>(Source)) {
        minWidth_ = s->minWidth_;
        minHeight_ = s->minHeight_;
        maxWidth_ = s->maxWidth_;
        maxHeight_ = s->maxHeight_;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent *TSizeConstraints::GetOwner() { return control_; }

void TSizeConstraints::Change() { OnChange(this); }

// ---- TControl -----------------------------------------------------------------------------

// -- geometry

bool TControl::CanResize(int &NewWidth, int &NewHeight)
{
    bool resize = true;
    OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::DoConstrainedResize(int &NewWidth, int &NewHeight)
{
    int minW = constraints_->MinWidth(), minH = constraints_->MinHeight();
    int maxW = constraints_->MaxWidth(), maxH = constraints_->MaxHeight();
    OnConstrainedResize(this, minW, minH, maxW, maxH);
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

void TControl::ApproveSize(int &AWidth, int &AHeight)
{
    if (AWidth == width_ && AHeight == height_)
        return;
    if (!CanResize(AWidth, AHeight)) {
        AWidth = width_;
        AHeight = height_;
    }
    DoConstrainedResize(AWidth, AHeight);
}

int CheckControlExtent(std::int64_t Value, const char *Property)
{
    if (Value < -MaxControlExtent || Value > MaxControlExtent)
        throw EInvalidOperation(String(Property) + " " + std::to_string(Value) + " is out of the range " +
                                std::to_string(-MaxControlExtent) + ".." + std::to_string(MaxControlExtent));
    return static_cast<int>(Value);
}

int ClampControlExtent(std::int64_t Value)
{
    return static_cast<int>(std::clamp<std::int64_t>(Value, -MaxControlExtent, MaxControlExtent));
}

namespace {

void ClampBounds(int &ALeft, int &ATop, int &AWidth, int &AHeight)
{
    ALeft = ClampControlExtent(ALeft);
    ATop = ClampControlExtent(ATop);
    AWidth = ClampControlExtent(AWidth);
    AHeight = ClampControlExtent(AHeight);
}

} // namespace

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ClampBounds(ALeft, ATop, AWidth, AHeight);
    ApproveSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    const bool sized = AWidth != width_ || AHeight != height_;
    InvalidateControl(visible_, false);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    Invalidate();
    // No window tells a windowless control that it moved: it hears of its new
    // bounds as a window would (WPARAM and LPARAM 0), so whatever stands on
    // its messages can follow it.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (sized && !ComponentState().Contains(csLoading))
        Resize();
}

TRect TControl::ClientRect() { return TRect(0, 0, width_, height_); }

void TControl::SetClientWidth(int Value)
{
    const std::int64_t frame = static_cast<std::int64_t>(width_) - ClientWidth();
    SetBounds(left_, top_, ClampControlExtent(CheckControlExtent(Value, "ClientWidth") + frame), height_);
}

void TControl::SetClientHeight(int Value)
{
    const std::int64_t frame = static_cast<std::int64_t>(height_) - ClientHeight();
    SetBounds(left_, top_, width_, ClampControlExtent(CheckControlExtent(Value, "ClientHeight") + frame));
}

TPoint TControl::ClientOrigin()
{
    if (!parent_)
        return TPoint(left_, top_);
    TPoint p = parent_->ClientOrigin();
    return TPoint(p.X + left_, p.Y + top_);
}

TPoint TControl::ClientToScreen(const TPoint &Point)
{
    TPoint o = ClientOrigin();
    return TPoint(Point.X + o.X, Point.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint &Point)
{
    TPoint o = ClientOrigin();
    return TPoint(Point.X - o.X, Point.Y - o.Y);
}

TPoint TControl::ClientToParent(const TPoint &Point, TWinControl *AParent)
{
    if (!AParent)
        AParent = parent_;
    if (!AParent)
        throw EInvalidOperation("Control has no parent");
    TPoint s = ClientToScreen(Point);
    return AParent->ScreenToClient(s);
}

TPoint TControl::ParentToClient(const TPoint &Point, TWinControl *AParent)
{
    if (!AParent)
        AParent = parent_;
    if (!AParent)
        throw EInvalidOperation("Control has no parent");
    TPoint s = AParent->ClientToScreen(Point);
    return ScreenToClient(s);
}

void TControl::SetAlign(TAlign Value)
{
    if (align_ == Value)
        return;
    const TAlign old = align_;
    align_ = Value;
    anchors_ = {akLeft, akTop};
    if (old != alNone || Value != alNone)
        RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (anchors_ == Value)
        return;
    anchors_ = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    if (!parent_ || parent_->controlState_.Contains(csAligning))
        return;
    anchorRules_ = BoundsRect();
    const TRect pr = parent_->ClientRect();
    originalParentSize_ = TSize(pr.Width(), pr.Height());
    // A parent without a size yet: the rules are taken when it gets one.
    anchorRulesValid_ = pr.Width() > 0 || pr.Height() > 0;
}

void TControl::RequestAlign()
{
    if (parent_ && !parent_->controlState_.Contains(csAligning))
        parent_->Realign();
}

void TControl::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    if (Value)
        AdjustSize();
}

void TControl::AdjustSize()
{
    int w = width_, h = height_;
    if (CanAutoSize(w, h))
        SetBounds(left_, top_, w, h);
}

void TControl::ConstraintsChanged(TObject *)
{
    int w = width_, h = height_;
    DoConstrainedResize(w, h);
    if (w != width_ || h != height_)
        SetBounds(left_, top_, w, h);
}

void TControl::Resize() { OnResize(this); }

// ---- TWinControl ---------------------------------------------------------------------------

// -- layout

void TWinControl::AdjustClientRect(TRect &Rect)
{
    InflateRect(Rect, -borderWidth_, -borderWidth_);
}

void TWinControl::Realign()
{
    TRect r = ClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::EnableAlign()
{
    if (alignLevel_ > 0 && --alignLevel_ == 0 && alignPending_) {
        alignPending_ = false;
        Realign();
    }
}

namespace {

// Around the Loaded calls of a form being read: each Loaded (a label sizing
// itself to its caption, say) would align its parent's children again, so
// alignment is held on every windowed control read and released, parents
// before their children, once the last Loaded has run.
void HoldAlignmentWhileLoaded(const std::vector<TComponent *> &Components, bool Begin)
{
    // Every control is released even when the alignment of one fails (an
    // OnResize handler raising, say); the first failure passes on after.
    std::exception_ptr failure;
    for (TComponent *c : Components)
        if (auto *w = WinControlOf(c)) {
            if (Begin) {
                w->DisableAlign();
                continue;
            }
            try {
                w->EnableAlign();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    if (failure)
        std::rethrow_exception(failure);
}
const bool alignmentHeldWhileLoaded = (RegisterLoadedBracket(HoldAlignmentWhileLoaded), true);

// One axis of an anchored control after its parent grew by Delta: anchored to
// both sides it stretches, to the far side only it moves, to neither it keeps
// its place relative to the centre.
void AnchorAxis(bool Near, bool Far, int Delta, int &Pos, int &Size)
{
    if (Far) {
        if (Near)
            Size += Delta;
        else
            Pos += Delta;
    } else if (!Near) {
        Pos += Delta / 2;
    }
}

} // namespace

void TWinControl::AlignAnchored(TControl *Control)
{
    const TRect client = ClientRect();
    if (!Control->anchorRulesValid_) {
        // The parent has a size now: the present distances are the rules.
        if (client.Width() > 0 || client.Height() > 0) {
            Control->anchorRules_ = Control->BoundsRect();
            Control->originalParentSize_ = TSize(client.Width(), client.Height());
            Control->anchorRulesValid_ = true;
        }
        return;
    }
    const TAnchors a = Control->Anchors();
    if (a == TAnchors{akLeft, akTop})
        return;
    const TRect &rules = Control->anchorRules_;
    const int dx = client.Width() - Control->originalParentSize_.cx;
    const int dy = client.Height() - Control->originalParentSize_.cy;
    int left = rules.Left, width = rules.Width();
    AnchorAxis(a.Contains(akLeft), a.Contains(akRight), dx, left, width);
    int top = rules.Top, height = rules.Height();
    AnchorAxis(a.Contains(akTop), a.Contains(akBottom), dy, top, height);
    Control->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
}

void TWinControl::DoAlign(TRect &Rect)
{
    static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign align : order) {
        std::vector<TControl *> list;
        for (TControl *c : controls_)
            if (c->Align() == align && (c->Visible() || ComponentState().Contains(csDesigning)))
                list.push_back(c);
        // Keep the present order along the aligned edge.
        std::stable_sort(list.begin(), list.end(), [align](TControl *a, TControl *b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (TControl *c : list) {
            switch (align) {
            // Many aligned controls can push the edges past the integer
            // limits: the edges saturate and the bounds are clamped.
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, std::max<int>(Rect.Width(), 0), c->Height());
                Rect.Top = types_detail::Saturate(static_cast<long long>(Rect.Top) + c->Height());
                break;
            case alBottom:
                c->SetBounds(Rect.Left, ClampControlExtent(static_cast<long long>(Rect.Bottom) - c->Height()),
                             std::max<int>(Rect.Width(), 0), c->Height());
                Rect.Bottom = types_detail::Saturate(static_cast<long long>(Rect.Bottom) - c->Height());
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->Width(), std::max<int>(Rect.Height(), 0));
                Rect.Left = types_detail::Saturate(static_cast<long long>(Rect.Left) + c->Width());
                break;
            case alRight:
                c->SetBounds(ClampControlExtent(static_cast<long long>(Rect.Right) - c->Width()), Rect.Top,
                             c->Width(), std::max<int>(Rect.Height(), 0));
                Rect.Right = types_detail::Saturate(static_cast<long long>(Rect.Right) - c->Width());
                break;
            case alClient:
                c->SetBounds(Rect.Left, Rect.Top, std::max<int>(Rect.Width(), 0), std::max<int>(Rect.Height(), 0));
                break;
            default:
                break;
            }
        }
    }
}

void TWinControl::AlignControls(TControl *AControl, TRect &Rect)
{
    // While the control is read from a form description every bounds or font
    // change of a child would align all the children again: it is done once
    // when loading ends (Loaded, and the form reader's bracket below).
    if (alignLevel_ > 0 || ComponentState().Contains(csLoading)) {
        alignPending_ = true;
        return;
    }
    if (controlState_.Contains(csAligning))
        return;
    controlState_.Include(csAligning);
    try {
        std::vector<TControl *> list = controls_;
        for (TControl *c : list)
            if (c->Align() == alNone)
                AlignAnchored(c);
        AdjustClientRect(Rect);
        DoAlign(Rect);
    } catch (...) {
        controlState_.Exclude(csAligning);
        throw;
    }
    controlState_.Exclude(csAligning);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ClampBounds(ALeft, ATop, AWidth, AHeight);
    ApproveSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    if (handle_ && !IsIconic(handle_)) {
        SetNativeBounds(ALeft, ATop, AWidth, AHeight, 0);
    } else {
        const bool sized = AWidth != width_ || AHeight != height_;
        left_ = ALeft;
        top_ = ATop;
        width_ = AWidth;
        height_ = AHeight;
        if (sized) {
            Realign();
            if (!ComponentState().Contains(csLoading))
                Resize();
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::SetNativeBounds(int ALeft, int ATop, int AWidth, int AHeight, UINT Flags)
{
    const int native = NativeHeight(AHeight);
    SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, native, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
    // Windows answered with WM_WINDOWPOSCHANGED; a refused change leaves the
    // fields as the window has them.
    // A window handed more height than it keeps (a drop-down combo box takes
    // its list's height and shrinks back at once, without redrawing) was
    // erased at the full height in between: the parent paints the strip below
    // it again, or that strip keeps the child's colour.
    if (native > height_ && parent_ && parent_->HandleAllocated()) {
        RECT strip{left_, top_ + height_, left_ + width_, top_ + native};
        InvalidateRect(parent_->WindowHandle(), &strip, TRUE);
    }
}

void TWinControl::UpdateBounds()
{
    if (!handle_ || IsIconic(handle_))
        return;
    RECT r;
    GetWindowRect(handle_, &r);
    if (GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(handle_);
        if (p)
            MapWindowPoints(HWND_DESKTOP, p, reinterpret_cast<POINT *>(&r), 2);
    }
    const bool sized = (r.right - r.left) != width_ || (r.bottom - r.top) != height_;
    left_ = r.left;
    top_ = r.top;
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
    if (sized)
        UpdateAnchorRules();
}

TRect TWinControl::ClientRect()
{
    if (handle_) {
        RECT r;
        GetClientRect(handle_, &r);
        return r;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin()
{
    if (handle_) {
        POINT p{0, 0};
        ::ClientToScreen(handle_, &p);
        return p;
    }
    return TControl::ClientOrigin();
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    DisableAlign();
    try {
        std::vector<TControl *> list = controls_;
        for (TControl *c : list)
            c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    Invalidate();
}

void TWinControl::SetBorderWidth(int Value)
{
    if (borderWidth_ == Value)
        return;
    borderWidth_ = Value;
    Realign();
    Invalidate();
}

// -- message handlers

void TWinControl::WMWindowPosChanged(TMessage &Message)
{
    // Own classes get WM_SIZE from DefWindowProc, which realigns.
    UpdateBounds();
    DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage &Message)
{
    DefaultHandler(Message);
    UpdateBounds();
    Realign();
    if (!ComponentState().Contains(csLoading))
        Resize();
}
