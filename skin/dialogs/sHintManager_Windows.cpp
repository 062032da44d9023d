// The hint windows: measuring, placing, composing (mask, body, border,
// shadow) and showing a hint.
#include <algorithm>
#include <memory>

#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sHintManager.h"
#include "sHtmlParse.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

using sHintManager::Manager;

namespace {

// Measures, places, composes and shows the hint windows. CalcHintRect sizes the window and stores
// skin indices and growth, then ActivateHint places it and picks one of two routes. With layered
// windows, mask, body and shadow merge into one 32-bit image that is pushed at a chosen alpha, or
// in fade frames driven by a timer. Otherwise the screen under the hint is copied first, and Paint
// composes over that copy. Derived windows replace the mask, body, border and shadow steps, while
// a skinned hint falls back to the base versions. The manager's work bitmap is shared scratch
// space, so the order of the composing steps matters.
constexpr UINT_PTR FadeTimerId = 1;
// White means outside the shape in every mask here. The region building, the layered merge and the
// edge search all test for it, so a shape must be painted darker than 255 to count as body.
constexpr TColor MaskOutside = clWhite;
// The colour the skin painter leaves where a section is transparent while
// the mask is painted: one below the key colour, so no image pixel has it.
constexpr TColor MaskParentColor = clFuchsia - 1;

// The function pointer is null where the system lacks the call; this one test chooses between the
// layered route and the snapshot route.
bool LayeredWindows() { return sGraphUtils::UpdateLayeredWindow != nullptr; }

bool SkinActive()
{
    // This asks about the loaded skin itself, whereas Skinned() asks the hint manager.
    // CalcHintRect needs both before it looks up skin indices.
    return DefaultManager && DefaultManager->Active() && DefaultManager->SkinData &&
           DefaultManager->SkinData->Active;
}

// G must lie in 0..255, or it would spill into the next channel. With all three channels equal,
// the byte order does not matter: 128 gives 0x808080.
TColor Grey(int G) { return TColor(G | G << 8 | G << 16); }

// The work area of the screen a hint at P shows on.
TRect WorkAreaAt(const TPoint &P)
{
    MONITORINFO Info{};
    // GetMonitorInfoA fails unless cbSize is filled in beforehand.
    Info.cbSize = sizeof(Info);
    if (GetMonitorInfoA(MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST), &Info))
        return Info.rcWork;
    // The whole primary screen is the starting value, so R still holds a usable rectangle if the
    // work area query below fails as well.
    RECT R{0, 0, ScreenMetric(SM_CXSCREEN), ScreenMetric(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0);
    return R;
}

// An extent summed in 64 bits, brought into 0..Max.
int Fit(std::int64_t Extent, int Max) { return int(std::clamp<std::int64_t>(Extent, 0, std::max(Max, 0))); }

void SetShapeColor(TCanvas *C, TColor Color)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(Color);
}

// A new pf24bit bitmap W x H filled with Color.
TBitmap *FilledBitmap(int W, int H, TColor Color)
{
    // Negative sizes become 0 here, and an empty bitmap is returned unfilled, so callers test
    // Empty() before drawing. The caller owns the result.
    TBitmap *Bmp = CreateBmp24(std::max(W, 0), std::max(H, 0));
    if (!Bmp->Empty()) {
        TCanvas *C = Bmp->Canvas();
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color);
        C->FillRect(TRect(0, 0, W, H));
    }
    return Bmp;
}

void PolygonOf(TCanvas *C, const std::array<TPoint, 3> &Points, int Shift)
{
    // The points are copied so that the shift moves only the drawn polygon; the shadow passes use
    // it to displace the tail together with the body.
    std::vector<TPoint> P(Points.begin(), Points.end());
    for (TPoint &Q : P) {
        Q.X += Shift;
        Q.Y += Shift;
    }
    C->Polygon(P);
}

