// The frame of a skinned dialog: its metrics, the cached frame image, its
// copy to the window and the window region.
#include "ekSBUtils_Dialog.h"

#include <algorithm>
#include "ekSBUtils_Scopes.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// Measures and paints the skinned frame of a dialog. PaintAll composes the whole window picture
// off-screen in the cache bitmap while SkinData->BGChanged is set, and PaintCaption then copies
// only the parts around the client area to the window. Cache, button rectangles and window DC
// share one origin, the window's top left corner, so RepaintButton can redraw a single button
// without a full repaint. The region code cuts the corner rectangles gathered in ArOR out of the
// window. It depends on DlgSize, so ReadRect has to run before FillArOR and GetRgnFromArOR, as
// SetShape does.
bool ekDlgRgnUpdating = false;

// ---------------------------------------------------------------------------
// Metrics
// ---------------------------------------------------------------------------

bool TekDialogWnd::Maximized() const { return CtrlHandle && IsZoomed(CtrlHandle); }
bool TekDialogWnd::Minimized() const { return CtrlHandle && IsIconic(CtrlHandle); }

// A frameless popup counts as zero wide; fkModal and fkDialog both fall to the default and use the
// fixed dialog frame metric.
int TekDialogWnd::SysBorderWidth() const
{
    switch (Kind) {
    case fkNone: return 0;
    case fkSizing: return GetSystemMetrics(SM_CXFRAME);
    default: return GetSystemMetrics(SM_CXDLGFRAME);
    }
}

int TekDialogWnd::SysBorderHeight() const
{
    switch (Kind) {
    case fkNone: return 0;
    case fkSizing: return GetSystemMetrics(SM_CYFRAME);
    default: return GetSystemMetrics(SM_CYDLGFRAME);
    }
}

int TekDialogWnd::CaptionHeight() const
{
    if (Kind == fkNone || !CtrlHandle)
        return 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
    // keeps a window that has only a border from counting as captioned.
    if ((GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics(SM_CYCAPTION);
}

namespace {
// Where the client area lies in the window.
POINT ClientOrigin(HWND Wnd)
{
    RECT wr{};
    GetWindowRect(Wnd, &wr);
    POINT o{0, 0};
    ClientToScreen(Wnd, &o);
    return POINT{o.x - wr.left, o.y - wr.top};
}
} // namespace

// Gives the distance from the window's top edge to its client area, so a menu bar is included,
// unlike in CaptionHeight. A minimized window gets the border height added. The result is never
// negative, but it can be 0, which is why PaintAll raises it to 1 before sizing a bitmap with it.
int TekDialogWnd::HeaderHeight() const
{
    if (!CtrlHandle)
        return 0;
    // The client area's place measures the header, whatever the platform
    // puts above it (a menu, a scroll bar does not count: it lies below).
    int h = ClientOrigin(CtrlHandle).y;
    if (CaptionHeight() == 0)
        h = std::max(0, h);
    if (Minimized())
        h += SysBorderHeight();
    return std::max(0, h);
}

int TekDialogWnd::OffsetX() const { return CtrlHandle ? int(ClientOrigin(CtrlHandle).x) : 0; }
int TekDialogWnd::OffsetY() const { return CtrlHandle ? int(ClientOrigin(CtrlHandle).y) : 0; }

int TekDialogWnd::SysButtonWidth(const TsCaptionButton &Btn) const
{
    TsSkinManager *m = SkinData->GetSkinManager();
    // Without a usable mask the button still takes 21 pixels, so the layout and the caption's
    // right limit keep working.
    if (!m || !m->IsValidImgIndex(Btn.ImageIndex))
        return 21;
    return MaskGlyphWidth(m->Masks[std::size_t(Btn.ImageIndex)]);
}

int TekDialogWnd::ButtonHeight(int Mask) const
{
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!m || !m->IsValidImgIndex(Mask))
        return 21;
    return MaskGlyphHeight(m->Masks[std::size_t(Mask)]);
}

// Sums the widths of the visible buttons. Without a close button there are no others either, so
// the answer is 0. PaintBorderIcons lays the buttons out from the same widths, and the two must
// agree, or the saved background and the caption text would miss the buttons.
int TekDialogWnd::TitleBtnsWidth() const
{
    if (!VisibleClose())
        return 0;
    int w = SysButtonWidth(ButtonClose);
    if (VisibleMax())
        w += SysButtonWidth(ButtonMax);
    if (VisibleMin())
        w += SysButtonWidth(ButtonMin);
    if (VisibleHelp())
        w += SysButtonWidth(ButtonHelp);
    return w;
}

int TekDialogWnd::BarWidth(int Mask) const
{
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!m || !m->IsValidImgIndex(Mask))
        return TitleBtnsWidth();
    const TsMaskData &md = m->Masks[std::size_t(Mask)];
    // One end piece of the title bar mask: a ninth of its own bitmap, or a third of one image in
    // the shared one. With R 90 wide and 3 images that is 90 / 9 = 10, so three buttons of 21 give
    // a bar of 20 + 63 = 83.
    const int third = md.Bmp ? md.Bmp->Width() / 9 : md.R.Width() / (3 * std::max(1, md.ImageCount));
    return 2 * third + TitleBtnsWidth();
}

