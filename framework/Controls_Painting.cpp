// Controls: painting: invalidation, the paint handler with its windowless
// children, double buffering, the parent's background, printing a control
// into a DC, bevels, and the canvas of graphic and custom controls.
#include "Controls.h"
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>
#include <uxtheme.h>
#include "Controls_Internal.h"

using ControlsInternal::IsWindowed;

namespace {

// Moves the DC's origin so that logical (0, 0) lands on (DX, DY) of the old space.
void MoveWindowOrg(HDC DC, int DX, int DY)
{
    POINT p;
    GetWindowOrgEx(DC, &p);
    SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

} // namespace

// ---- TControl -----------------------------------------------------------------------------

// -- painting

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque)
{
    if (!parent_ || !parent_->HandleAllocated() || IsWindowed(this))
        return;
    if (!IsVisible && !visible_)
        return;
    // The system keeps no invalidation of a window that does not show (it is
    // painted whole when it shows) but asking is still a wine-server request
    // of tens of microseconds, and a form being built or shown asks dozens.
    if (!IsWindowVisible(parent_->WindowHandle()))
        return;
    RECT r = BoundsRect();
    InvalidateRect(parent_->WindowHandle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(visible_, controlStyle_.Contains(csOpaque)); }

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

void TControl::Repaint()
{
    if (!visible_ || !parent_ || !parent_->HandleAllocated())
        return;
    Invalidate();
    Update();
}

// ---- TWinControl ---------------------------------------------------------------------------

// -- painting

void TWinControl::Invalidate()
{
    // As for a graphic control: a window that does not show keeps nothing.
    if (handle_ && IsWindowVisible(handle_))
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

bool TWinControl::HasGraphicChildren() const
{
    for (TControl *c : controls_)
        if (!IsWindowed(c))
            return true;
    return false;
}

void TWinControl::PaintWindow(HDC DC)
{
    if (!nativeClass_)
        return;
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefWndProc(m);
}

void TWinControl::PaintControls(HDC DC, TControl *First)
{
    auto it = controls_.begin();
    if (First) {
        it = std::find(controls_.begin(), controls_.end(), First);
        if (it == controls_.end())
            it = controls_.begin();
    }
    std::vector<TControl *> list(it, controls_.end());
    for (TControl *c : list) {
        if (IsWindowed(c) || !c->Visible())
            continue;
        RECT r = c->BoundsRect();
        if (!RectVisible(DC, &r))
            continue;
        TSavedDC saved(DC);
        MoveWindowOrg(DC, c->Left(), c->Top());
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::PaintHandler(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc && doubleBuffered_) {
        PaintBuffered(Message);
        return;
    }
    PAINTSTRUCT ps{};
    const bool own = dc == nullptr;
    if (own)
        dc = BeginPaint(handle_, &ps);
    struct EndPaintGuard {
        HWND wnd;
        PAINTSTRUCT *ps;
        bool active;
        ~EndPaintGuard()
        {
            if (active)
                EndPaint(wnd, ps);
        }
    } guard{handle_, &ps, own};
    {
        TSavedDC saved(dc);
        // Opaque windowless children paint their whole area: leave it to them.
        for (TControl *c : controls_)
            if (!IsWindowed(c) && c->Visible() && c->ControlStyle().Contains(csOpaque))
                ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
        // Painted here, not on WM_ERASEBKGND: an invalidation that skips the
        // erase must not leave the old picture behind the control's painting.
        if (ShowsParentBackground())
            PaintParentBackground(dc);
        PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
    Message.Result = 0;
}

void TWinControl::PaintBuffered(TMessage &Message)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(handle_, &ps);
    struct EndPaintGuard {
        HWND wnd;
        PAINTSTRUCT *ps;
        ~EndPaintGuard() { EndPaint(wnd, ps); }
    } endPaint{handle_, &ps};
    RECT client{};
    GetClientRect(handle_, &client);
    if (!dc || client.right <= 0 || client.bottom <= 0)
        return;
    TBitmap buffer(client.right, client.bottom, pf24bit);
    HDC mem = buffer.Canvas()->Handle();
    // Only the part to be painted is drawn and copied.
    IntersectClipRect(mem, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    // WParam = LParam marks the erase of the buffer (the window's own is skipped).
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(mem), 0, 0};
    WMPaint(paint);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    Message.Result = 0;
}

bool ThemesEnabled() { return IsThemeActive() && IsAppThemed(); }

bool TWinControl::ShowsParentBackground() const
{
    return controlStyle_.Contains(csParentBackground) && Parent() && ThemesEnabled();
}

void TWinControl::PaintParentBackground(HDC DC)
{
    TWinControl *parent = Parent();
    if (!parent || !parent->HandleAllocated())
        return;
    TSavedDC saved(DC);
    // The parent paints in its own client coordinates, clipped to this control.
    MoveWindowOrg(DC, -left_, -top_);
    IntersectClipRect(DC, left_, top_, left_ + width_, top_ + height_);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    parent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
}

void TWinControl::PaintTo(HDC DC, int X, int Y)
{
    HandleNeeded();
    controlState_.Include(csPaintCopy);
    struct PaintCopyGuard {
        TControlState &state;
        ~PaintCopyGuard() { state.Exclude(csPaintCopy); }
    } copying{controlState_};
    TSavedDC saved(DC);
    MoveWindowOrg(DC, X, Y);
    RECT wr;
    GetWindowRect(handle_, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    const int bx = origin.x - wr.left, by = origin.y - wr.top;
    const int ww = wr.right - wr.left, wh = wr.bottom - wr.top;
    IntersectClipRect(DC, 0, 0, ww, wh);
    // The frame: a captioned window prints its own; a bordered control
    // gets its edge drawn as the system draws it.
    const LONG_PTR style = GetWindowLongPtrA(handle_, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(handle_, GWL_EXSTYLE);
    RECT frame{0, 0, ww, wh};
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME)) {
        TSavedDC printing(DC);
        SendMessageA(handle_, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        DrawEdge(DC, &frame, EDGE_SUNKEN, BF_RECT);
    } else if (style & WS_BORDER) {
        DrawEdge(DC, &frame, BDR_OUTER, BF_RECT | BF_MONO);
    }
    MoveWindowOrg(DC, bx, by);
    const TRect client = ClientRect();
    IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
    if (nativeClass_ && client.Width() > 0 && client.Height() > 0) {
        // System controls clip to their client rectangle in device
        // coordinates: they paint into a DC of their own size, which is
        // then copied into place.
        HDC mem = CreateCompatibleDC(DC);
        HBITMAP bmp = CreateCompatibleBitmap(DC, client.Width(), client.Height());
        if (!mem || !bmp) {
            if (bmp)
                DeleteObject(bmp);
            if (mem)
                DeleteDC(mem);
            throw EOutOfResources("Out of system resources");
        }
        HGDIOBJ old = SelectObject(mem, bmp);
        struct MemGuard {
            HDC dc;
            HGDIOBJ old;
            HBITMAP bmp;
            ~MemGuard()
            {
                SelectObject(dc, old);
                DeleteObject(bmp);
                DeleteDC(dc);
            }
        } guard{mem, old, bmp};
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
        BitBlt(DC, 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    } else {
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
    // Windowless children came with the paint handler; windowed ones here,
    // the lowest first.
    for (TWinControl *w : WindowedChildrenBottomFirst())
        w->PaintTo(DC, w->Left(), w->Top());
}

std::vector<TWinControl *> TWinControl::WindowedChildrenBottomFirst() const
{
    // Each child with its place from the bottom (-1: no window, below all).
    std::vector<std::pair<std::ptrdiff_t, TWinControl *>> placed;
    for (TControl *c : controls_)
        if (auto *w = c->AsWinControl(); w && w->Visible())
            placed.emplace_back(-1, w);
    if (placed.size() > 1 && handle_) {
        std::vector<HWND> order;
        for (HWND w = GetWindow(handle_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            order.push_back(w);
        for (auto &[height, child] : placed)
            if (child->HandleAllocated())
                if (const auto at = std::find(order.begin(), order.end(), child->WindowHandle()); at != order.end())
                    height = order.end() - at;
        std::stable_sort(placed.begin(), placed.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
    }
    std::vector<TWinControl *> children;
    children.reserve(placed.size());
    for (const auto &p : placed)
        children.push_back(p.second);
    return children;
}

// -- message handlers

void TWinControl::WMPaint(TMessage &Message)
{
    if (doubleBuffered_ && !Message.WParam) {
        PaintBuffered(Message);
        return;
    }
    if (nativeClass_ && !HasGraphicChildren() && !controlState_.Contains(csCustomPaint)) {
        DefaultHandler(Message);
        return;
    }
    PaintHandler(Message);
}

void TWinControl::WMEraseBkgnd(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) {
        DefaultHandler(Message);
        return;
    }
    Message.Result = 1;
    // A double-buffered control erases its buffer (WParam = LParam), not the
    // window: the buffer covers it whole a moment later.
    const bool bufferErase = static_cast<WPARAM>(Message.LParam) == Message.WParam;
    if (doubleBuffered_ && !bufferErase && !controlState_.Contains(csPaintCopy))
        return;
    if (ShowsParentBackground()) {
        // The paint handler lays the parent's background under the control's
        // painting; a system control paints over what its erase leaves.
        if (nativeClass_)
            PaintParentBackground(dc);
        return;
    }
    RECT r = ClientRect();
    FillRect(dc, &r, brush_->Handle());
}

void TWinControl::WMPrintClient(TMessage &Message)
{
    // A window of the framework's own class paints its client area into the
    // DC it is given; a system control knows how to do that itself.
    if (nativeClass_ || !Message.WParam || !(Message.LParam & PRF_CLIENT)) {
        DefaultHandler(Message);
        return;
    }
    TMessage paint{WM_PAINT, Message.WParam, 0, 0};
    PaintHandler(paint);
    Message.Result = 0;
}

namespace {

int BevelSize(TBevelKind Kind, TBevelCut Inner, TBevelCut Outer, int Width)
{
    if (Kind == bkNone)
        return 0;
    int size = 0;
    if (Inner != bvNone)
        size += Kind == bkFlat ? 1 : Width;
    if (Outer != bvNone)
        size += Kind == bkFlat ? 1 : Width;
    return size;
}

} // namespace

void TWinControl::SetBevelKind(TBevelKind Value)
{
    if (bevelKind_ == Value)
        return;
    bevelKind_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelInner(TBevelCut Value)
{
    if (bevelInner_ == Value)
        return;
    bevelInner_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelOuter(TBevelCut Value)
{
    if (bevelOuter_ == Value)
        return;
    bevelOuter_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelEdges(TBevelEdges Value)
{
    if (bevelEdges_ == Value)
        return;
    bevelEdges_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelWidth(int Value)
{
    if (bevelWidth_ == Value || Value < 1)
        return;
    bevelWidth_ = Value;
    RecreateWnd();
}

void TWinControl::WMNCCalcSize(TMessage &Message)
{
    DefaultHandler(Message);
    const int size = BevelSize(bevelKind_, bevelInner_, bevelOuter_, bevelWidth_);
    RECT *r = TWMNCCalcSize{Message}.Rect();
    if (size == 0 || !r)
        return;
    if (bevelEdges_.Contains(beLeft)) r->left += size;
    if (bevelEdges_.Contains(beTop)) r->top += size;
    if (bevelEdges_.Contains(beRight)) r->right -= size;
    if (bevelEdges_.Contains(beBottom)) r->bottom -= size;
}

void TWinControl::WMNCPaint(TMessage &Message)
{
    DefaultHandler(Message);
    const int size = BevelSize(bevelKind_, bevelInner_, bevelOuter_, bevelWidth_);
    if (size == 0 || !handle_)
        return;
    // The bevel lies just inside the system's own border.
    RECT wr, cr;
    GetWindowRect(handle_, &wr);
    GetClientRect(handle_, &cr);
    MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT *>(&cr), 2);
    RECT r{cr.left - wr.left, cr.top - wr.top, cr.right - wr.left, cr.bottom - wr.top};
    if (bevelEdges_.Contains(beLeft)) r.left -= size;
    if (bevelEdges_.Contains(beTop)) r.top -= size;
    if (bevelEdges_.Contains(beRight)) r.right += size;
    if (bevelEdges_.Contains(beBottom)) r.bottom += size;
    UINT edge = 0;
    if (bevelInner_ == bvRaised) edge |= BDR_RAISEDINNER;
    if (bevelInner_ == bvLowered) edge |= BDR_SUNKENINNER;
    if (bevelOuter_ == bvRaised) edge |= BDR_RAISEDOUTER;
    if (bevelOuter_ == bvLowered) edge |= BDR_SUNKENOUTER;
    UINT flags = 0;
    if (bevelEdges_.Contains(beLeft)) flags |= BF_LEFT;
    if (bevelEdges_.Contains(beTop)) flags |= BF_TOP;
    if (bevelEdges_.Contains(beRight)) flags |= BF_RIGHT;
    if (bevelEdges_.Contains(beBottom)) flags |= BF_BOTTOM;
    if (bevelKind_ == bkSoft)
        flags |= BF_SOFT;
    else if (bevelKind_ == bkFlat)
        flags |= BF_FLAT;
    HDC dc = GetWindowDC(handle_);
    if (!dc)
        return;
    DrawEdge(dc, &r, edge, flags);
    ReleaseDC(handle_, dc);
}

void TWinControl::CMInvalidate(TMessage &Message)
{
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
    if (Message.WParam == 0 && Parent())
        Parent()->Perform(CM_INVALIDATE, 1);
}

// ---- TControlCanvas ----------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl *Value)
{
    if (control_ == Value)
        return;
    FreeHandle();
    control_ = Value;
}

void TControlCanvas::FreeHandle()
{
    if (!ownDC_)
        return;
    HDC dc = ownDC_;
    ownDC_ = nullptr;
    SetHandle(nullptr);
    ReleaseDC(ownWnd_, dc);
    ownWnd_ = nullptr;
}

void TControlCanvas::CreateHandle()
{
    if (!control_ || ownDC_)
        return;
    HWND wnd = nullptr;
    int dx = 0, dy = 0, w = control_->Width(), h = control_->Height();
    if (auto *win = dynamic_cast<TWinControl *>(control_)) {
        wnd = win->Handle();
    } else if (control_->Parent()) {
        wnd = control_->Parent()->Handle();
        dx = control_->Left();
        dy = control_->Top();
    }
    if (!wnd)
        return;
    HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc)
        throw EOutOfResources("Out of system resources");
    if (dx || dy) {
        SetWindowOrgEx(dc, -dx, -dy, nullptr);
        IntersectClipRect(dc, 0, 0, w, h);
    }
    ownDC_ = dc;
    ownWnd_ = wnd;
    SetHandle(dc);
}

// ---- TGraphicControl -------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent *AOwner)
    : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl()
{
    canvas_->FreeHandle();
}

void TGraphicControl::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_PAINT) {
        WMPaint(Message);
        return;
    }
    TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc)
        return;
    TCanvasDCScope scope(canvas_.get(), dc);
    Paint();
}

// ---- TCustomControl ---------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent *AOwner)
    : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    canvas_->FreeHandle();
}

void TCustomControl::PaintWindow(HDC DC)
{
    TCanvasDCScope scope(canvas_.get(), DC);
    Paint();
}
