/*
 * Implements a bar that resizes a neighbouring control by dragging. A left press finds the
 * neighbour and fixes the limits, moves compute a candidate size and offer it to OnCanResize, and
 * a release or cancelled mouse mode applies the last accepted size. A non-null control_ marks a
 * running drag, and newSize_ and split_ carry its state between the mouse handlers. Depending on
 * the style, the neighbour is resized at each accepted move or only at the end, with or without an
 * inverted line drawn on the parent meanwhile.
 */
#include "ExtCtrls_Splitter.h"

#include <algorithm>
#include "TypInfo.h"

namespace {

// The 8 x 8 checker of the drag line: every other pixel inverted.
HBRUSH MakeCheckerBrush()
{
    // CreateBitmap takes rows padded to 16 bits, hence a WORD for eight pixels.
    static const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
    if (!bmp)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bmp);
    DeleteObject(bmp); // the brush keeps its own copy
    return brush;
}

} // namespace

TSplitter::TSplitter(TComponent *AOwner) : TGraphicControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style.Include(csCaptureMouse);
    SetControlStyle(style);
    // Alignment comes before the bounds so that SetBounds can record the axis along with the
    // thickness of 3.
    SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, 100);
}

// Destruction during a drag frees the GDI objects but does not apply the pending size.
TSplitter::~TSplitter() { ReleaseLineDC(); }

void TSplitter::SetBeveled(bool Value)
{
    if (beveled_ == Value)
        return;
    beveled_ = Value;
    Repaint();
}

int TSplitter::Axis() const
{
    switch (Align()) {
    case alLeft:
    case alRight: return 1;
    case alTop:
    case alBottom: return 2;
    default: return 0;
    }
}

void TSplitter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const int axis = Axis();
    if (Parent() && Parent()->ControlState().Contains(csAligning)) {
        // Laid out on the other axis than the one it was given its bounds
        // on: the given thickness goes across the new alignment (the layout
        // keeps the extent a control has across its side).
        if (axis != 0 && givenAxis_ != 0 && axis != givenAxis_ && givenThickness_ > 0)
            (axis == 2 ? AHeight : AWidth) = givenThickness_;
        if (axis != 0)
            givenAxis_ = axis;
    } else {
        // Bounds from the program: the smaller side is the thickness (a side
        // the parent has not sized yet does not count).
        givenThickness_ = AWidth > 0 && AHeight > 0 ? std::min(AWidth, AHeight) : std::max(AWidth, AHeight);
        // Axis 0 while loading makes the first layout only record its axis, leaving the streamed
        // bounds alone.
        givenAxis_ = ComponentState().Contains(csLoading) ? 0 : axis;
    }
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    const TCursor wanted = Horizontal() ? crSizeNS : crSizeWE;
    // Only the default and the two sizing cursors are replaced, so another cursor chosen by the
    // program survives.
    if (Cursor() == crDefault || Cursor() == crSizeNS || Cursor() == crSizeWE)
        SetCursor(Align() == alNone || Align() == alClient ? crDefault : wanted);
}

TControl *TSplitter::FindResizeControl() const
{
    TWinControl *parent = Parent();
    if (!parent)
        return nullptr;
    // Probes one point just outside the bar, level with its top left corner: an alLeft bar at Left
    // 100 tests X 99, an alRight one tests Left + Width. The first visible, enabled child
    // containing it wins.
    TPoint p(Left(), Top());
    switch (Align()) {
    case alLeft: --p.X; break;
    case alRight: p.X += Width(); break;
    case alTop: --p.Y; break;
    case alBottom: p.Y += Height(); break;
    default: return nullptr;
    }
    const bool nearSide = Align() == alLeft || Align() == alTop;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl *c = parent->Controls(i);
        if (c == this || !c->Visible() || !c->Enabled())
            continue;
        TRect r = c->BoundsRect();
        // A collapsed control still has the edge it collapsed to.
        if (r.Width() == 0)
            nearSide ? --r.Left : ++r.Right;
        if (r.Height() == 0)
            nearSide ? --r.Top : ++r.Bottom;
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
            return c;
    }
    return nullptr;
}

bool TSplitter::DoCanResize(int &NewSize)
{
    bool accept = true;
    OnCanResize(this, NewSize, accept);
    // The size arrives already clamped, so "equal" matters: with MinSize 30, a drag to 12 comes in
    // as 30 and snaps to 0. The handler's own change is tested too, but not clamped again.
    if (accept && autoSnap_ && NewSize <= minSize_)
        NewSize = 0;
    return accept;
}

void TSplitter::CalcSplitSize(int X, int Y, int &NewSize, int &Split)
{
    Split = Horizontal() ? Y - downPos_.Y : X - downPos_.X;
    int s = 0;
    switch (Align()) {
    case alLeft: s = control_->Width() + Split; break;
    case alRight: s = control_->Width() - Split; break;
    case alTop: s = control_->Height() + Split; break;
    case alBottom: s = control_->Height() - Split; break;
    default: break;
    }
    // The inner max keeps the bounds of std::clamp in order when the parent is too small; MinSize
    // then wins.
    NewSize = std::clamp(s, minSize_, std::max(minSize_, maxSize_));
    if (s != NewSize)
        Split += Align() == alRight || Align() == alBottom ? s - NewSize : NewSize - s;
}

void TSplitter::UpdateSize(int X, int Y) { CalcSplitSize(X, Y, newSize_, split_); }