// Top left point of the size grip, set inside the lower right border. For a 400 x 300 cache, 4
// pixel borders and a 48 x 32 grip bitmap, the glyph is 16 x 16 and the point is (380, 280).
// Without a cache or a valid mask it is (0, 0).
TPoint TekDialogWnd::RBGripPoint(int Mask) const
{
    TsSkinManager *m = SkinData->GetSkinManager();
    TBitmap *cache = Cache();
    if (!m || !cache || !m->IsValidImgIndex(Mask))
        return TPoint(0, 0);
    const TsMaskData &md = m->Masks[std::size_t(Mask)];
    if (md.Bmp)
        return TPoint(cache->Width() - md.Bmp->Width() / 3 - SysBorderWidth(),
                      cache->Height() - md.Bmp->Height() / 2 - SysBorderHeight());
    return TPoint(cache->Width() - MaskGlyphWidth(md) - SysBorderWidth(),
                  cache->Height() - MaskGlyphHeight(md) - SysBorderHeight());
}

bool TekDialogWnd::VisibleRestore() const
{
    return Kind != fkModal && Kind != fkNone && VisibleClose();
}

bool TekDialogWnd::EnabledClose() const
{
    // CS_NOCLOSE belongs to the window class, so it rules out closing for every window of that
    // class, whatever the menu says.
    if (!VisibleClose() || !CtrlHandle || (GetClassLongPtrA(CtrlHandle, GCL_STYLE) & CS_NOCLOSE))
        return false;
    // As the system's own caption: a window whose system menu has its close
    // command greyed or removed (a message box without Cancel) can't be
    // closed from its caption.
    const HMENU menu = GetSystemMenu(CtrlHandle, FALSE);
    if (!menu)
        return true;
    const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState answers -1 for a command that is not in the menu. This has to be tested first,
    // since -1 has all bits set.
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// A modal frame or a popup without a frame can't be maximized here, even when it has the maximize
// box style.
bool TekDialogWnd::EnabledMax() const
{
    return VisibleMax() && !Maximized() && (Kind == fkDialog || Kind == fkSizing);
}

bool TekDialogWnd::EnabledMin() const { return VisibleMin() && !Minimized(); }
bool TekDialogWnd::EnabledRestore() const { return VisibleMax() && (Minimized() || Maximized()); }

// ---------------------------------------------------------------------------
// Painting the frame
// ---------------------------------------------------------------------------

void TekDialogWnd::ReadRect()
{
    // The rectangle starts as zero, so if the window can't be read the size becomes 0 x 0 and
    // PaintAll stops before it touches the cache.
    RECT r{};
    GetWindowRect(CtrlHandle, &r);
    DlgRect = TRect(r.left, r.top, r.right, r.bottom);
    DlgSize = TSize{r.right - r.left, r.bottom - r.top};
}

void TekDialogWnd::DrawAppIcon(TBitmap *Cache)
{
    if (!WndIcon)
        return;
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    // Centres the icon over caption and top border together: with a caption of 19, a border of 3
    // and an icon of 16, y is (19 + 3 - 16) / 2 = 3.
    const int x = SysBorderWidth(), y = (CaptionHeight() + SysBorderHeight() - cy) / 2;
    HDC dc = Cache->Canvas()->Handle();
    // The scaled copy belongs to this method and is destroyed after drawing; WndIcon itself is
    // left alone. If no copy can be made, the stock application icon is drawn, which is shared and
    // must not be destroyed.
    if (HICON copy = static_cast<HICON>(CopyImage(WndIcon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE))) {
        DrawIconEx(dc, x, y, copy, cx, cy, 0, nullptr, DI_NORMAL);
        DestroyIcon(copy);
    } else {
        DrawIconEx(dc, x, y, LoadIconA(nullptr, IDI_APPLICATION), cx, cy, 0, nullptr, DI_NORMAL);
    }
}

void TekDialogWnd::MakeTitleBG()
{
    TBitmap *cache = Cache();
    const int height = CaptionHeight() + SysBorderHeight();
    if (!cache || cache->Empty() || height <= 0)
        return;
    TitleBG.reset(CreateBmp24(cache->Width(), height));
    BitBlt(TitleBG->Canvas()->Handle(), 0, 0, cache->Width(), height, cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TekDialogWnd::PaintAll()
{
    // The cache stays valid until someone sets BGChanged, so repeated calls cost nothing. A change
    // of size, activity or caption shows only after that flag is set.
    if (!SkinData->BGChanged)
        return;
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!m)
        return;
    ReadRect();
    const int W = DlgSize.cx, H = DlgSize.cy, SB = SysBorderHeight(), CH = CaptionHeight();
    if (W <= 0 || H <= 0)
        return;
    // The new picture may have another size, so the window region is due again; SetShape clears
    // this.
    RgnChanged = true;
    if (!SkinData->FCacheBmp)
        SkinData->FCacheBmp = std::make_unique<TBitmap>();
    TBitmap *cache = Cache();
    cache->SetPixelFormat(pf24bit);
    cache->SetSize(W, H);
    if (m->IsValidSkinIndex(SkinData->SkinIndex)) {
        PaintItem(SkinData->SkinIndex, SkinData->SkinSection(), EmptyCI, true, Active ? 1 : 0, TRect(0, 0, W, H),
                  TPoint(0, 0), cache, m);
        if (Kind == fkSizing) {
            const int grip = m->GetMaskIndex("GLOBALINFO", "GRIPIMAGE");
            if (m->IsValidImgIndex(grip))
                DrawSkinGlyph(cache, RBGripPoint(grip), 0, 1, m->Masks[std::size_t(grip)]);
        }
        const TsGeneralData *section = SkinData->Section();
        // Taken before the title, icon and buttons are painted, so the strip holds the bare frame
        // image. It is made only when missing or when the window's width has changed.
        if (section && section->ReservedBoolean && CH > 0 && (!TitleBG || TitleBG->Width() != W))
            MakeTitleBG();
        if (CH > 0) {
            TCacheInfo ci = MakeCacheInfo(cache, 0, 0);
            ci.Ready = true;
            const int title = m->GetSkinIndex("FORMTITLE");
            // A minimized window is nothing but its title, so the title section covers it whole.
            const TRect band = Minimized() ? TRect(0, 0, W, H) : TRect(0, 0, W, CH + SB);
            if (m->IsValidSkinIndex(title))
                PaintItem(title, "FORMTITLE", ci, true, Active ? 1 : 0, band, TPoint(0, 0), cache, m);
            DrawAppIcon(cache);
            // The stored style is asked, not the window's present one, because InitParams takes
            // WS_SYSMENU away from the window.
            if (WndStyle & WS_SYSMENU) {
                const int bar = m->GetMaskIndex(SkinData->SkinIndex, SkinData->SkinSection(), "TITLEBAR");
                if (m->IsValidImgIndex(bar))
                    DrawSkinRect(cache, TRect(W - BarWidth(bar), 0, W, CH + SB), true, EmptyCI,
                                 m->Masks[std::size_t(bar)], Active ? 1 : 0, true);
            }
            // Saves the title's right end while it has no buttons on it yet. RepaintButton
            // restores a button's background from here, so this copy must come before
            // PaintBorderIcons, or old glyphs would show through the new ones.
            const int bw = TitleBtnsWidth() + SysBorderWidth(), bh = std::max(1, HeaderHeight());
            TitleBtnsBG->SetPixelFormat(pf24bit);
            TitleBtnsBG->SetSize(std::max(1, bw), bh);
            BitBlt(TitleBtnsBG->Canvas()->Handle(), 0, 0, bw, bh, cache->Canvas()->Handle(), W - bw, 0, SRCCOPY);
            PaintBorderIcons();
            TCanvas *canvas = cache->Canvas();
            if (CaptionFont)
                canvas->Font()->Assign(CaptionFont.get());
            const int icon = WndIcon ? GetSystemMetrics(SM_CXSMICON) : 0;
            // The caption runs from the icon to the buttons. With an icon of 16, a border of 3, a
            // width of 400 and buttons of 63, it spans 16 + 3 + 4 = 23 to 400 - 63 - 6 = 331. In a
            // very narrow window the span turns empty and no text is drawn.
            TRect t(icon + SysBorderWidth() + 4, SB, W - TitleBtnsWidth() - 6, CH + SB);
            if (t.Right > t.Left && !Caption.empty()) {
                const String text = CutText(canvas, Caption, t.Width());
                WriteTextEx(canvas, text.c_str(), true, t, DT_SINGLELINE | DT_VCENTER, title, Active, m);
            }
        }
    }
    SkinData->BGChanged = false;
    SkinData->FUpdating = false;
}

// Places one button with its right edge at X, draws it into the cache and moves X to its left edge
// for the next one. The rectangle is set even when the mask is invalid and nothing is drawn.
void TekDialogWnd::DrawButton(TsCaptionButton &Btn, int Mask, bool Enabled, int &X)
{
    TsSkinManager *m = SkinData->GetSkinManager();
    const int h = ButtonHeight(ButtonClose.ImageIndex);
    Btn.Rect.Right = X;
    Btn.Rect.Left = X - SysButtonWidth(Btn);
    // All buttons take the close button's height, so they line up. With a caption of 19, a border
    // of 3 and a height of 14, Top is (19 - 14 + 3) / 2 + 2 = 6; glyphs under 16 pixels are pushed
    // 2 down.
    Btn.Rect.Top = (CaptionHeight() - h + SysBorderHeight()) / 2 + (h < 16 ? 2 : 0);
    Btn.Rect.Bottom = Btn.Rect.Top + h;
    if (m && m->IsValidImgIndex(Mask))
        DrawSkinGlyph(Cache(), TPoint(Btn.Rect.Left, Btn.Rect.Top), Btn.State, (Active && Enabled) ? 1 : 2,
                      m->Masks[std::size_t(Mask)]);
    X = Btn.Rect.Left;
}

// Picks the glyph for a button by the window's present state and reports whether the button can be
// used. A maximized window shows the restore glyph in the maximize place, a minimized one in the
// minimize place. Other parts give -1, which callers reject as an invalid index. The skin manager
// must exist, and both callers test for it first.
int TekDialogWnd::ButtonMaskFor(int HT, bool &Enabled)
{
    TsSkinManager *m = SkinData->GetSkinManager();
    // The skin's global section comes first; the dialog's own section is asked only when the
    // global one has no such mask.
    auto global = [&](const char *Name) {
        const int i = m->GetMaskIndex("GLOBALINFO", Name);
        return i >= 0 ? i : m->GetMaskIndex(SkinData->SkinSection(), Name);
    };
    Enabled = true;
    switch (HT) {
    case HTCLOSE: Enabled = EnabledClose(); return ButtonClose.ImageIndex;
    case HTHELP: return ButtonHelp.ImageIndex;
    case HTMAXBUTTON:
        if (Maximized()) {
            Enabled = EnabledRestore();
            return global("BICONNORM");
        }
        if (Minimized()) {
            Enabled = EnabledMax();
            return global("BICONMAX");
        }
        Enabled = EnabledMax();
        return ButtonMax.ImageIndex;
    case HTMINBUTTON:
        if (Minimized()) {
            Enabled = EnabledRestore();
            return global("BICONNORM");
        }
        Enabled = EnabledMin();
        return ButtonMin.ImageIndex;
    default: return -1;
    }
}

// Lays the buttons out from right to left: close, maximize, minimize, help. At a width of 400 with
// a border of 3 and buttons of 21, close takes 376 to 397 and maximize 355 to 376.
void TekDialogWnd::PaintBorderIcons()
{
    if (!(WndStyle & WS_SYSMENU) || !SkinData->GetSkinManager())
        return;
    int x = DlgSize.cx - SysBorderWidth();
    bool enabled = true;
    TsSkinManager *m = SkinData->GetSkinManager();
    if (m->IsValidImgIndex(ButtonClose.ImageIndex)) {
        const int mask = ButtonMaskFor(HTCLOSE, enabled);
        DrawButton(ButtonClose, mask, enabled, x);
    }
    if (VisibleMax()) {
        const int mask = ButtonMaskFor(HTMAXBUTTON, enabled);
        DrawButton(ButtonMax, mask, enabled, x);
    }
    if (VisibleMin()) {
        const int mask = ButtonMaskFor(HTMINBUTTON, enabled);
        DrawButton(ButtonMin, mask, enabled, x);
    }
    if (VisibleHelp() && m->IsValidImgIndex(ButtonHelp.ImageIndex))
        DrawButton(ButtonHelp, ButtonHelp.ImageIndex, true, x);
}

TsCaptionButton *TekDialogWnd::ButtonOf(int HT)
{
    switch (HT) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    default: return nullptr;
    }
}

void TekDialogWnd::RepaintButton(int HT)
{
    TsCaptionButton *btn = ButtonOf(HT);
    TBitmap *cache = Cache();
    TsSkinManager *m = SkinData->GetSkinManager();
    // A button whose left edge reaches into the icon's place is not redrawn, so it can't paint
    // over the icon.
    if (!btn || !cache || !m || cache->Empty() || btn->Rect.Left <= GetSystemMetrics(SM_CXSMICON) + BorderWidth())
        return;
    // The button's place back from the picture behind the buttons, which
    // was taken from the cache's right end.
    const int x0 = cache->Width() - TitleBtnsBG->Width();
    BitBlt(cache->Canvas()->Handle(), btn->Rect.Left, btn->Rect.Top, btn->Rect.Width(), btn->Rect.Height(),
           TitleBtnsBG->Canvas()->Handle(), btn->Rect.Left - x0, btn->Rect.Top, SRCCOPY);
    bool enabled = true;
    const int mask = ButtonMaskFor(HT, enabled);
    // A disabled button is always drawn dimmed (2). In an inactive dialog an enabled one is dimmed
    // only while its State is 0, so it still lights up under the mouse.
    if (m->IsValidImgIndex(mask))
        DrawSkinGlyph(cache, TPoint(btn->Rect.Left, btn->Rect.Top), btn->State,
                      ((!Active || !enabled) && (btn->State == 0 || !enabled)) ? 2 : 1, m->Masks[std::size_t(mask)]);
    ekScopes::TWholeWindowDC dc(CtrlHandle);
    if (dc.DC())
        BitBlt(dc.DC(), btn->Rect.Left, btn->Rect.Top, btn->Rect.Width(), btn->Rect.Height(),
               cache->Canvas()->Handle(), btn->Rect.Left, btn->Rect.Top, SRCCOPY);
}

// Moves the hot state from the old part to the new one. A call for the part that is already
// current changes nothing, so a pressed button keeps its State 2 and ekDlgBtnPressed stays set;
// moving to another part ends the press.
void TekDialogWnd::SetHotHT(int HT, bool Repaint)
{
    if (HT == CurHT)
        return;
    if (TsCaptionButton *old = ButtonOf(CurHT)) {
        old->State = 0;
        if (Repaint)
            RepaintButton(CurHT);
    }
    CurHT = HT;
    ekDlgBtnPressed = false;
    if (TsCaptionButton *btn = ButtonOf(HT)) {
        btn->State = 1;
        if (Repaint)
            RepaintButton(HT);
    }
}

void TekDialogWnd::SetPressedHT(int HT)
{
    if (HT != CurHT)
        if (TsCaptionButton *old = ButtonOf(CurHT)) {
            old->State = 0;
            RepaintButton(CurHT);
        }
    CurHT = HT;
    if (TsCaptionButton *btn = ButtonOf(HT)) {
        // The maximize button also serves as restore, so it can be pressed in a maximized window
        // although EnabledMax is false there.
        const bool canPress = HT == HTCLOSE    ? EnabledClose()
                              : HT == HTMAXBUTTON ? EnabledMax() || (Maximized() && EnabledRestore())
                                                  : true;
        if (canPress)
            btn->State = 2;
    }
    // Set even when the button is disabled and keeps its State, so the flag alone doesn't prove
    // that a command may follow.
    ekDlgBtnPressed = true;
    RepaintButton(HT);
}

void TekDialogWnd::PaintCaption(HDC DC)
{
    PaintAll();
    TBitmap *cache = Cache();
    if (!cache || cache->Empty())
        return;
    HDC src = cache->Canvas()->Handle();
    const int W = DlgSize.cx, H = DlgSize.cy;
    if (Kind == fkNone) {
        // Only a thin skinned frame around a sizing popup; a popup without a
        // sizing frame has no frame at all: its client area covers it whole.
        if (!(GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & WS_THICKFRAME))
            return;
        // Four strips 3 pixels thick. For a 200 x 100 window the sides start at y 3 and are 97
        // high, and the bottom one starts at (3, 97).
        BitBlt(DC, 0, 0, W, 3, src, 0, 0, SRCCOPY);
        BitBlt(DC, 0, 3, 3, H - 3, src, 0, 3, SRCCOPY);
        BitBlt(DC, 3, H - 3, W - 3, 3, src, 3, H - 3, SRCCOPY);
        BitBlt(DC, W - 3, 3, 3, H - 3, src, W - 3, 3, SRCCOPY);
        return;
    }
    if (Minimized()) {
        BitBlt(DC, 0, 0, W, H, src, 0, 0, SRCCOPY);
        return;
    }
    RECT cr{};
    GetClientRect(CtrlHandle, &cr);
    // The client area's place and size split the window into top, left, right and bottom strips.
    // Copying only these leaves the client's own picture untouched.
    const int cl = OffsetX(), ct = OffsetY(), cw = cr.right, ch = cr.bottom;
    BitBlt(DC, 0, 0, W, ct, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, ct, cl, ch, src, 0, ct, SRCCOPY);
    BitBlt(DC, cl + cw, ct, W - cl - cw, ch, src, cl + cw, ct, SRCCOPY);
    BitBlt(DC, 0, ct + ch, W, H - ct - ch, src, 0, ct + ch, SRCCOPY);
}

// ---------------------------------------------------------------------------
// The region
// ---------------------------------------------------------------------------

void TekDialogWnd::FillArOR()
{
    // Starts afresh, since rectangles for an earlier size would cut in the wrong places. Without a
    // manager or masks the list stays empty and the region becomes the full rectangle.
    ArOR.clear();
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!m)
        return;
    const int W = DlgSize.cx, H = DlgSize.cy;
    if (m->IsValidImgIndex(SkinData->BorderIndex)) {
        const TsMaskData &mask = m->Masks[std::size_t(SkinData->BorderIndex)];
        AddRgn(ArOR, W, mask, 0, false);
        // The same border mask supplies the lower corners, its bottom part being shifted down by
        // the window height less WB.
        AddRgn(ArOR, W, mask, H - mask.WB, true);
    }
    const int title = m->GetSkinIndex("FORMTITLE");
    if (m->IsValidSkinIndex(title)) {
        const int tm = m->GetMaskIndex(title, "FORMTITLE", "BORDERSMASK");
        if (m->IsValidImgIndex(tm))
            AddRgn(ArOR, W, m->Masks[std::size_t(tm)], 0, false);
    }
}

