// The skinned frame painted: the window-sized cached image it is painted
// into, and the copies from that image to the window.
#include "sSkinProvider.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include "Graphics.h"
#include "Menus.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {
// A canvas lent another DC for a scope (the form's canvas during OnPaint);
// its own DC comes back also when the painting raises.
class LentCanvas {
public:
    LentCanvas(TCanvas *Canvas, HDC DC) : canvas_(Canvas), saved_(Canvas->HandleAllocated() ? Canvas->Handle() : nullptr)
    {
        canvas_->SetHandle(DC);
    }
    ~LentCanvas() { canvas_->SetHandle(saved_); }
    LentCanvas(const LentCanvas &) = delete;
    LentCanvas &operator=(const LentCanvas &) = delete;

private:
    TCanvas *canvas_;
    HDC saved_;
};

// A digest of the pixels of the rectangle R (its part within the image) of
// the form's cached image, the face the form's client area shows, read where
// they lie: an activation compares the face of one state with the other's
// without a copy of either (a maximised form's is some 6 MB). Two faces of
// one digest are taken for the same; a changed face keeps its digest by
// chance about once in 2^64. Nothing without a face.
std::optional<std::uint64_t> FaceDigest(TBitmap *Cache, const TRect &R)
{
    if (!Cache || Cache->Empty() || Cache->PixelFormat() != pf24bit)
        return std::nullopt;
    const int left = std::max<int>(0, R.Left), right = std::min<int>(Cache->Width(), R.Right);
    const int top = std::max<int>(0, R.Top), bottom = std::min<int>(Cache->Height(), R.Bottom);
    if (right <= left || bottom <= top)
        return std::nullopt;
    GdiFlush();
    // Four lanes of 64-bit words, each word mixed in by a multiplication by
    // an odd number and a shift, which keep two different lanes different:
    // the four multiplications run side by side.
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
    const auto mix = [](std::uint64_t H, std::uint64_t W) {
        H = (H ^ W) * K;
        return H ^ (H >> 29);
    };
    std::uint64_t lane[4] = {K, K + 1, K + 2, K + 3};
    const std::size_t bytes = std::size_t(right - left) * 3;
    for (int y = top; y < bottom; ++y) {
        const auto *row = static_cast<const std::uint8_t *>(Cache->ScanLine(y)) + std::size_t(left) * 3;
        std::size_t i = 0;
        for (; i + 32 <= bytes; i += 32)
            for (int l = 0; l < 4; ++l) {
                std::uint64_t w;
                std::memcpy(&w, row + i + 8 * std::size_t(l), 8);
                lane[l] = mix(lane[l], w);
            }
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, row + i, 8);
            lane[0] = mix(lane[0], w);
        }
        // The row's last bytes, and its end: rows of other widths differ.
        std::uint64_t tail = bytes;
        for (; i < bytes; ++i)
            tail = (tail << 8) | row[i];
        lane[1] = mix(lane[1], tail);
    }
    return mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
}

} // namespace

// ---------------------------------------------------------------------------
// The cached image
// ---------------------------------------------------------------------------

