// sVclUtils: painting a control tree into one bitmap, the windowless children
// of a skinned control through one off-screen image, and the show animation
// that fades a control's new look in over a snapshot of the screen.
#include "sVclUtils_Painting.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sGraphUtils_Scratch.h"
#include "sStyleSimply.h"

HDC ekPrintDC = nullptr;
TOutputWindow *ow = nullptr;
std::unique_ptr<TBitmap> ekSrcBmp;
HRGN (*ProviderRegionHook)(TObject *Provider) = nullptr;

namespace {

// Moves the DC's window origin so that logical (0, 0) lands on (DX, DY) of
// the coordinates in force before.
void MoveOrigin(HDC DC, int DX, int DY)
{
    POINT p;
    GetWindowOrgEx(DC, &p);
    SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}


bool IsMDIMainForm(TControl *Control)
{
    auto *form = dynamic_cast<TCustomForm *>(Control);
    return form && form->FormStyle() == fsMDIForm;
}

// A tool button that paints a push-button face of its own (styles button,
// check and drop-down); the library recognises the class by name.
bool IsFaceToolButton(TControl *Control)
{
    if (!IsKindOf(Control, "TToolButton") || !IsPublishedProp(Control, "Style"))
        return false;
    const String style = GetEnumProp(Control, "Style");
    return style == "tbsButton" || style == "tbsCheck" || style == "tbsDropDown";
}

// The off-screen image of PaintControls, kept from call to call.
sPaintScratch::TScratchSlot offscreenSlot;

// The windowless children that PaintControls paints, in child order.
std::vector<TControl *> PaintedChildren(HDC DC, TWinControl *Control)
{
    std::vector<TControl *> list;
    const bool designing = Designing(Control);
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl *c = Control->Controls(i);
        if (c->AsWinControl() || Destroying(c))
            continue;
        if (!(c->Visible() || designing) || c->Width() <= 0 || c->Height() <= 0)
            continue;
        if (c->ControlStyle().Contains(csNoDesignVisible) || IsFaceToolButton(c))
            continue;
        const RECT r = c->BoundsRect();
        if (!RectVisible(DC, &r))
            continue;
        list.push_back(c);
    }
    return list;
}

// The child's background in the off-screen image: the control's cached
// image at the child's place, or the child's own colour when it is opaque.
void PaintChildBackground(HDC Off, TControl *Child, const TCacheInfo &CI)
{
    const int l = Child->Left(), t = Child->Top(), w = Child->Width(), h = Child->Height();
    if (!Child->ControlStyle().Contains(csOpaque)) {
        BitBlt(Off, l, t, w, h, CI.Bmp->Canvas()->Handle(), l + CI.X, t + CI.Y, SRCCOPY);
        return;
    }
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(Child->Color())));
    const RECT r{l, t, l + w, t + h};
    FillRect(Off, &r, brush);
    DeleteObject(brush);
}

void PaintChild(HDC Off, TControl *Child)
{
    TSavedDC saved(Off);
    MoveOrigin(Off, Child->Left(), Child->Top());
    IntersectClipRect(Off, 0, 0, Child->Width(), Child->Height());
    Child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Off), 0);
}