// Screen device context, released on every path.
class TScreenDC {
public:
    TScreenDC() : dc_(GetDC(nullptr)) {}
    ~TScreenDC()
    {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    TScreenDC(const TScreenDC &) = delete;
    TScreenDC &operator=(const TScreenDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
};

// Callers step 3 bytes per pixel through the row, in the order blue, green, red, so it suits the
// 24-bit bitmaps only.
const std::uint8_t *Row(TBitmap *Bmp, int Y) { return static_cast<const std::uint8_t *>(Bmp->ScanLine(Y)); }

bool SameSize(TBitmap *A, TBitmap *B)
{
    // Null or empty bitmaps count as different, so a true result also tells the caller that rows
    // can be read from both. Testing A for emptiness is enough, as B has the same size.
    return A && B && !A->Empty() && A->Width() == B->Width() && A->Height() == B->Height();
}

} // namespace

// ---- TsCustomHintWindow ------------------------------------------------------------------

TsCustomHintWindow::TsCustomHintWindow(TComponent *AOwner) : THintWindow(AOwner) { SetBorderWidth(0); }

// The timer is stopped while the window handle may still exist, and the image kept for the fade is
// released with it.
TsCustomHintWindow::~TsCustomHintWindow() { StopFade(); }

void TsCustomHintWindow::CreateParams(TCreateParams &Params)
{
    THintWindow::CreateParams(Params);
    Params.Style &= ~WS_BORDER;
}

bool TsCustomHintWindow::Skinned() const { return Manager && Manager->Skinned(); }

bool TsCustomHintWindow::ShadowOn() const { return Manager && Manager->HintKind()->ShadowOn(); }

int TsCustomHintWindow::ShadowOffsetNow() const { return ShadowOn() ? Manager->HintKind()->Shadow.Offset : 0; }

// The hint paints every pixel itself.
void TsCustomHintWindow::WMEraseBkgnd(TMessage &Message) { Message.Result = 1; }

// No frame; a skinned hint's region follows its shape.
void TsCustomHintWindow::WMNCPaint(TMessage &Message)
{
    if (Manager && HintWidth() > 0 && HintHeight() > 0)
        PrepareMask();
    Message.Result = 1;
}

void TsCustomHintWindow::Dispatch(TMessage &Message)
{
    // The fade tick is consumed here. The skin command further down is only answered and then
    // still goes on to the inherited dispatch.
    if (Message.Msg == WM_TIMER && Message.WParam == FadeTimerId) {
        FadeStep();
        return;
    }
    if (Message.Msg == SM_VORNICCMD) {
        // What lies under a control on the hint (a frame's): the body being
        // composed, or the one kept; and a hint's body is no plain colour.
        switch (VornicCommand(Message.WParam)) {
        case EK_GETCACHE: {
            // During composition the bitmap in progress is the answer, because body_ is filled
            // only at the end of PaintFrameContent. With neither present, Ready is false and the
            // asker gets no cache.
            TBitmap *body = composing_ ? composing_ : body_.get();
            GlobalCacheInfo = MakeCacheInfo(body, 0, 0);
            GlobalCacheInfo.Ready = body != nullptr;
            break;
        }
        case EK_ISTEXTURED: Message.LParam = 1; break;
        default: break;
        }
    }
    THintWindow::Dispatch(Message);
}

// -- measuring

TRect TsCustomHintWindow::MeasureContent(const String &AHint)
{
    // Manager is used without a test, so the caller must have checked it, as CalcHintRect does.
    // The work bitmap's canvas serves only for measuring, with the same font that TextOut selects
    // later.
    TsHintKind *K = Manager->HintKind();
    TCanvas *C = Manager->WorkBitmap()->Canvas();
    C->Font()->Assign(Skinned() && Screen ? Screen->HintFont() : K->Font());
    TRect R(0, 0, K->MaxWidth, 0);
    if (Manager->HTMLMode) {
        TsHtml Html;
        Html.Init(Manager->WorkBitmap(), AHint, R);
        return Html.HTMLText();
    }
    // DT_CALCRECT draws nothing: it changes R to the extent of the text, wrapped at MaxWidth.
    C->TextRect(R, AHint,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_CENTER | DT_VCENTER | DrawTextBiDiModeFlagsReadingOnly());
    return R;
}

TRect TsCustomHintWindow::CalcHintRect(int, const String &AHint, void *)
{
    // Growth left from an earlier ellipse or balloon must be cleared, since TextOut insets the
    // text by half of dx_ and dy_. TailedHintRect sets them again afterwards.
    dx_ = dy_ = 0;
    if (TFrame *F = sHintManager::Frame) {
        // A frame brings its own size, so only the shadow is added, without margins or text
        // measuring. This branch also works without a manager, where the shadow offset is 0.
        const std::int64_t S = ShadowOffsetNow();
        const TRect Area = WorkArea();
        return TRect(0, 0, Fit(F->Width() + S, Area.Width()), Fit(F->Height() + S, Area.Height()));
    }
    if (!Manager)
        return TRect();
    const TsHintKind *K = Manager->HintKind();
    const bool Skin = Skinned();
    if (Skin && SkinActive()) {
        const String &Section = Manager->SkinSection();
        // The indices are looked up before any margin is computed, because SkinMargin reads
        // BorderIndex. They stay in the window and are used again when the mask and body are
        // painted.
        SkinIndex = DefaultManager->GetSkinIndex(Section);
        BorderIndex = DefaultManager->GetMaskIndex(SkinIndex, Section, "BORDERSMASK");
        TextureIndex = DefaultManager->GetTextureIndex(SkinIndex, Section, "PATTERN");
    }
    // A hint is never larger than the work area of the screen it shows on:
    // the text's box is cut to it, and so is the window with its margins
    // (summed in 64 bits). The text is cut where the window ends.
    const TRect Area = WorkArea();
    const TRect R = MeasureContent(AHint);
    std::int64_t W = Fit(R.Width(), Area.Width()), H = Fit(R.Height(), Area.Height());
    if ((K->Style() == hsEllipse || K->Style() == hsBalloon) && W < 50)
        W = 50;
    if (Skin) {
        // The 8 is 4 pixels on each side, which TextOut takes off again after the skin margin. The
        // two places must agree, or the text wraps differently from how it was measured.
        W += std::int64_t(SkinMargin(0)) + SkinMargin(2) + 8;
        H += std::int64_t(SkinMargin(1)) + SkinMargin(3) + 8;
    } else {
        // For text 120 wide, MarginH 10 and BevelWidth 1, the width becomes 120 + 2 * 11 = 142; a
        // shadow offset of 6 then makes it 148. TextOut removes the same amounts and arrives at
        // 120 again.
        W += 2 * (std::int64_t(K->MarginH) + K->BevelWidth);
        H += 2 * (std::int64_t(K->MarginV) + K->BevelWidth);
    }
    W += ShadowOffsetNow();
    H += ShadowOffsetNow();
    return TRect(0, 0, Fit(W, Area.Width()), Fit(H, Area.Height()));
}

TRect TsCustomHintWindow::WorkArea() { return WorkAreaAt(hintPoint_ ? *hintPoint_ : GetMousePosition()); }

int TsCustomHintWindow::SkinMargin(int Side) const
{
    // Sides are numbered left 0, top 1, right 2, bottom 3. A common BorderWidth wins over the
    // side's own width, and only if both are below 1 is a third of one image cell used.
    if (BorderIndex < 0 || !DefaultManager || !DefaultManager->IsValidImgIndex(BorderIndex))
        return 0;
    const TsMaskData &M = DefaultManager->Masks[std::size_t(BorderIndex)];
    if (M.BorderWidth >= 1)
        return M.BorderWidth;
    const int Own[4] = {M.WL, M.WT, M.WR, M.WB};
    if (Side >= 0 && Side < 4 && Own[Side] >= 1)
        return Own[Side];
    // The mask's rectangle holds ImageCount cells side by side: 30 wide with 2 images gives 30 /
    // (3 * 2) = 5. The max keeps the divisor from being zero. Heights are divided by MaskType + 1
    // rows in the same way.
    if (Side == 0 || Side == 2)
        return M.R.Width() / (3 * std::max(M.ImageCount, 1));
    return M.R.Height() / (3 * (std::max(M.MaskType, 0) + 1));
}

TPoint TsCustomHintWindow::GetMousePosition()
{
    // A point set in the manager replaces the cursor. ActivateHint clears it once the hint is
    // shown, so it serves a single showing.
    if (Manager && Manager->HintPoint())
        return *Manager->HintPoint();
    POINT P{0, 0};
    GetCursorPos(&P);
    return P;
}

// -- showing

void TsCustomHintWindow::ActivateHint(TRect Rect, const String &AHint)
{
    TsHintManager *M = Manager;
    if (!M || M->HintKind()->Style() == hsNone)
        return;
    // A fade still running for the previous hint would push its old image into the window being
    // prepared, so it ends before anything changes.
    StopFade();
    HWND Wnd = Handle();
    // The system's drop shadow belongs to skinned hints; the others paint their own.
    const ULONG_PTR ClassStyle = GetClassLongPtrA(Wnd, GCL_STYLE);
    // The class style is shared by all windows of the class, so the drop shadow bit is both set
    // and removed here. It is written only when it differs.
    const ULONG_PTR WantStyle =
        Skinned() && LayeredWindows() ? ClassStyle | CS_DROPSHADOW : ClassStyle & ~ULONG_PTR(CS_DROPSHADOW);
    if (WantStyle != ClassStyle)
        SetClassLongPtrA(Wnd, GCL_STYLE, LONG_PTR(WantStyle));
    // TextOut reads the text back from the caption, so it must be set before the body is composed.
    SetCaption(AHint);

    const TPoint P = hintPoint_ ? *hintPoint_ : GetMousePosition();
    // Whatever size the caller asks for, the window fits the work area.
    const TRect Area = WorkAreaAt(P);
    // The subtraction is done in 64 bits, as extreme coordinates from the caller could overflow an
    // int; Fit then limits the result to the work area.
    const int W = Fit(std::int64_t(Rect.Right) - Rect.Left, Area.Width());
    const int H = Fit(std::int64_t(Rect.Bottom) - Rect.Top, Area.Height());
    const TRect Desktop = Screen ? Screen->DesktopRect()
                                 : TRect(0, 0, ScreenMetric(SM_CXSCREEN), ScreenMetric(SM_CYSCREEN));
    // PlaceHint may turn the hint to the other side of the point. With P.X 1900, a width of 200,
    // position mpLeftTop and a desktop ending at 1920, the right edge would be 2100, so Left
    // becomes 1700 and the position a right-hand one. Tail and bubbles follow the returned
    // position, not the default.
    const TsHintPlacement Place = PlaceHint(P, W, H, M->DefaultMousePos, Desktop);
    position_ = Place.Position;
    SetHintSize(W, H);
    left_ = Place.Bounds.Left;
    top_ = Place.Bounds.Top;
    width_ = W;
    height_ = H;
    // The body bitmap is created after the model of the work bitmap, so this size must be right
    // before either route composes.
    M->WorkBitmap()->SetSize(W, H);

    if (LayeredWindows())
        ShowLayered(Place.Bounds);
    else if (!ShowOverSnapshot(Place.Bounds))
        return;
    M->SetHintPoint(std::nullopt);
}

void TsCustomHintWindow::ShowLayered(const TRect &R)
{
    TsHintManager *M = Manager;
    HWND Wnd = Handle();
    // The window is moved and sized without SWP_SHOWWINDOW, so a hidden window stays hidden until
    // its image is ready.
    SetWindowPos(Wnd, HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_NOACTIVATE);
    layered_ = BuildLayeredImage();
    // UpdateLayeredWindow works only on a window with WS_EX_LAYERED, so the style has to precede
    // the first push.
    SetWindowLongPtrA(Wnd, GWL_EXSTYLE, GetWindowLongPtrA(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    PushLayered(BYTE(HintAlpha(M->HintKind()->Transparency)));
    // From here on Paint returns at once: the system shows the pushed image and nothing is drawn
    // on the window's canvas.
    layeredShown_ = true;
    // Outside the NT family the hint is shown at full strength straight away, without a fade and
    // without the skin's own transparency.
    if (!IsNTFamily()) {
        SetWindowPos(Wnd, HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        layered_.reset();
        return;
    }
    // A skinned hint is as transparent as its section, an unskinned one as HintKind says.
    int T = M->HintKind()->Transparency;
    if (Skinned() && DefaultManager && DefaultManager->IsValidSkinIndex(SkinIndex))
        T = DefaultManager->GeneralData[std::size_t(SkinIndex)].Transparency;
    if (M->Animated) {
        // The frames come from a timer, so the program goes on while the hint appears.
        fadeAlphas_ = FadeInAlphas(T);
        fadeFrame_ = 0;
        // The first alpha is 0, so the window becomes visible fully transparent and does not
        // flash. FadeInAlphas returns 32 values, which leaves 31 for the timer. For a transparency
        // of 20 they climb to 80 * 2.55 = 204.
        PushLayered(fadeAlphas_[fadeFrame_++]);
        ShowWindow(Wnd, SW_SHOWNOACTIVATE);
        RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_NOERASE);
        SetTimer(Wnd, FadeTimerId, HintFadeInterval, nullptr);
        return;
    }
    PushLayered(BYTE(HintAlpha(T)));
    ShowWindow(Wnd, SW_SHOWNOACTIVATE);
    // The system keeps its own copy of a pushed image, so the bitmap can go. In the animated case
    // it must stay until the last frame.
    layered_.reset();
}

bool TsCustomHintWindow::PushLayered(BYTE Alpha)
{
    // Without an image, the system call or a window handle nothing is pushed. That makes a late
    // call after StopFade harmless.
    if (!layered_ || !LayeredWindows() || !HandleAllocated())
        return false;
    // Only this constant alpha changes between fade frames; the image itself is pushed unchanged.
    // The null position in the call below leaves the window where it is.
    blend_.SourceConstantAlpha = Alpha;
    TScreenDC Screen;
    SIZE Size{layered_->Width(), layered_->Height()};
    POINT Src{0, 0};
    return sGraphUtils::UpdateLayeredWindow(WindowHandle(), Screen.Handle(), nullptr, &Size,
                                            layered_->Canvas()->Handle(), &Src, clNone, &blend_, ULW_ALPHA) != 0;
}

void TsCustomHintWindow::FadeStep()
{
    if (fadeFrame_ < fadeAlphas_.size())
        PushLayered(fadeAlphas_[fadeFrame_++]);
    // This is tested after the push, so the tick that shows the last frame also ends the fade. A
    // tick that finds the list already empty pushes nothing and simply stops the timer again.
    if (fadeFrame_ >= fadeAlphas_.size())
        StopFade();
}

void TsCustomHintWindow::StopFade()
{
    if (HandleAllocated())
        KillTimer(WindowHandle(), FadeTimerId);
    fadeAlphas_.clear();
    fadeFrame_ = 0;
    layered_.reset();
}

bool TsCustomHintWindow::ShowOverSnapshot(const TRect &R)
{
    const int W = R.Width(), H = R.Height();
    {
        // The inner block releases the screen context before the window is shown. The copy has to
        // be taken first, since afterwards the hint would cover what is being copied.
        TScreenDC Screen;
        if (!Screen.Handle()) {
            ShowError("GDI error (out of resources)");
            return false;
        }
        if (!snapshot_)
            snapshot_.reset(CreateBmp24(W, H));
        else
            snapshot_->SetSize(W, H);
        BitBlt(snapshot_->Canvas()->Handle(), 0, 0, W, H, Screen.Handle(), R.Left, R.Top, SRCCOPY);
    }
    HWND Wnd = Handle();
    // A window used for the layered route before must lose the style, because on this route its
    // content comes from Paint.
    SetWindowLongPtrA(Wnd, GWL_EXSTYLE, GetWindowLongPtrA(Wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
    layeredShown_ = false;
    SetWindowPos(Wnd, HWND_TOPMOST, R.Left, R.Top, W, H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void TsCustomHintWindow::Paint()
{
    TsHintManager *M = Manager;
    if (!M || layeredShown_ || !snapshot_ || snapshot_->Empty())
        return;
    // Each paint composes afresh over the screen as it was under the hint.
    TBitmap *Work = M->WorkBitmap();
    const int W = snapshot_->Width(), H = snapshot_->Height();
    Work->SetSize(W, H);
    BitBlt(Work->Canvas()->Handle(), 0, 0, W, H, snapshot_->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The shadow goes onto the work bitmap before the body is made, because PaintBG hands that
    // bitmap to the painter as the background under the hint.
    if (ShadowOn())
        PaintShadow(Work);
    std::unique_ptr<TBitmap> Body(GetBody());
    if (!mask_)
        PrepareMask();
    if (Body && mask_)
        SumByMask(Work, Body.get(), mask_.get(), TRect(0, 0, W, H));
    BitBlt(Canvas()->Handle(), 0, 0, W, H, Work->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The mask is dropped so that the next paint builds one for the size and position valid then.
    // One prepared meanwhile by WMNCPaint is used as it is.
    mask_.reset();
}

// -- composing

std::unique_ptr<TBitmap> TsCustomHintWindow::BuildLayeredImage()
{
    const int W = HintWidth(), H = HintHeight();
    std::unique_ptr<TBitmap> Image(CreateBmp32(W, H));
    // The mask comes before the body, since the border of a tailed hint is traced along mask_
    // while GetBody runs.
    PrepareMask();
    std::unique_ptr<TBitmap> Body(GetBody());
    // The work bitmap is reused for the shade only now, after GetBody has taken its size and
    // background from it. On white, the shadow's darkness can be read off directly.
    TBitmap *Shade = Manager->WorkBitmap();
    Shade->SetSize(W, H);
    Shade->Canvas()->Brush()->SetStyle(bsSolid);
    Shade->Canvas()->Brush()->SetColor(clWhite);
    Shade->Canvas()->FillRect(TRect(0, 0, W, H));
    if (ShadowOn())
        PaintShadow(Shade);
    if (!SameSize(mask_.get(), Body.get()) || !SameSize(Shade, Body.get()))
        return Image;
    // Outside the shape only the shadow shows: black, as opaque as the shade is dark.
    for (int Y = 0; Y < H; ++Y) {
        const std::uint8_t *Mk = Row(mask_.get(), Y);
        const std::uint8_t *Bd = Row(Body.get(), Y);
        const std::uint8_t *Sh = Row(Shade, Y);
        std::uint8_t *Out = static_cast<std::uint8_t *>(Image->ScanLine(Y));
        for (int X = 0; X < W; ++X, Mk += 3, Bd += 3, Sh += 3, Out += 4) {
            // Pure white is outside and any darker value is body. Outside, a shade of 200 gives
            // black with alpha 255 - 200 = 55. Body pixels are fully opaque here, as the hint's
            // transparency is applied by the constant alpha in PushLayered.
            if (Mk[2] == 255) {
                Out[0] = Out[1] = Out[2] = 0;
                // Darkening through a white mask keeps white within one
                // step (255 becomes 254): that is no shadow.
                Out[3] = Sh[2] >= 254 ? 0 : std::uint8_t(255 - Sh[2]);
            } else {
                Out[0] = Bd[0];
                Out[1] = Bd[1];
                Out[2] = Bd[2];
                Out[3] = 255;
            }
        }
    }
    return Image;
}

void TsCustomHintWindow::PrepareMask()
{
    mask_.reset(GetMask());
    if (!HandleAllocated())
        return;
    if (Skinned() && mask_ && !mask_->Empty()) {
        // The window keeps only the body's pixels.
        HRGN Rgn = nullptr;
        GetRgnFromBmp(Rgn, mask_.get(), clWhite);
        // After a successful call the system owns the region, so it is not deleted here.
        SetWindowRgn(WindowHandle(), Rgn, FALSE);
    } else {
        // A region left from an earlier skinned showing is removed; it would cut the tail and
        // shadow off.
        SetWindowRgn(WindowHandle(), nullptr, FALSE);
    }
}

TRect TsCustomHintWindow::MainRect() { return PlainMainRect(HintWidth(), HintHeight(), ShadowOffsetNow()); }

TBitmap *TsCustomHintWindow::GetMask()
{
    const int W = HintWidth(), H = HintHeight();
    TBitmap *Mask = FilledBitmap(W, H, MaskOutside);
    // Without a skin painter the mask stays entirely outside; the derived windows draw their own
    // shapes when unskinned. The caller owns the returned bitmap.
    if (!Skinned() || !PaintItemFastEntry || Mask->Empty())
        return Mask;
    // Painted from the skin, the transparent parts of the section take a
    // colour no image has; they are outside, everything else is body.
    std::unique_ptr<TBitmap> Face(CreateBmp24(W, H));
    PaintItemFastEntry(Face.get(), TRect(0, 0, W, H), SkinIndex, BorderIndex, TextureIndex, TextureIndex, 0,
                       EmptyCI, MaskParentColor, DefaultManager);
    const TColor Key = ColorToRGB(MaskParentColor);
    // A TColor holds red in its low byte, while a bitmap row starts with blue. The key is
    // 0xFF00FE, so a pixel is outside when its bytes read 255, 0, 254.
    const std::uint8_t KR = Key & 0xFF, KG = (Key >> 8) & 0xFF, KB = (Key >> 16) & 0xFF;
    for (int Y = 0; Y < H; ++Y) {
        const std::uint8_t *F = Row(Face.get(), Y);
        std::uint8_t *Out = static_cast<std::uint8_t *>(Mask->ScanLine(Y));
        for (int X = 0; X < W; ++X, F += 3, Out += 3) {
            const std::uint8_t V = F[2] == KR && F[1] == KG && F[0] == KB ? 255 : 0;
            Out[0] = Out[1] = Out[2] = V;
        }
    }
    return Mask;
}

TBitmap *TsCustomHintWindow::GetBody()
{
    TBitmap *Body = CreateBmpLike(Manager->WorkBitmap());
    if (PaintItemFastEntry && !Body->Empty()) {
        // On the snapshot route the painter receives the copied screen as background for
        // transparent parts. A layered hint has no such background and passes an empty cache.
        TCacheInfo CI = snapshot_ && !layeredShown_ ? MakeCacheInfo(snapshot_.get(), 0, 0) : EmptyCI;
        PaintItemFastEntry(Body, TRect(0, 0, Body->Width(), Body->Height()), SkinIndex, BorderIndex, TextureIndex,
                           TextureIndex, 0, CI, clFuchsia, DefaultManager);
    }
    TextOut(Body);
    return Body;
}

void TsCustomHintWindow::PaintBG(TBitmap *Bmp, const TRect &R)
{
    Manager->PaintBG(Bmp, R, MakeCacheInfo(Manager->WorkBitmap(), 0, 0));
}

void TsCustomHintWindow::PaintBorder(TBitmap *) {}

void TsCustomHintWindow::PaintShadow(TBitmap *) {}

void TsCustomHintWindow::TextOut(TBitmap *Bmp)
{
    TRect R = MainRect();
    // The frame exists only for the first composition. Later paints find framePicture_ instead, so
    // the hint goes on showing the frame and not the text.
    if (sHintManager::Frame || framePicture_) {
        PaintFrameContent(Bmp, R);
        return;
    }
    const TsHintKind *K = Manager->HintKind();
    const bool Skin = Skinned();
    if (Skin) {
        R.Left += SkinMargin(0) + 4;
        R.Top += SkinMargin(1) + 4;
        R.Right -= SkinMargin(2) + 4;
        R.Bottom -= SkinMargin(3) + 4;
    } else {
        // Half the growth is taken from each side, which centres the text in the enlarged shape.
        // With dx_ 40 the text loses 20 left and right and keeps its measured width.
        const int H = K->MarginH + K->BevelWidth + dx_ / 2, V = K->MarginV + K->BevelWidth + dy_ / 2;
        R = TRect(R.Left + H, R.Top + V, R.Right - H, R.Bottom - V);
    }
    TCanvas *C = Bmp->Canvas();
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetStyle(psSolid);
    C->Font()->Assign(Skin && Screen ? Screen->HintFont() : K->Font());
    const String Text = Caption();
    if (Manager->HTMLMode) {
        // Only the HTML path needs the skin's colour set by hand, as the skin's text painter is
        // given SkinIndex.
        if (Skin && DefaultManager && DefaultManager->IsValidSkinIndex(SkinIndex))
            C->Font()->SetColor(DefaultManager->GeneralData[std::size_t(SkinIndex)].FontColor[0]);
        TsHtml Html;
        Html.Init(Bmp, Text, R);
        Html.HTMLText();
    } else if (Skin && WriteTextExEntry) {
        WriteTextExEntry(C, Text, true, R, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS, SkinIndex, false,
                         DefaultManager);
    } else {
        C->TextRect(R, Text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
    }
}

void TsCustomHintWindow::PaintFrameContent(TBitmap *Bmp, const TRect &R)
{
    // While the frame paints, the body under it is the hint's cache.
    composing_ = Bmp;
    // The guard refers to composing_ itself and clears it on every exit, even by an exception, so
    // Dispatch cannot hand out a bitmap that is gone.
    struct TClear {
        TBitmap *&slot;
        ~TClear() { slot = nullptr; }
    } clear{composing_};
    // The frame's face is taken once; the frame goes as soon as it is painted.
    if (std::unique_ptr<TFrame> F{sHintManager::Frame}) {
        // The local pointer now owns the frame and deletes it at the end of this block, so the
        // global one must not keep pointing to it.
        sHintManager::Frame = nullptr;
        F->SetVisible(false);
        F->SetBounds(R.Left, R.Top, F->Width(), F->Height());
        // Without a skin a frame that takes its parent's colour wears the hint's.
        if (!SkinActive())
            SetColor(Manager->HintKind()->Color);
        // With this window as parent, the frame's controls can ask it for their background.
        // Dispatch answers with composing_, which already carries the hint's painted body.
        F->SetParent(this);
        framePicture_.reset(CreateBmp24(F->Width(), F->Height()));
        if (!framePicture_->Empty()) {
            F->SetVisible(true);
            TCanvas *C = framePicture_->Canvas();
            C->Lock();
            F->PaintTo(C->Handle(), 0, 0);
            C->Unlock();
        }
    }
    if (framePicture_ && !framePicture_->Empty())
        BitBlt(Bmp->Canvas()->Handle(), R.Left, R.Top, framePicture_->Width(), framePicture_->Height(),
               framePicture_->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The body of a hint showing a frame is kept as the window's body.
    if (!body_)
        body_.reset(CreateBmpLike(Bmp));
    else
        body_->SetSize(Bmp->Width(), Bmp->Height());
    // The copy is made after the picture is laid in, so later cache requests, when composing_ is
    // null, get the complete body.
    BitBlt(body_->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsCustomHintWindow::PaintMaskEdge(TBitmap *Bmp)
{
    TBitmap *Mask = mask_.get();
    if (!SameSize(Mask, Bmp))
        return;
    const TsHintKind *K = Manager->HintKind();
    const TColor Top = ColorToRGB(K->ColorBorderTop), Bottom = ColorToRGB(K->ColorBorderBottom);
    const int W = Bmp->Width(), H = Bmp->Height();
    auto Inside = [&](int X, int Y) {
        const std::uint8_t *P = Row(Mask, Y) + 3 * X;
        // 765 is three times 255, so only pure white counts as outside. The grey of a partly
        // transparent shape still counts as inside.
        return P[0] + P[1] + P[2] < 765;
    };
    auto Put = [&](int X, int Y, TColor C) {
        std::uint8_t *P = static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * X;
        P[0] = std::uint8_t(C >> 16);
        P[1] = std::uint8_t(C >> 8);
        P[2] = std::uint8_t(C);
    };
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            if (!Inside(X, Y))
                continue;
            // The bounds are tested first, so no neighbour beyond the bitmap is read. A pixel open
            // on both sides takes the top colour, as this test comes first. The edge is one pixel
            // wide whatever BevelWidth says.
            if (X == 0 || Y == 0 || !Inside(X - 1, Y) || !Inside(X, Y - 1))
                Put(X, Y, Top);
            else if (X == W - 1 || Y == H - 1 || !Inside(X + 1, Y) || !Inside(X, Y + 1))
                Put(X, Y, Bottom);
        }
}

// ---- TsSimplyHintWindow ---------------------------------------------------------------------

TPoint TsSimplyHintWindow::GetMousePosition()
{
    TPoint P = TsCustomHintWindow::GetMousePosition();
    // An unskinned hint drops 16 pixels below the cursor or the manager's point. A point in
    // hintPoint_ skips this method and is used unchanged.
    if (!Skinned())
        P.Y += 16;
    return P;
}

TBitmap *TsSimplyHintWindow::GetMask()
{
    if (Skinned())
        return TsCustomHintWindow::GetMask();
    TBitmap *Mask = FilledBitmap(HintWidth(), HintHeight(), MaskOutside);
    if (!Mask->Empty()) {
        Mask->Canvas()->Brush()->SetColor(clBlack);
        // Only the body rectangle turns black; the strip for the shadow at the right and bottom
        // stays outside.
        Mask->Canvas()->FillRect(MainRect());
    }
    return Mask;
}

TBitmap *TsSimplyHintWindow::GetBody()
{
    if (Skinned())
        return TsCustomHintWindow::GetBody();
    TBitmap *Body = CreateBmpLike(Manager->WorkBitmap());
    if (Body->Empty())
        return Body;
    const int S = ShadowOffsetNow();
    // The shadow strip is left without background, as the mask keeps the body's pixels there from
    // being shown.
    PaintBG(Body, TRect(0, 0, Body->Width() - S, Body->Height() - S));
    TextOut(Body);
    PaintBorder(Body);
    return Body;
}

void TsSimplyHintWindow::PaintBorder(TBitmap *Bmp)
{
    const TsHintKind *K = Manager->HintKind();
    if (Skinned() || K->BevelWidth <= 0)
        return;
    TRect R = MainRect();
    int Width = K->BevelWidth;
    DrawRectangleOnDC(Bmp->Canvas()->Handle(), R, K->ColorBorderTop, ColorToRGB(K->ColorBorderBottom), Width);
}

void TsSimplyHintWindow::PaintShadow(TBitmap *Bmp)
{
    if (!ShadowOn())
        return;
    // A null bitmap means the shadow goes straight onto the manager's work bitmap.
    TBitmap *Target = Bmp ? Bmp : Manager->WorkBitmap();
    const TsHintKind *K = Manager->HintKind();
    const int O = K->Shadow.Offset;
    // FadeBmp's rings leave its last column and row out (they would take the
    // full shadow colour): they fall one pixel beyond the bitmap.
    FadeBmp(Target, TRect(O, O, HintWidth() + 1, HintHeight() + 1), K->ShadowStrength(), ColorToSColor(clBlack),
            K->Shadow.Blur, 0);
}

// ---- Tailed hints ------------------------------------------------------------------------------

TRect TsTailedHintWindow::MainRect()
{
    if (Skinned())
        return TsCustomHintWindow::MainRect();
    // With H 100, shadow 4 and ExOffset 20, the body spans 20..96 when the tail is above and 0..76
    // when it is below. The text follows, because TextOut starts from this rectangle.
    return TailedMainRect(HintWidth(), HintHeight(), ShadowOffsetNow(), Manager->HintKind()->ExOffset, Position());
}

TBitmap *TsTailedHintWindow::GetBody()
{
    if (Skinned())
        return TsCustomHintWindow::GetBody();
    TBitmap *Body = CreateBmpLike(Manager->WorkBitmap());
    if (Body->Empty())
        return Body;
    // The background covers the whole bitmap, since the tail lies outside MainRect and needs it
    // too. The mask cuts the shape out later.
    PaintBG(Body, TRect(0, 0, Body->Width(), Body->Height()));
    TextOut(Body);
    PaintBorder(Body);
    return Body;
}

void TsTailedHintWindow::PaintBorder(TBitmap *Bmp)
{
    if (!Skinned() && Manager->HintKind()->BevelWidth > 0)
        PaintMaskEdge(Bmp);
}

TBitmap *TsTailedHintWindow::GetMask()
{
    if (Skinned())
        return TsCustomHintWindow::GetMask();
    const int W = HintWidth(), H = HintHeight();
    TBitmap *Mask = FilledBitmap(W, H, MaskOutside);
    if (Mask->Empty())
        return Mask;
    // Over a snapshot a very transparent shape lets the screen through; a
    // layered window carries transparency in its alpha.
    const int G = LayeredWindows() ? 0 : SnapshotShapeGrey(Manager->HintKind()->Transparency);
    TCanvas *C = Mask->Canvas();
    // Up to a transparency of 50 the grey is 0 and the shape is solid. At 80 it is 2 * 204 - 255 =
    // 153, so much of the screen shows through.
    SetShapeColor(C, Grey(G));
    const TRect M = MainRect();
    DrawShape(C, M, 0, 0);
    // The base of the triangle lies at half the body's height, so it overlaps the body and leaves
    // no seam. A body 160 wide gives a base of 20 pixels either side of its centre.
    PolygonOf(C, TailTriangle(M, ArrowPosition(W, H, Position()), TailAbove(Position()), 0), 0);
    return Mask;
}

void TsTailedHintWindow::PaintShadow(TBitmap *Bmp)
{
    if (!ShadowOn())
        return;
    TBitmap *Target = Bmp ? Bmp : Manager->WorkBitmap();
    const int W = HintWidth(), H = HintHeight();
    std::unique_ptr<TBitmap> Shade(FilledBitmap(W, H, clWhite));
    if (Shade->Empty())
        return;
    const TsHintKind *K = Manager->HintKind();
    const TRect M = MainRect();
    // Passes from the rim inward, each a step darker and one pixel smaller.
    const int Blur = std::clamp(K->Shadow.Blur, 0, std::max(int(std::min(M.Width(), M.Height())) / 2, 0));
    const TPoint Tip = ArrowPosition(W, H, Position());
    TCanvas *C = Shade->Canvas();
    for (int I = 0; I <= Blur; ++I) {
        // With Blur 3 and a strength of 40 the greys run 217, 178, 140, 102. The darker, smaller
        // passes cover the lighter ones, which leaves a soft rim.
        SetShapeColor(C, Grey(SoftPassGrey(I, Blur, K->ShadowStrength(), 255)));
        DrawShape(C, M, I, K->Shadow.Offset);
        PolygonOf(C, TailTriangle(M, Tip, TailAbove(Position()), I), K->Shadow.Offset);
    }
    BlendBmpByMask(Target, Shade.get(), ColorToSColor(clBlack));
}

void TsTailedHintWindow::DrawShape(TCanvas *Canvas, const TRect &Body, int Inset, int Shift)
{
    // Inset shrinks the shape on all sides, while Shift moves it right and down. The added 1 makes
    // up for GDI leaving out the right and bottom edge of the bounding box.
    Canvas->Ellipse(Body.Left + Inset + Shift, Body.Top + Inset + Shift, Body.Right - Inset + 1 + Shift,
                    Body.Bottom - Inset + 1 + Shift);
}

TRect TsTailedHintWindow::TailedHintRect(TRect R, bool Elliptic)
{
    if (!Manager || Skinned())
        return R;
    // The tail and the ellipse's growth stay inside the work area too: what
    // does not fit is taken off the growth, so the body keeps its size.
    const TRect Area = WorkArea();
    const int H = Fit(std::int64_t(R.Height()) + Manager->HintKind()->ExOffset, Area.Height());
    R.Bottom = R.Top + H;
    if (Elliptic) {
        // A box of 300 x 400 has a diagonal of 500, so it grows by 300 * 200 / 400 = 150 in width
        // and 267 in height. The corners of the text then still fall within the ellipse, unless
        // Fit cuts the growth.
        const TSize Grow = EllipseGrowth(R.Width(), R.Height());
        dx_ = Fit(Grow.cx, Area.Width() - R.Width());
        dy_ = Fit(Grow.cy, Area.Height() - R.Height());
        R.Right += dx_;
        R.Bottom += dy_;
    }
    return R;
}

// ---- TsComicsHintWindow --------------------------------------------------------------------------

TRect TsComicsHintWindow::CalcHintRect(int MaxWidth, const String &AHint, void *AData)
{
    return TailedHintRect(TsCustomHintWindow::CalcHintRect(MaxWidth, AHint, AData), false);
}

void TsComicsHintWindow::DrawShape(TCanvas *Canvas, const TRect &Body, int Inset, int Shift)
{
    const int Radius = Manager->HintKind()->Radius;
    // GDI takes the last two values as the width and height of the corner ellipse, so the corners
    // curve with half of Radius.
    Canvas->RoundRect(Body.Left + Inset + Shift, Body.Top + Inset + Shift, Body.Right - Inset + 1 + Shift,
                      Body.Bottom - Inset + 1 + Shift, Radius, Radius);
}

// ---- TsEllipseHintWindow --------------------------------------------------------------------------

// A frame keeps its own size: only text is fitted into the ellipse.
TRect TsEllipseHintWindow::CalcHintRect(int MaxWidth, const String &AHint, void *AData)
{
    return TailedHintRect(TsCustomHintWindow::CalcHintRect(MaxWidth, AHint, AData), !sHintManager::Frame);
}

// ---- TsBalloonHintWindow --------------------------------------------------------------------------

TRect TsBalloonHintWindow::CalcHintRect(int MaxWidth, const String &AHint, void *AData)
{
    // Unlike in TsEllipseHintWindow, the growth applies to a frame as well as to text.
    return TailedHintRect(TsCustomHintWindow::CalcHintRect(MaxWidth, AHint, AData), true);
}

TBitmap *TsBalloonHintWindow::GetMask()
{
    return Skinned() ? TsCustomHintWindow::GetMask() : GetCustMask(false);
}

TBitmap *TsBalloonHintWindow::GetCustMask(bool ForShadow)
{
    const int W = HintWidth(), H = HintHeight();
    TBitmap *Mask = FilledBitmap(W, H, MaskOutside);
    if (Mask->Empty())
        return Mask;
    const TsHintKind *K = Manager->HintKind();
    const TRect M = MainRect();
    // The plain mask needs a single pass, so its blur is 0. The shadow uses one pass per blur
    // step, limited as in TsTailedHintWindow.
    const int Blur = ForShadow ? std::clamp(K->Shadow.Blur, 0, std::max(int(std::min(M.Width(), M.Height())) / 2, 0)) : 0;
    const int T = ForShadow ? K->ShadowStrength() : (LayeredWindows() ? 0 : std::max(K->Transparency, 0));
    TCanvas *C = Mask->Canvas();
    for (int I = 0; I <= Blur; ++I) {
        // In a single pass the grey is just T * 256 / 100, so 50 gives 128. A layered hint passes
        // 0 and gets a solid black shape.
        SetShapeColor(C, Grey(SoftPassGrey(I, Blur, T, 256)));
        DrawShape(C, M, I, 0);
        // The bubbles get the same inset and grey as the body, so their shadows soften alike.
        // Those too small for the inset are left out, so later passes may draw fewer.
        for (const TRect &B : BalloonBubbles(M, W, H, Position(), K->Shadow.Offset, I))
            C->Ellipse(B);
    }
    return Mask;
}

void TsBalloonHintWindow::PaintShadow(TBitmap *Bmp)
{
    if (!ShadowOn())
        return;
    TBitmap *Target = Bmp ? Bmp : Manager->WorkBitmap();
    const int W = HintWidth(), H = HintHeight();
    const int O = Manager->HintKind()->Shadow.Offset;
    std::unique_ptr<TBitmap> Soft(GetCustMask(true));
    std::unique_ptr<TBitmap> Shade(FilledBitmap(W, H, clWhite));
    if (Shade->Empty())
        return;
    // The soft mask is drawn without an offset and moved here as a whole, body and bubbles
    // together. The strip of O pixels at the left and top stays white and casts no shadow.
    BitBlt(Shade->Canvas()->Handle(), O, O, W - O, H - O, Soft->Canvas()->Handle(), 0, 0, SRCCOPY);
    BlendBmpByMask(Target, Shade.get(), ColorToSColor(clBlack));
}