void TSplitter::UpdateControlSize()
{
    if (!control_ || newSize_ == oldSize_)
        return;
    const int n = newSize_;
    switch (Align()) {
    case alLeft: control_->SetBounds(control_->Left(), control_->Top(), n, control_->Height()); break;
    case alTop: control_->SetBounds(control_->Left(), control_->Top(), control_->Width(), n); break;
    case alRight:
        // The right edge stays put: Left 200, Width 100 and n 60 give Left 240, still ending at
        // 300.
        control_->SetBounds(control_->Left() + control_->Width() - n, control_->Top(), n, control_->Height());
        break;
    case alBottom:
        control_->SetBounds(control_->Left(), control_->Top() + control_->Height() - n, control_->Width(), n);
        break;
    default: break;
    }
    if (Parent())
        Parent()->Update();
    oldSize_ = newSize_;
    OnMoved(this);
}

void TSplitter::DrawLine()
{
    if (!lineDC_)
        return;
    lineVisible_ = !lineVisible_;
    TPoint p(Left(), Top());
    if (Horizontal())
        p.Y += split_;
    else
        p.X += split_;
    // PATINVERT is an XOR, so a second call erases the line only if split_ and the splitter's
    // position are unchanged since the first.
    PatBlt(lineDC_, p.X, p.Y, Width(), Height(), PATINVERT);
}

void TSplitter::ReleaseLineDC()
{
    if (lineDC_) {
        // The old brush goes back first, because GDI does not delete a brush still selected into a
        // DC.
        if (prevBrush_)
            SelectObject(lineDC_, prevBrush_);
        ReleaseDC(lineWnd_, lineDC_);
    }
    if (brush_)
        DeleteObject(brush_);
    lineDC_ = nullptr;
    lineWnd_ = nullptr;
    brush_ = nullptr;
    prevBrush_ = nullptr;
    lineVisible_ = false;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || control_)
        return;
    control_ = FindResizeControl();
    if (!control_)
        return;
    downPos_ = TPoint(X, Y);
    TWinControl *parent = Parent();
    const bool across = !Horizontal();
    // What the parent leaves after its other controls aligned on this axis.
    maxSize_ = (across ? parent->ClientWidth() : parent->ClientHeight()) - minSize_;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl *c = parent->Controls(i);
        if (!c->Visible())
            continue;
        if (across && (c->Align() == alLeft || c->Align() == alRight))
            maxSize_ -= c->Width();
        else if (!across && (c->Align() == alTop || c->Align() == alBottom))
            maxSize_ -= c->Height();
    }
    maxSize_ += across ? control_->Width() : control_->Height();
    // Needs control_, downPos_ and maxSize_ set above. A neighbour at 0 yields newSize_ 30 against
    // oldSize_ 0, so a plain click reopens it to MinSize.
    UpdateSize(X, Y);
    oldSize_ = across ? control_->Width() : control_->Height();
    if (resizeStyle_ == rsPattern || resizeStyle_ == rsLine) {
        HWND wnd = parent->Handle();
        lineWnd_ = wnd;
        // Without DCX_CLIPCHILDREN the line also shows over the parent's child windows.
        lineDC_ = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
        brush_ = resizeStyle_ == rsPattern ? MakeCheckerBrush() : CreateSolidBrush(RGB(128, 128, 128));
        if (lineDC_ && brush_)
            prevBrush_ = static_cast<HBRUSH>(SelectObject(lineDC_, brush_));
        DrawLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!control_ || !Shift.Contains(ssLeft))
        return;
    // Locals hold the candidate, so a refused size leaves the line and the last accepted size
    // untouched.
    int newSize = 0, split = 0;
    CalcSplitSize(X, Y, newSize, split);
    if (!DoCanResize(newSize))
        return;
    const bool line = lineDC_ != nullptr;
    // Erased before split_ changes, while DrawLine still computes the old place.
    if (line && lineVisible_)
        DrawLine();
    newSize_ = newSize;
    split_ = split;
    if (resizeStyle_ == rsUpdate)
        UpdateControlSize();
    else if (line)
        DrawLine();
}

void TSplitter::StopSizing()
{
    if (!control_)
        return;
    // The line must go before the resize, which can move the splitter DrawLine measures from;
    // control_ is cleared last because UpdateControlSize needs it.
    if (lineVisible_)
        DrawLine();
    ReleaseLineDC();
    UpdateControlSize();
    control_ = nullptr;
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        StopSizing();
}

void TSplitter::Dispatch(TMessage &Message)
{
    // A drag that loses the mouse ends where it stands.
    if (Message.Msg == CM_CANCELMODE || Message.Msg == WM_CANCELMODE)
        StopSizing();
    TGraphicControl::Dispatch(Message);
}

void TSplitter::Paint()
{
    TCanvas *canvas = Canvas();
    const TRect r(0, 0, Width(), Height());
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
    if (beveled_) {
        RECT e = r;
        if (Horizontal())
            InflateRect(&e, 0, -1);
        else
            InflateRect(&e, -1, 0);
        DrawEdge(canvas->Handle(), &e, BDR_RAISEDINNER, BF_RECT);
    }
    // Runs after the fill and bevel, so a handler draws over them.
    OnPaint(this);
}

namespace {

// The names follow the declaration order of TResizeStyle; keep both in step.
const auto enumResizeStyle = RegisterEnum<TResizeStyle>("TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"});

// The defaults listed here repeat the member initialisers in the class, and the lower bound of 1
// matches SetMinSize; change them together.
const auto registeredSplitter = RegisterClassInfo<TSplitter, TGraphicControl>("TSplitter")
    .Bool("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap, true)
    .Bool("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled, false)
    .Int("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize, 30)
    .Range(1, MaxControlExtent)
    .Enum("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle, rsPattern)
    .Event("OnCanResize", &TSplitter::OnCanResize)
    .Event("OnMoved", &TSplitter::OnMoved)
    .Event("OnPaint", &TSplitter::OnPaint);

} // namespace