void TsSkinProvider::MakeTitleBG()
{
    TBitmap *cache = skinData_->FCacheBmp.get();
    const int w = CaptionWidth(), h = CaptionHeight() + SysBorderHeight();
    TitleBG = std::make_unique<TBitmap>(w, h, pf24bit);
    BitBlt(TitleBG->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSkinProvider::DrawAppIcon()
{
    if (!IconVisible())
        return;
    TBitmap *cache = skinData_->FCacheBmp.get();
    const TRect r = IconRect();
    const TSize s = IconSize();
    HDC dc = cache->Canvas()->Handle();
    if (TBitmap *g = titleIcon_->Glyph(); g && !g->Empty()) {
        int w = titleIcon_->Width(), h = titleIcon_->Height();
        // As large as the header allows, but never larger than the icon's
        // place: a header that holds a menu line too would draw the glyph
        // over the caption text and the menu.
        if (w == 0)
            w = h = std::min<int>(IconSizeFor(HeaderHeight() - 2), s.cx);
        if (w <= 0 || h <= 0)
            return;
        TSavedDC saved(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        TransparentBlt(dc, r.Left, r.Top, w, h, g->Canvas()->Handle(), 0, 0, g->Width(), g->Height(), 0xFF00FF);
        return;
    }
    HICON icon = nullptr;
    if (Form->Icon() && !Form->Icon()->Empty())
        icon = Form->Icon()->Handle();
    else if (Application && Application->Icon() && !Application->Icon()->Empty())
        icon = Application->Icon()->Handle();
    if (icon) {
        DrawIconEx(dc, r.Left, r.Top, icon, s.cx, s.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    const int w = titleIcon_->Width() ? titleIcon_->Width() : CaptionHeight() - r.Top;
    const int h = titleIcon_->Height() ? titleIcon_->Height() : CaptionHeight() - r.Top;
    if (h > 16 && AppIconLarge())
        DrawIconEx(dc, r.Left, r.Top, AppIconLarge()->Handle(), w, h, 0, nullptr, DI_NORMAL);
    else if (AppIcon())
        DrawIconEx(dc, r.Left, r.Top, AppIcon()->Handle(), w, h, 0, nullptr, DI_NORMAL);
    else
        DrawIconEx(dc, r.Left, r.Top, LoadIconA(nullptr, IDI_APPLICATION), s.cx, s.cy, 0, nullptr, DI_NORMAL);
}

void TsSkinProvider::PaintTitleBand(const TCacheInfo &CI, const TRect &Band)
{
    TsSkinManager *m = Manager();
    TBitmap *cache = skinData_->FCacheBmp.get();
    const String title = TitleSkinSection();
    const int titleIndex = m->GetSkinIndex(title);
    if (m->IsValidSkinIndex(titleIndex))
        PaintItem(titleIndex, title, CI, true, FormActive ? 1 : 0, Band, TPoint{Band.Left, Band.Top}, cache, m);
    DrawAppIcon();
    if (SysButtonsCount() > 0) {
        const int bar = m->GetMaskIndex(skinData_->SkinIndex, skinData_->SkinSection(), "TITLEBAR");
        if (const TsMaskData *mask = MaskOf(this, bar))
            DrawSkinRect(cache, TRect(Band.Right - BarWidth(bar), 0, Band.Right, Band.Bottom), true, EmptyCI, *mask,
                         FormActive ? 1 : 0, true);
    }
}

void TsSkinProvider::PaintTitleText(const TRect &R)
{
    TsSkinManager *m = Manager();
    TBitmap *cache = skinData_->FCacheBmp.get();
    TCanvas *canvas = cache->Canvas();
    canvas->Font()->Assign(Form->Font());
    TFontStyles style = canvas->Font()->Style();
    canvas->Font()->SetStyle(style.Include(fsBold));
    if (const int h = GetCaptionFontSize(); h != 0)
        canvas->Font()->SetHeight(h);
    const int iconW = IconVisible() ? IconSize().cx : 0;
    // A maximized window shows its title band from below its top border.
    TRect t(iconW + SysBorderWidth() + 4, SysBorderHeight(), R.Right - TitleBtnsWidth() - 6,
            CaptionHeight() + TitleBandTop());
    if (t.Right <= t.Left || t.Bottom <= t.Top)
        return;
    const String text = Form->Caption();
    if (text.empty())
        return;
    SIZE size{};
    GetTextExtentPoint32A(canvas->Handle(), text.c_str(), int(text.size()), &size);
    const int mid = (t.Top + t.Bottom) / 2;
    if (size.cy < t.Height()) {
        t.Top = mid - size.cy / 2;
        t.Bottom = t.Top + size.cy;
    }
    const unsigned flags = GetStringFlags(Form, captionAlignment_) | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    WriteTextEx(canvas, text.c_str(), Form->Enabled(), t, flags, m->GetSkinIndex(TitleSkinSection()), FormActive, m);
}

void TsSkinProvider::PrepareCaption(const TCacheInfo &CI, const TRect &R)
{
    PaintTitleBand(CI, R);
    TBitmap *cache = skinData_->FCacheBmp.get();
    const int bw = TitleBtnsWidth() + SysBorderWidth();
    const int bh = std::max(0, HeaderHeight());
    TitleBtnsBG->SetPixelFormat(pf24bit);
    TitleBtnsBG->SetSize(bw, bh);
    BitBlt(TitleBtnsBG->Canvas()->Handle(), 0, 0, bw, bh, cache->Canvas()->Handle(), R.Right - bw, 0, SRCCOPY);
    PaintBorderIcons();
    PaintTitleText(R);
}

void TsSkinProvider::PaintMenuLine(const TCacheInfo &CI)
{
    TsSkinManager *m = Manager();
    TBitmap *cache = skinData_->FCacheBmp.get();
    String section = menuLineSkin_;
    if (section.empty() || !m->IsValidSkinIndex(m->GetSkinIndex(section)))
        section = "MENULINE";
    const int index = m->GetSkinIndex(section);
    const int top = CaptionHeight() + SysBorderHeight();
    const int height = GetLinesCount() * MenuHeight();
    // The system may start the bar's items below the bar's top (Wine: one
    // row lower): the line is painted over the whole bar, and its image,
    // which the items are drawn over, starts where the items do.
    HWND wnd = FormWnd(this);
    HMENU menu = wnd ? GetMenu(wnd) : nullptr;
    RECT wr{};
    if (wnd)
        GetWindowRect(wnd, &wr);
    int first = INT_MAX, bottom = top + height;
    for (int pos = 0, count = menu ? GetMenuItemCount(menu) : 0; pos < count; ++pos) {
        RECT r{};
        if (!GetMenuItemRect(wnd, menu, UINT(pos), &r) || r.bottom <= r.top)
            continue;
        first = std::min<int>(first, r.top - wr.top);
        bottom = std::max<int>(bottom, r.bottom - wr.top);
    }
    MenuLineTop = first == INT_MAX ? top : std::max(top, first);
    bottom = std::min(std::max(bottom, MenuLineTop + height), cache->Height());
    const TRect line(0, top, cache->Width(), bottom);
    if (m->IsValidSkinIndex(index))
        PaintItem(index, section, CI, true, FormActive ? 1 : 0, line, TPoint{0, top}, cache, m);
    MenuLineBmp->SetSize(CaptionWidth(), height);
    BitBlt(MenuLineBmp->Canvas()->Handle(), 0, 0, CaptionWidth(), height, cache->Canvas()->Handle(), 0, MenuLineTop,
           SRCCOPY);
    // The items of the bar, each where the system placed it: the menu
    // painter draws its own items over the line just painted; an item it
    // does not draw gets its caption in the line's colours.
    if (!menu)
        return;
    TCanvas *canvas = cache->Canvas();
    // A maximized MDI child puts its icon in front of the bar's items.
    if (Form->FormStyle() == fsMDIForm)
        if (TCustomForm *child = Form->ActiveMDIChild(); child && child->WindowState() == wsMaximized) {
            HICON icon = nullptr;
            if (child->Icon() && !child->Icon()->Empty())
                icon = child->Icon()->Handle();
            else if (AppIcon())
                icon = AppIcon()->Handle();
            else
                icon = LoadIconA(nullptr, IDI_APPLICATION);
            const int size = MenuHeight() - 2;
            DrawIconEx(canvas->Handle(), SysBorderWidth() + 1, top + 1, icon, size, size, 0, nullptr, DI_NORMAL);
        }
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_DATA | MIIM_FTYPE;
        if (!GetMenuItemInfoA(menu, UINT(pos), TRUE, &mii))
            continue;
        TMenuItem *item = TMenuItem::FromItemData(mii.dwItemData);
        RECT r{};
        if (!item || !item->Visible() || !GetMenuItemRect(wnd, menu, UINT(pos), &r))
            continue;
        TRect ir(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top);
        if ((mii.fType & MFT_OWNERDRAW) && item->OnAdvancedDrawItem && item->OnMeasureItem) {
            // A default item bold, as the system's drawing of it shows it.
            TOwnerDrawState state;
            if (item->Default())
                state.Include(odDefault);
            item->OnAdvancedDrawItem(item, canvas, ir, state);
            continue;
        }
        NONCLIENTMETRICSA ncm{};
        ncm.cbSize = sizeof(ncm);
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            canvas->Font()->SetHandle(CreateFontIndirectA(&ncm.lfMenuFont));
        WriteTextEx(canvas, item->Caption().c_str(), item->Enabled() && Form->Enabled(), ir,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE, index, false, m);
    }
}

void TsSkinProvider::PaintAll()
{
    if (!Form || FormCreating() || !skinData_->BGChanged)
        return;
    if (Form->FormStyle() == fsMDIForm && MenuChanged && Form->ActiveMDIChild() &&
        Form->ActiveMDIChild()->WindowState() == wsMaximized && !Form->ActiveMDIChild()->Visible())
        return;
    TsSkinManager *m = Manager();
    if (!m)
        return;
    TBitmap *cache = skinData_->FCacheBmp.get();
    const TSize ws = WindowSize(this);
    TRect r(0, 0, CaptionWidth(), ws.cy);
    if (Minimized(this))
        r.Bottom = CaptionHeight() + SysBorderHeight() + 1;
    const TsGeneralData *section = skinData_->Section();
    const bool keepTitle = section && section->ReservedBoolean;
    if (!MenuChanged && keepTitle && TitleBG && TitleBG->Width() == CaptionWidth() && cache->Height() == ws.cy &&
        CaptionHeight() != 0) {
        BitBlt(cache->Canvas()->Handle(), 0, 0, TitleBG->Width(), TitleBG->Height(), TitleBG->Canvas()->Handle(), 0,
               0, SRCCOPY);
        TCacheInfo ci = MakeCacheInfo(cache, 0, 0);
        ci.Ready = true;
        PrepareCaption(ci, TRect(0, 0, TitleBG->Width(), TitleBG->Height()));
    } else {
        RgnChanged = true;
        cache->SetPixelFormat(pf24bit);
        cache->SetSize(r.Width(), r.Height());
        if (m->IsValidSkinIndex(skinData_->SkinIndex)) {
            // The border image frames the section's own background; its centre
            // would only be covered by the client area's face again.
            if (CaptionHeight() != 0)
                PaintItem(skinData_.get(), EmptyCI, false, FormActive ? 1 : 0, r, TPoint{0, 0}, cache, false);
            else
                PaintItemBG(skinData_.get(), EmptyCI, FormActive ? 1 : 0, r, TPoint{0, 0}, cache);
            if (gripMode_ == gmRightBottom) {
                const int grip = m->GetMaskIndex("GLOBALINFO", "GRIPIMAGE");
                if (const TsMaskData *g = MaskOf(this, grip))
                    DrawSkinGlyph(cache, RBGripPoint(grip), 0, 1, *g);
            }
            if (keepTitle && (!TitleBG || TitleBG->Width() != CaptionWidth()))
                MakeTitleBG();
        }
        // The title and the menu line lie over the frame in the same image.
        TCacheInfo ci = MakeCacheInfo(cache, 0, 0);
        ci.Ready = true;
        if (CaptionHeight() != 0) {
            const TRect band = Minimized(this) ? r : TRect(0, 0, r.Right, CaptionHeight() + SysBorderHeight());
            PaintTitleBand(ci, band);
        }
        if (Form->Menu() && MenuPresent() && MenuHeight() > 0 && !Minimized(this))
            PaintMenuLine(ci);
        if (CaptionHeight() != 0) {
            const int bw = TitleBtnsWidth() + SysBorderWidth();
            const int bh = std::max(0, HeaderHeight());
            TitleBtnsBG->SetPixelFormat(pf24bit);
            TitleBtnsBG->SetSize(bw, bh);
            BitBlt(TitleBtnsBG->Canvas()->Handle(), 0, 0, bw, bh, cache->Canvas()->Handle(), CaptionWidth() - bw, 0,
                   SRCCOPY);
            PaintBorderIcons();
            PaintTitleText(r);
        }
        if (Form->FormStyle() == fsMDIForm && MDIForm) {
            const int area = m->GetSkinIndex("MDIAREA");
            const int lines = MenuPresent() ? GetLinesCount() * MenuHeight() : 0;
            const TRect a(GetAlignShift(Form, alLeft) + BorderWidth(),
                          2 * SysBorderHeight() + CaptionHeight() + lines + Form->BorderWidth() - 2,
                          ws.cx - BorderWidth() - GetAlignShift(Form, alRight),
                          ws.cy - BorderWidth() - GetAlignShift(Form, alBottom));
            if (m->IsValidSkinIndex(area) && a.Width() > 0 && a.Height() > 0) {
                TCacheInfo aci = MakeCacheInfo(cache, a.Left, a.Top);
                aci.Ready = true;
                PaintItem(area, "MDIAREA", aci, true, 0, a, TPoint{0, 0}, cache, m);
            }
        }
        MenuChanged = false;
        if (Form->OnPaint.Assigned()) {
            HDC dc = cache->Canvas()->Handle();
            TSavedDC saved(dc);
            POINT old{};
            SetWindowOrgEx(dc, -OffsetX(), -OffsetY(), &old);
            LentCanvas lent(Form->Canvas(), dc);
            Form->OnPaint(Form);
        }
    }
    FormPainted = true;
    skinData_->BGChanged = false;
    skinData_->FUpdating = false;
}

// ---------------------------------------------------------------------------
// Output to the window
// ---------------------------------------------------------------------------

void TsSkinProvider::PaintCaption(HDC DC)
{
    // A window of another size than its image (the system sizes the window
    // and paints its frame before the form hears of the new size) gets an
    // image of its size first.
    if (FormChanged())
        skinData_->BGChanged = true;
    if (skinData_->BGChanged) {
        const TsGeneralData *s = skinData_->Section();
        const bool quick = !MenuChanged && s && s->ReservedBoolean && TitleBG && TitleBG->Width() == CaptionWidth() &&
                           CaptionHeight() != 0 && HaveBorder(this);
        RepaintChildren = quick ? RepaintChildren : !FormPainted;
        PaintAll();
        skinData_->BGChanged = false;
        skinData_->FUpdating = false;
    }
    TBitmap *cache = skinData_->FCacheBmp.get();
    if (!cache || cache->Empty())
        return;
    HDC src = cache->Canvas()->Handle();
    const TSize ws = WindowSize(this);
    if (Minimized(this)) {
        BitBlt(DC, 0, 0, cache->Width(), cache->Height(), src, 0, 0, SRCCOPY);
        return;
    }
    // The frame is what lies around the client area: above, left, right and below it.
    const TSize cs = ClientSize(this);
    const int cl = OffsetX(), ct = OffsetY(), cr = cl + cs.cx, cb = ct + cs.cy;
    BitBlt(DC, 0, 0, ws.cx, ct, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, ct, cl, cs.cy, src, 0, ct, SRCCOPY);
    BitBlt(DC, cr, ct, ws.cx - cr, cs.cy, src, cr, ct, SRCCOPY);
    BitBlt(DC, 0, cb, ws.cx, ws.cy - cb, src, 0, cb, SRCCOPY);
    if (ekMagnForm)
        SendAMessage(ekMagnForm, EK_REFRESH, 0);
}

void TsSkinProvider::PaintBorderStrips(HDC DC)
{
    if (skinData_->BGChanged)
        PaintAll();
    TBitmap *cache = skinData_->FCacheBmp.get();
    if (!cache || cache->Empty())
        return;
    HDC src = cache->Canvas()->Handle();
    const TSize ws = WindowSize(this);
    const int w = Form->BorderWidth() + 3;
    BitBlt(DC, 0, 0, ws.cx, w, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, w, w, cache->Height(), src, 0, w, SRCCOPY);
    BitBlt(DC, w, ws.cy - w, ws.cx - w, w, src, w, ws.cy - w, SRCCOPY);
    BitBlt(DC, cache->Width() - w, w, w, cache->Height(), src, cache->Width() - w, w, SRCCOPY);
}

void TsSkinProvider::WMNCPaint(TMessage &Message)
{
    Message.Result = 0;
    HWND shown = FormWnd(this);
    if (ShowAnimating || !shown || !IsWindowVisible(shown) || Loading(this) || FormCreating() || FormDestroying())
        return;
    if (skinData_->GetUpdating())
        return;
    if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form) {
        TCustomForm *active = MDISkinProvider->Form->ActiveMDIChild();
        if (active && active != Form && active->WindowState() == wsMaximized)
            return;
    }
    HWND wnd = FormWnd(this);
    if (!wnd)
        return;
    // The window has a size its image was not painted for.
    const bool newSize = FormChanged() && !Minimized(this);
    // The system paints the frame of a window it has just sized before the
    // form hears of its new size: the look painted now would take the form's
    // old size. The WM_SIZE that follows puts the whole new look on at once,
    // and until then the screen shows the window as it was (see
    // sSkinProvider_Sizing.cpp).
    if (newSize && LookShown && WholeLookShown() && !SizeHeard())
        return;
    const unsigned lookShows = LookShows;
    const bool thick = (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (ShapedOff) {
        // Shaped to nothing on its way to its minimised strip: nothing is
        // painted, and the window keeps no shape, before it has the strip's
        // size (a shape of the size it leaves would show the old pixels it
        // keeps at its top-left corner, the start of the old caption, in the
        // strip). Then the strip's shape goes on with its frame paint.
        if (RgnUpdating || !IsIconic(wnd) || WindowSize(this) == ShapedOffFrom)
            return;
        ShapedOff = false;
        RgnChanged = true;
    }
    if (!RgnUpdating && RgnChanged && (HaveBorder(this) || thick)) {
        FillArOR(this);
        RgnChanged = false;
        // The bar's items take their skinned state first: the new shape's
        // frame change lays the bar out anew with them, where the bar's own
        // redraw would be one more round of frame messages and paints.
        bool barChanged = false;
        if (!MenuInitialized) {
            MenuInitialized = true;
            barChanged = RebuildMenuBar(false);
        }
        const bool shaped = !RgnUpdating && UpdateRgn(this, true);
        if (barChanged && !shaped && Form->Menu()->WindowHandle())
            SendMessageA(Form->Menu()->WindowHandle(), CM_MENUCHANGED, 0, 0);
        // The new shape's own frame paint, made within, has put the whole
        // look on: the frame is not painted again.
        if (LookShows != lookShows) {
            RgnUpdating = false;
            return;
        }
    }
    if (!MenuInitialized) {
        MenuInitialized = true;
        UpdateMenu();
    }
    {
        WindowDC dc(wnd);
        if (dc.Get()) {
            TSavedDC saved(dc.Get());
            if (Form->BorderStyle() == bsNone && thick)
                PaintBorderStrips(dc.Get());
            else
                PaintCaption(dc.Get());
        }
    }
    RgnUpdating = false;
    if (Form->FormStyle() == fsMDIForm && MDIForm)
        MDIForm->ConnectToClient();
    // The form's windows paint themselves one by one, and the system may put
    // the form on screen between two of those paints: the first frame paint
    // after the form shows, and the first at a new size whose WM_SIZE did
    // not put the look on (the window hidden or being animated then), put
    // the whole look on at once, the children at their new places. (Not at
    // a new size for a form whose bounds have not followed its window: a look
    // painted from them would be of the size they hold; the frame is painted
    // at the window's size above, and the client area paints itself.)
    const TSize ws = WindowSize(this);
    const bool boundsFollow = Form->Width() == ws.cx && Form->Height() == ws.cy;
    if ((newSize || !LookShown) && LookShows == lookShows && IsWindowVisible(wnd) && !ShowAnimating &&
        WholeLookShown() && (boundsFollow || !LookShown)) {
        const bool shown = !LookShown;
        LookShown = true;
        ShowWholeLook(newSize);
        // The first look of a window shown in its normal state is laid out
        // for its client area as it is now: the WM_SIZE that the system
        // sends once the window shows tells of this size again, with
        // nothing new to show.
        if (shown && !IsZoomed(wnd) && !IsIconic(wnd)) {
            RECT client{};
            GetClientRect(wnd, &client);
            LastSizeType = SIZE_RESTORED;
            LastSize = MAKELPARAM(client.right, client.bottom);
        }
    }
}

bool TsSkinProvider::WholeLookShown() const
{
    // MDI frames and their children paint through the MDI client: not here.
    return Form && Form->FormStyle() != fsMDIForm && Form->FormStyle() != fsMDIChild;
}

void TsSkinProvider::ShowWholeLook(bool Realign)
{
    HWND wnd = FormWnd(this);
    if (!wnd)
        return;
    ++LookShows;
    WholeLookSize = WindowSize(this);
    WholeLookZoomed = IsZoomed(wnd) != FALSE;
    // The children take their places for the window's size with the form's
    // drawing held: a child moved on screen would leave its old picture.
    // (Whatever the realignment throws, the form draws again.)
    TDrawingHold held(wnd);
    if (Realign)
        Form->Realign();
    ShowLookAtOnce(Form);
    // (The look put on switched the form's drawing on.)
    held.Dismiss();
}

void TsSkinProvider::WMNCActivate(TMessage &Message)
{
    HWND wnd = FormWnd(this);
    const bool newState = Message.WParam != 0;
    ActivationPainted = -1;
    // The window's own visibility counts: while it is being shown the
    // form's flag may still say hidden, and the system would draw its frame.
    if (!wnd || !IsWindowVisible(wnd)) {
        skinData_->BGChanged = false;
        OldWndProc(Message);
        return;
    }
    // The client area shows the face of the form's image as it is now,
    // unless the image is to be painted anew for another reason than the
    // state: the face is drawn again only when the new state changes it
    // (its digest before and after the frame paint differ). A minimised
    // form shows no client area.
    const TSize clientSize = ClientSize(this);
    const bool hasFace = !Minimized(this) && clientSize.cx > 0 && clientSize.cy > 0;
    const bool faceShown = hasFace && !skinData_->BGChanged && !FormChanged();
    const TRect client(OffsetX(), OffsetY(), OffsetX() + clientSize.cx, OffsetY() + clientSize.cy);
    std::optional<std::uint64_t> faceBefore;
    if (faceShown)
        faceBefore = FaceDigest(skinData_->FCacheBmp.get(), client);
    if (newState != FormActive)
        skinData_->BGChanged = true;
    // The system's own caption must not show through: it is asked not to
    // paint the frame (an update region of -1), and the skin paints it below.
    TMessage passed = Message;
    if (!ShowAnimating)
        passed.LParam = -1;
    OldWndProc(passed);
    Message.Result = passed.Result;
    if (Form->FormStyle() == fsMDIChild && Form->FormState().Contains(fsCreatedMDIChild) && MDISkinProvider &&
        MDISkinProvider->MDIForm) {
        MDISkinProvider->SkinData()->BGChanged = true;
        MDISkinProvider->LinesCount = -1;
        MDISkinProvider->MDIForm->UpdateMDIIconItem();
        SendMessageA(wnd, WM_NCPAINT, 0, 0);
        if (MDISkinProvider->Form->ClientHandle())
            SendMessageA(MDISkinProvider->Form->ClientHandle(), WM_NCPAINT, 0, 0);
    }
    if (FormCreating())
        return;
    if (HaveBorder(this)) {
        if (!MDIButtonsNeeded()) {
            if (newState != FormActive) {
                FormActive = newState;
                LinesCount = -1;
            }
        } else if (newState || (Form->ActiveMDIChild() && Form->ActiveMDIChild()->Active())) {
            FormActive = true;
            LinesCount = -1;
        }
    }
    // The controls the adapter skins are skinned before the frame paint,
    // which may put the whole look on.
    if (skinData_->Skinned() && !Adapter)
        AdapterCreate();
    const unsigned lookShows = LookShows;
    SendMessageA(wnd, WM_NCPAINT, 0, 0);
    if (Form->FormStyle() == fsMDIChild) {
        skinData_->BGChanged = true;
        SendMessageA(wnd, WM_NCPAINT, 0, 0);
    }
    if (DefaultManager && DefaultManager->SkinnedPopups())
        InitMenuItems(skinData_->Skinned());
    if (!MenuInitialized) {
        MenuInitialized = true;
        UpdateMenu();
    }
    // The frame paint of the form's first activation puts the whole look on,
    // client area and child windows included, painted now: nothing is left
    // to repaint. Otherwise the client area and the children follow the
    // frame into the new state where it changes the face they lie on; where
    // it does not, nothing of theirs changes (a control that shows its
    // form's state, its focus or the application's, hears of it itself),
    // and a child window erased and painted again would show empty for a
    // moment.
    if (IsWindowVisible(wnd) && !ShowAnimating && LookShows == lookShows && hasFace &&
        (!faceShown || !faceBefore || FaceDigest(skinData_->FCacheBmp.get(), client) != faceBefore)) {
        if (WholeLookShown())
            ShowWholeLook(false);
        else
            RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (FormActive == newState && Form->FormStyle() != fsMDIChild && Form->FormStyle() != fsMDIForm)
        ActivationPainted = int(newState);
    Message.Result = 1;
}

void TsSkinProvider::OurPaintHandler(TMessage &Message)
{
    HWND wnd = FormWnd(this);
    PAINTSTRUCT ps{};
    HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : BeginPaint(wnd, &ps);
    if (!dc)
        return;
    {
        TSavedDC saved(dc);
        const bool updating = skinData_->GetUpdating();
        if (!ShowAnimating && !updating && !FormDestroying()) {
            bool paint = true;
            if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form && !ChildMaxPending) {
                TCustomForm *active = MDISkinProvider->Form->ActiveMDIChild();
                if (active && active->WindowState() == wsMaximized && active != Form)
                    paint = false;
            }
            if (paint)
                PaintForm(dc, true);
        }
    }
    if (!Message.WParam)
        EndPaint(wnd, &ps);
}

void TsSkinProvider::PaintForm(HDC DC, bool SendUpdated)
{
    if (TControl *child = skinData_->RepaintingChild) {
        bool found = false;
        for (int i = 0; i < Form->ControlCount(); ++i)
            found = found || Form->Controls(i) == child;
        if (!found || dynamic_cast<TWinControl *>(child))
            return;
        TSavedDC saved(DC);
        const TRect b = child->BoundsRect();
        SetWindowOrgEx(DC, -b.Left, -b.Top, nullptr);
        IntersectClipRect(DC, 0, 0, b.Width(), b.Height());
        if (!child->ControlStyle().Contains(csOpaque)) {
            std::unique_ptr<TBitmap> bmp(CreateBmp24(b.Width(), b.Height()));
            BitBlt(bmp->Canvas()->Handle(), 0, 0, b.Width(), b.Height(), skinData_->FCacheBmp->Canvas()->Handle(),
                   b.Left + OffsetX(), b.Top + OffsetY(), SRCCOPY);
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
            BitBlt(DC, 0, 0, b.Width(), b.Height(), bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        } else {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        }
        return;
    }
    const bool changed = skinData_->BGChanged;
    if (!skinData_->ForceRepaint)
        PaintAll();
    if (Form->FormStyle() != fsMDIForm) {
        // The client area of the form's face around its child windows, as
        // every skinned container paints its own.
        const TSize cs = ClientSize(this);
        const TRect src(OffsetX(), OffsetY(), OffsetX() + cs.cx, OffsetY() + cs.cy);
        PaintFaceWithChildren(Form, skinData_.get(), src, TRect(0, 0, cs.cx, cs.cy), DC, TPoint{0, 0}, false,
                              RepaintChildren || changed, SendUpdated);
    } else if (SendUpdated) {
        SetParentUpdated(Form);
    }
    if (SendUpdated) {
        TMessage m = VornicMessage(EK_PARENTUPDATED);
        SendToAdapter(m);
    }
    RepaintChildren = false;
}

void TsSkinProvider::WMPrint(TMessage &Message)
{
    Message.Result = 0;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc || !Form->Visible() || Loading(this) || FormCreating() || FormDestroying() || skinData_->GetUpdating())
        return;
    if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form) {
        TCustomForm *active = MDISkinProvider->Form->ActiveMDIChild();
        if (active && active != Form && active->WindowState() == wsMaximized)
            return;
    }
    if (!MenuInitialized) {
        MenuInitialized = true;
        UpdateMenu();
    }
    HWND wnd = FormWnd(this);
    {
        TSavedDC saved(dc);
        if (Form->BorderStyle() == bsNone && (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_THICKFRAME))
            PaintBorderStrips(dc);
        else
            PaintCaption(dc);
    }
    // A form that scrolls has its skinned bars in its frame, where its bar
    // wrapper lays them over the frame on the screen.
    if (ListSW && !ListSW->Destroyed)
        Ek_NCPaint(ListSW.get(), wnd, 0, 0, -1, dc);
    TSavedDC saved(dc);
    POINT old{};
    OffsetWindowOrgEx(dc, -OffsetX(), -OffsetY(), &old);
    const TSize cs = ClientSize(this);
    IntersectClipRect(dc, 0, 0, cs.cx, cs.cy);
    PaintForm(dc, true);
    if (Form->FormStyle() == fsMDIForm && Form->ClientHandle())
        SendMessageA(Form->ClientHandle(), WM_PRINT, Message.WParam, Message.LParam);
    if (Form->OnPaint.Assigned()) {
        LentCanvas lent(Form->Canvas(), dc);
        Form->OnPaint(Form);
    }
}