// Starts from the full window rectangle, moved by (X, Y), and subtracts each entry of ArOR. The
// returned region belongs to the caller, who must delete it or hand it to the system.
HRGN TekDialogWnd::GetRgnFromArOR(int X, int Y) const
{
    HRGN rgn = CreateRectRgn(X, Y, X + DlgSize.cx, Y + DlgSize.cy);
    for (const TRect &r : ArOR) {
        HRGN cut = CreateRectRgn(r.Left + X, r.Top + Y, r.Right + X, r.Bottom + Y);
        CombineRgn(rgn, rgn, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return rgn;
}

bool TekDialogWnd::ShapeChanged() const
{
    // A popup without a caption or sizing border has no skinned frame, so it never asks for a
    // shape.
    const bool thick = (GetWindowLongPtrA(CtrlHandle, GWL_STYLE) & WS_THICKFRAME) != 0;
    return !ekDlgRgnUpdating && RgnChanged && !(Kind == fkNone && !thick);
}

void TekDialogWnd::SetShape(bool Repaint)
{
    // The order matters: FillArOR places the lower corners by the height just read, and UpdateRgn
    // builds the region from both.
    ReadRect();
    FillArOR();
    UpdateRgn(Repaint);
    // The region's own change of the window's place needs no new one.
    RgnChanged = false;
}

void TekDialogWnd::UpdateRgn(bool Repaint)
{
    if (Kind == fkNone)
        return;
    // A window that answers this probe with the agreed value gets no region from here.
    if (SendMessageA(CtrlHandle, SM_RGNPROBE, SM_RGNPROBE_ANSWER, 0) == LRESULT(SM_RGNPROBE_ANSWER))
        return;
    // Raised before SetWindowRgn, which can send messages back into this window, and still set on
    // return. While it is set, ShapeChanged answers false, so the region isn't set again from
    // within its own change.
    ekDlgRgnUpdating = true;
    HRGN rgn = GetRgnFromArOR(0, 0);
    // On success the system owns the region, and it must not be used or deleted here; only after a
    // failure is it still ours to delete.
    if (!SetWindowRgn(CtrlHandle, rgn, Repaint))
        DeleteObject(rgn);
}

