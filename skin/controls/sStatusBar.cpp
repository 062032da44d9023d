/*
 * Paints a status bar into the cache bitmap of its skin data and copies the client part of it to
 * the screen. PaintFace lays the background, PaintContent adds the panels or the simple text and
 * then the size grip, and CopyFace delivers the result. The face is as large as the whole window,
 * border included, so ClientOffset links its coordinates to those of the client area. Messages
 * that change text, parts or size mark the face stale through BGChanged.
 */
#include "sStatusBar.h"

#include <commctrl.h>
#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {
constexpr int StatusBarCategory = 151;
} // namespace

TsStatusBar::TsStatusBar(TComponent *AOwner) : Inherited(AOwner, StatusBarCategory)
{
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csOpaque);
    SetControlStyle(style);
}

// Each panel takes its width plus one pixel: after widths 50 and 80, panel 2 starts at 51 + 81 =
// 132. An Index past the end gives the sum of all panels.
int TsStatusBar::PanelOffset(int Index) const
{
    int offset = 0;
    for (int i = 0; i < Index && i < Panels()->Count(); ++i)
        offset += Panels()->Items(i)->Width() + 1;
    return offset;
}

// The last panel runs to the right edge whatever its own width: with widths 50 and 80 in a bar 300
// wide, panel 1 covers 51..300, not 51..132. Index must name an existing panel.
TRect TsStatusBar::PanelRect(int Index) const
{
    const int left = PanelOffset(Index);
    const bool last = Index == Panels()->Count() - 1;
    return TRect(left, 0, last ? Width() : left + Panels()->Items(Index)->Width() + 1, Height());
}

// Without a window handle the offset is zero, so asking for it does not create the window.
TPoint TsStatusBar::ClientOffset() const
{
    return HandleAllocated() ? EKClientRect(WindowHandle()).TopLeft() : TPoint(0, 0);
}

// ---- the face

void TsStatusBar::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, false, 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(), false);
}

void TsStatusBar::PaintContent()
{
    if (SimplePanel()) {
        PaintPanel(nullptr, SimpleText(), TRect(0, 1, Width() - 1, Height() - 1), true);
    } else {
        const int n = Panels()->Count();
        for (int i = 0; i < n; ++i) {
            TRect r = PanelRect(i);
            InflateRect(r, -1, -1);
            PaintPanel(Panels()->Items(i), "", r, i == n - 1);
        }
    }
    if (SizeGrip())
        PaintGrip();
}

// Panel is nullptr for the simple text, and Text is used only then. The mask or divider goes down
// first, so that the program's drawing or the text lies over it.
void TsStatusBar::PaintPanel(TStatusPanel *Panel, const String &Text, const TRect &Rect, bool Last)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    if (m && m->IsValidSkinIndex(sd->SkinIndex)) {
        const int mask = m->GetMaskIndex(sd->SkinIndex, sd->SkinSection(), "STATUSPANELMASK");
        if (mask >= 0 && mask < static_cast<int>(m->Masks.size())) {
            // The simple text has its mask over the whole bar, a panel only inside its own
            // rectangle. A divider stands in only where the section has no such mask, and never
            // after the last panel.
            const TRect r = SimplePanel() ? TRect(0, 0, Width(), Height()) : Rect;
            DrawSkinRect(cache, r, true, EmptyCI, m->Masks[std::size_t(mask)], 0, true, m);
        } else if (!SimplePanel() && !Last) {
            PaintDivider(Rect);
        }
    }
    TCanvas *canvas = cache->Canvas();
    if (Panel && Panel->Style() == psOwnerDraw && OnDrawPanel) {
        // The program draws into the face itself; what it selects into the
        // face's DC leaves with it.
        TSavedDC saved(canvas->Handle());
        // While the handler runs, the control's Canvas draws into the cache, so a handler that
        // uses it paints the face and not the screen.
        TCanvasDCScope scope(Canvas(), canvas->Handle());
        OnDrawPanel(this, Panel, Rect);
        return;
    }
    // A panel rectangle of 52..131 leaves 54..127 for the text, which CutText fits into those 73
    // pixels.
    TRect t = Rect;
    t.Left += 2;
    t.Right -= 4;
    t.Bottom -= 1;
    painted_detail::TakeFont(canvas, Font());
    const String text = CutText(canvas, Panel ? Panel->Text() : Text, t.Width());
    const UINT align = Panel ? GetStringFlags(this, Panel->Alignment()) : GetStringFlags(this, taLeftJustify);
    WriteTextEx(canvas, text.c_str(), true, t, DrawTextBiDiModeFlags(align) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                sd, ControlIsActive(sd));
}