// The windows of an MDI main form painted onto its look (Bmp, whose DC
// addresses the form's window) as the screen shows them: each where it
// stands, cut to the client window's client area, from the lowest to the
// highest, so that a window covers those below it (a maximized one, all of
// them); windows that are not shown are left out.
void PaintMDIChildren(TBitmap *Bmp, TCustomForm *Form)
{
    const HWND client = Form->ClientHandle();
    const HWND top = client ? GetWindow(client, GW_CHILD) : nullptr;
    if (!top || !Form->HandleAllocated())
        return;
    RECT form{}, area{};
    GetWindowRect(Form->WindowHandle(), &form);
    GetClientRect(client, &area);
    MapWindowPoints(client, nullptr, reinterpret_cast<POINT *>(&area), 2);
    OffsetRect(&area, -form.left, -form.top);
    HDC dc = Bmp->Canvas()->Handle();
    for (HWND w = GetWindow(top, GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV)) {
        // Its own flag: while the form's drawing is held, no window in it
        // counts as visible to the system.
        auto *child = dynamic_cast<TCustomForm *>(FindControl(w));
        if (!child || !(GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT place{};
        GetWindowRect(w, &place);
        TSavedDC saved(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        MoveOrigin(dc, place.left - form.left, place.top - form.top);
        // The window's shape in the skin painted (its cut corners, which the
        // window itself may not have taken yet): the client window's face
        // shows beyond it.
        auto *provider = ProviderRegionHook ? reinterpret_cast<TObject *>(SendAMessage(child, EK_GETPROVIDER, 0))
                                            : nullptr;
        if (sPaintGdi::TGdiObject<HRGN> shape(provider ? ProviderRegionHook(provider) : nullptr); shape.Get()) {
            POINT corner{0, 0};
            LPtoDP(dc, &corner, 1);
            OffsetRgn(shape.Get(), corner.x, corner.y);
            ExtSelectClipRgn(dc, shape.Get(), RGN_AND);
        }
        SkinPaintTo(Bmp, child);
    }
}

// GlobalCacheInfo is a slot for one answer: it is let go on every way out.
struct TCacheSlotReset {
    ~TCacheSlotReset() { GlobalCacheInfo.Ready = false; }
};

} // namespace

// ---------------------------------------------------------------------------
// Control trees
// ---------------------------------------------------------------------------

void SkinPaintTo(TBitmap *Bmp, TControl *Control, int, int)
{
    if (!Bmp || Bmp->Empty() || !Control)
        return;
    HDC dc = Bmp->Canvas()->Handle();
    // One picture: a face a print makes larger serves the windows printed
    // inside it, and is cut back when the whole tree is printed.
    TsPrintSession session;
    // Every change made to the DC here is undone at the end, so the caller's
    // clip and origin are as they were.
    TSavedDC saved(dc);
    IntersectClipRect(dc, 0, 0, Control->Width(), Control->Height());
    auto *win = Control->AsWinControl();
    if (!win) {
        Control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
        session.Close();
        return;
    }
    if (IsKindOf(win, "TTabSheet") && win->BorderWidth() > 0)
        MoveOrigin(dc, win->BorderWidth(), win->BorderWidth());
    if (GetBoolMsg(win, EK_ISSKINNED)) {
        if (win->HandleAllocated())
            SendMessageA(win->WindowHandle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
    } else {
        win->PaintTo(dc, 0, 0);
    }
    // The windows of an MDI main form go over the face of its client window,
    // which the form's print has drawn.
    if (IsMDIMainForm(win))
        PaintMDIChildren(Bmp, static_cast<TCustomForm *>(win));
    // Children lie in the client area, which a frame (a form's caption and
    // borders, a scroll box's bars) moves inside the window; and they show
    // only there, as on screen: a child scrolled partly out of view does not
    // cover the frame.
    const TRect client = win->HandleAllocated() ? EKClientRect(win->WindowHandle()) : TRect(0, 0, 0, 0);
    for (TWinControl *child : win->WindowedChildrenBottomFirst()) {
        TSavedDC s(dc);
        const bool parentlessForm = dynamic_cast<TCustomForm *>(child) && !child->Parent();
        if (!parentlessForm) {
            IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
            MoveOrigin(dc, client.Left + child->Left(), client.Top + child->Top());
        }
        SkinPaintTo(Bmp, child);
    }
    session.Close();
}

void PaintControls(HDC DC, TWinControl *Control, bool, const TPoint &Offset, HWND)
{
    if (!DC || !Control || Control->ControlCount() == 0)
        return;
    if (!Control->Visible() && !Designing(Control))
        return;
    RECT clip;
    const int kind = GetClipBox(DC, &clip);
    if (kind == NULLREGION || kind == ERROR || clip.right <= clip.left || clip.bottom <= clip.top) {
        if (Control->HandleAllocated())
            SendAMessage(Control->WindowHandle(), EK_SETCLIPPED, 0);
        return;
    }
    if (!Control->HandleAllocated())
        return;
    TCacheSlotReset reset;
    GlobalCacheInfo.Ready = false;
    SendAMessage(Control->WindowHandle(), EK_GETCACHE, 0);
    const TCacheInfo ci = GlobalCacheInfo;
    if (!ci.Ready || !ci.Bmp || ci.Bmp->Empty())
        return;
    const std::vector<TControl *> children = PaintedChildren(DC, Control);
    if (children.empty())
        return;

    // As far as the children can show, or as far as the face reaches while
    // a print takes more of the control (the children in the part its
    // parents cut away are in the print too).
    const TSize shown = FaceExtent(Control);
    const TSize extent(std::max<int>(int(shown.cx), ci.Bmp->Width() - ci.X),
                       std::max<int>(int(shown.cy), ci.Bmp->Height() - ci.Y));
    sPaintScratch::TScratchLease image(offscreenSlot, int(extent.cx), int(extent.cy));
    HDC off = image.Get()->Canvas()->Handle();
    const bool mdiMain = IsMDIMainForm(Control);
    for (TControl *child : children) {
        if (mdiMain && child->Align() != alNone) {
            SendAMessage(Control->WindowHandle(), EK_CHILDREPAINT, reinterpret_cast<LPARAM>(child));
            child->Repaint();
            SendAMessage(Control->WindowHandle(), EK_CHILDREPAINT, 0);
        }
        PaintChildBackground(off, child, ci);
        PaintChild(off, child);
    }
    // A child is copied in one block, so the window never shows its
    // background before its face. Its own top-left pixel decides: where it
    // holds the key colour the child is left out.
    for (TControl *child : children) {
        const int l = child->Left(), t = child->Top();
        if (GetPixel(off, l, t) == 0xFF00FF)
            continue;
        BitBlt(DC, l + Offset.X, t + Offset.Y, child->Width(), child->Height(), off, l, t, SRCCOPY);
    }
}

void PaintFaceWithChildren(TWinControl *Control, TsCommonData *SkinData, const TRect &Src, const TRect &Dst, HDC DC,
                           TPoint ChildOffset, bool UpdateCorners, bool RebuildChildren, bool SendUpdated)
{
    if (!Control || !SkinData || !DC)
        return;
    CopyWinControlCache(Control, SkinData, Src, Dst, DC, UpdateCorners, ChildOffset.X, ChildOffset.Y);
    PaintControls(DC, Control, RebuildChildren, ChildOffset);
    if (SendUpdated)
        SetParentUpdated(Control);
}

// ---------------------------------------------------------------------------
// Show animation
// ---------------------------------------------------------------------------

TOutputWindow::TOutputWindow(TComponent *AOwner) : TCustomControl(AOwner)
{
    SetVisible(false);
    SetText("ekOutputWindow");
    SetColor(clPurple);
}

TOutputWindow::~TOutputWindow()
{
    if (ow == this)
        ow = nullptr;
}

void TOutputWindow::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    if (Parent() || ParentWindow())
        return;
    Params.Style = WS_POPUP;
    auto *owner = dynamic_cast<TWinControl *>(Owner());
    if (owner && owner->HandleAllocated() && (GetWindowLongPtrA(owner->WindowHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST))
        Params.ExStyle |= WS_EX_TOPMOST;
    Params.WndParent = Application ? Application->Handle() : nullptr;
}

void TOutputWindow::Paint()
{
    // Whatever uncovers the window before a frame is drawn sees the snapshot.
    if (ekSrcBmp && !ekSrcBmp->Empty())
        BitBlt(Canvas()->Handle(), 0, 0, ekSrcBmp->Width(), ekSrcBmp->Height(), ekSrcBmp->Canvas()->Handle(), 0, 0,
               SRCCOPY);
}

void TOutputWindow::WMEraseBkgnd(TMessage &Message) { Message.Result = 1; }

void PrepareForAnimation(TWinControl *Control)
{
    if (!Control || !Control->HandleAllocated())
        return;
    HWND wnd = Control->WindowHandle();
    // The control's drawing stays held past this function (the animation's
    // end lets it go), unless something here throws.
    TDrawingHold held(wnd);
    RECT wr;
    GetWindowRect(wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (!ekSrcBmp) {
        ekSrcBmp.reset(CreateBmp24(w, h));
        HDC screen = GetDC(nullptr);
        BitBlt(ekSrcBmp->Canvas()->Handle(), 0, 0, w, h, screen, wr.left, wr.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    auto cover = std::make_unique<TOutputWindow>(Control);
    HWND above = GetWindow(wnd, GW_HWNDPREV);
    if (TWinControl *parent = Control->Parent()) {
        cover->SetParent(parent);
        cover->SetBoundsRect(Control->BoundsRect());
        SetWindowPos(cover->Handle(), above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        ShowWindow(cover->Handle(), SW_SHOWNA);
    } else {
        cover->SetBounds(wr.left, wr.top, w, h);
        SetWindowPos(cover->Handle(), above ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    ow = cover.release();
    held.Dismiss();
}

std::vector<int> AnimShowWeights(int Time)
{
    std::vector<int> weights;
    const int n = Time / 8;
    if (n <= 0)
        return weights;
    const int step = 255 / n;
    int w = 255;
    for (int i = 0; i <= n; ++i, w -= step)
        weights.push_back(std::max(w, 0));
    return weights;
}

namespace {

// Ends a show animation on every way out: ow hidden and freed, the control
// drawing again, the snapshot gone.
class TAnimationEnd {
public:
    explicit TAnimationEnd(TWinControl *Control) : control_(Control) {}
    ~TAnimationEnd()
    {
        ekPrintDC = nullptr;
        if (ow) {
            if (owDC_)
                ReleaseDC(ow->WindowHandle(), owDC_);
            if (!LayeredForm() && ow->HandleAllocated())
                SetWindowPos(ow->WindowHandle(), nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOSIZE |
                                 SWP_NOMOVE | SWP_NOZORDER);
            delete ow;
        }
        // The hold PrepareForAnimation made ends.
        if (control_->HandleAllocated())
            EndDrawingHold(control_->WindowHandle());
        ekSrcBmp.reset();
    }
    TAnimationEnd(const TAnimationEnd &) = delete;
    TAnimationEnd &operator=(const TAnimationEnd &) = delete;
    void SetDC(HDC DC) { owDC_ = DC; }

private:
    bool LayeredForm() const
    {
        return dynamic_cast<TCustomForm *>(control_) && control_->HandleAllocated() &&
               (GetWindowLongPtrA(control_->WindowHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    }
    TWinControl *control_;
    HDC owDC_ = nullptr;
};

} // namespace

void AnimShowControl(TWinControl *Control, int Time)
{
    if (!Control)
        return;
    if (!ow)
        PrepareForAnimation(Control);
    if (!ow)
        return;
    TAnimationEnd end(Control);
    const int w = Control->Width(), h = Control->Height();
    std::unique_ptr<TBitmap> look(CreateBmp24(w, h));
    ekPrintDC = look->Canvas()->Handle();
    SkinPaintTo(look.get(), Control);
    ekPrintDC = nullptr;

    if (dynamic_cast<TCustomForm *>(Control) && ProviderRegionHook) {
        auto *provider = reinterpret_cast<TObject *>(SendAMessage(Control, EK_GETPROVIDER, 0));
        if (HRGN region = provider ? ProviderRegionHook(provider) : nullptr)
            SetWindowRgn(ow->Handle(), region, FALSE); // the window owns the region now
    }
    HDC dc = GetWindowDC(ow->Handle());
    if (!dc)
        return;
    end.SetDC(dc);
    const std::vector<int> weights = AnimShowWeights(Time);
    if (!weights.empty() && ekSrcBmp && ekSrcBmp->Width() == w && ekSrcBmp->Height() == h) {
        std::unique_ptr<TBitmap> frame(CreateBmp32(w, h));
        HDC frameDC = frame->Canvas()->Handle();
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (i > 0)
                Sleep(8);
            SumBitmapsByMask(frame.get(), ekSrcBmp.get(), look.get(), nullptr, std::uint16_t(weights[i]));
            BitBlt(dc, 0, 0, w, h, frameDC, 0, 0, SRCCOPY);
            TellMagnifier();
        }
    }
    BitBlt(dc, 0, 0, w, h, look->Canvas()->Handle(), 0, 0, SRCCOPY);
    TellMagnifier();
}

std::unique_ptr<TBitmap> PaintLook(TWinControl *Control)
{
    if (!Control || !Control->HandleAllocated())
        return nullptr;
    RECT wr{};
    GetWindowRect(Control->WindowHandle(), &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (w <= 0 || h <= 0)
        return nullptr;
    // In the pixel format of the window's picture (see PutLook).
    std::unique_ptr<TBitmap> look(CreateBmp32(w, h));
    ekPrintDC = look->Canvas()->Handle();
    struct TPrintEnd {
        ~TPrintEnd() { ekPrintDC = nullptr; }
    } printEnd;
    // Every control asks whether it has the focus as it paints; the answer
    // does not change while the look is painted.
    TFocusSnapshot focus;
    SkinPaintTo(look.get(), Control);
    return look;
}

void PresentNow()
{
    // A system that keeps each window's drawing in a picture of its own and
    // puts those pictures on screen when the thread finds no message waiting
    // (and, while it is busy, at the end of a paint) does so now: a look for
    // a message that is never sent finds none.
    MSG msg;
    PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE | PM_NOYIELD);
}

void PutLook(TWinControl *Control, TBitmap *Look)
{
    if (!Control || !Look || !Control->HandleAllocated() || !IsWindowVisible(Control->WindowHandle()))
        return;
    const HWND wnd = Control->WindowHandle();
    // The window's DC without its children cut out: they lie on the same
    // picture.
    HDC dc = GetDCEx(wnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc)
        return;
    BitBlt(dc, 0, 0, Look->Width(), Look->Height(), Look->Canvas()->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(wnd, dc);
    PresentNow();
    TellMagnifier();
}

void ShowLookAtOnce(TWinControl *Control)
{
    if (!Control || !Control->HandleAllocated())
        return;
    // Whatever painting the look throws (a bitmap that cannot be made), the
    // control's drawing comes back on and its windows repaint themselves.
    TDrawingHold held(Control->WindowHandle(), TDrawingHold::TAdopt{});
    std::unique_ptr<TBitmap> look = PaintLook(Control);
    held.Release();
    PutLook(Control, look.get());
}

namespace {
// The redraw lock of the skin core starts the show animation, and shows a
// new look at once, through its hooks.
const bool animShowHooked = (AnimShowControlHook = &AnimShowControl, ShowLookAtOnceHook = &ShowLookAtOnce, true);
} // namespace