// The caller has checked the skin manager; it is used here without a null test.
void TsStatusBar::PaintDivider(const TRect &Rect)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    const int d = m->GetSkinIndex("DIVIDER");
    if (!m->IsValidSkinIndex(d))
        return;
    const int mask = m->GetMaskIndex(d, "DIVIDER", "BORDERSMASK");
    if (mask < 0 || mask >= static_cast<int>(m->Masks.size()))
        return;
    const TSize size = m->MaskSize(mask);
    const int w = size.cx - 1, h = Height() - 2;
    if (w < 1 || h < 1)
        return;
    TBitmap *cache = sd->FCacheBmp.get();
    const TPoint at(Rect.Right - w, 1);
    TBitmap line(w, h, pf24bit);
    // The line starts as a copy of the face beneath it, so pixels the divider does not cover keep
    // the face when the line is copied back.
    BitBlt(line.Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), at.X, at.Y, SRCCOPY);
    PaintItem(d, "DIVIDER", MakeCacheInfo(cache), true, 0, TRect(0, 0, w, h), at, &line, m);
    BitBlt(cache->Canvas()->Handle(), at.X, at.Y, w, h, line.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsStatusBar::PaintGrip()
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    if (!m)
        return;
    // The skin's global grip image comes first, the one in the "FORM" section second; with
    // neither, no grip is drawn.
    int grip = m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", "GRIPIMAGE");
    if (grip < 0)
        grip = m->GetMaskIndex(sd->SkinIndex, "FORM", "GRIPIMAGE");
    if (grip < 0 || grip >= static_cast<int>(m->Masks.size()))
        return;
    const TsMaskData &mask = m->Masks[std::size_t(grip)];
    const int bw = BorderWidth();
    TPoint p;
    if (mask.Bmp) {
        // One cell is a third of the bitmap's width and half its height: a 48 x 32 bitmap gives 16
        // x 16, placed at x = 284 in a bar 300 wide without border.
        p = TPoint(Width() - mask.Bmp->Width() / 3 - bw, Height() - mask.Bmp->Height() / 2 - bw);
    } else {
        p = TPoint(Width() - mask.R.Width() / std::max(1, mask.ImageCount) - bw,
                   Height() - mask.R.Height() / (mask.MaskType + 1) - bw);
    }
    DrawSkinGlyph(sd->FCacheBmp.get(), p, 0, 1, mask);
}

void TsStatusBar::CopyFace(HDC DC, const TFacePaint &Paint)
{
    // The client area's part of the face, from where it starts.
    const TPoint o = ClientOffset();
    // With a border of 2 the copy starts at (2, 2) of the face and lands at (0, 0) of the DC,
    // whose origin is the client area's corner.
    const TRect src(o.X, o.Y, o.X + ClientWidth(), o.Y + ClientHeight());
    PaintFaceWithChildren(this, SkinData(), src, TRect(0, 0, src.Width(), src.Height()), DC, TPoint(0, 0),
                          CopyUpdatesCorners(), Paint.Rebuilt, !Paint.Printed);
}

// ---- messages

void TsStatusBar::SkinChanged(int Command)
{
    // The window is made anew to get back its own look.
    if (Command == EK_REMOVESKIN && HandleAllocated() && !Destroying(this))
        Perform(CM_RECREATEWND);
}

bool TsStatusBar::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
        if (const int border = ClientOffset().X; border > 0 && (Visible() || Designing(this)))
            PaintFrame(nullptr, border);
        Message.Result = 0;
        return true;
    case WM_PRINT: {
        // The border strips, then the face at the client area's place in
        // the window, cut to the client area.
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        Message.Result = 0;
        if (!dc || (!Visible() && !Designing(this)))
            return true;
        const TPoint o = ClientOffset();
        if (o.X > 0)
            PaintFrame(dc, o.X);
        const int saved = SaveDC(dc);
        // The origin moves before the clip is set, because IntersectClipRect takes logical
        // coordinates: (0, 0) then means the client corner. RestoreDC undoes both for the caller's
        // DC.
        OffsetViewportOrgEx(dc, o.X, o.Y, nullptr);
        IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
        OurPaintHandler(dc);
        RestoreDC(dc, saved);
        return true;
    }
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsStatusBar::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case SB_SETTEXTA:
    case SB_SIMPLE:
    case SB_SETPARTS:
        // A change the window heard of: the face is stale.
        SkinData()->BGChanged = true;
        break;
    case WM_SIZE:
        // The last panel's width and the grip's place depend on the size, so the face has to be
        // built again; the border is repainted at once.
        SkinData()->BGChanged = true;
        if (Visible() && ClientOffset().X > 0)
            Perform(WM_NCPAINT, 0, 0);
        break;
    default:
        Inherited::SkinnedFollowUp(Message);
        break;
    }
}

namespace {
const auto registeredStatusBar = RegisterSkinnedClass<TsStatusBar, TStatusBar>("TsStatusBar");
} // namespace
