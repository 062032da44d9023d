// The skinned frame: its metrics, the window-sized cached image it is
// painted into, and the copies from that image to the window.
#include "sSkinProvider.h"

#include <algorithm>
#include "Graphics.h"
#include "Menus.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

namespace {


HWND FormWnd(const TsSkinProvider *P)
{
    return P->Form && P->Form->HandleAllocated() ? P->Form->WindowHandle() : nullptr;
}

bool Minimized(const TsSkinProvider *P)
{
    HWND wnd = FormWnd(P);
    return wnd && IsIconic(wnd);
}

// The window's size: from the window when it exists, else the form's bounds.
TSize WindowSize(const TsSkinProvider *P)
{
    if (HWND wnd = FormWnd(P)) {
        RECT r{};
        GetWindowRect(wnd, &r);
        return TSize{r.right - r.left, r.bottom - r.top};
    }
    return P->Form ? TSize{P->Form->Width(), P->Form->Height()} : TSize{0, 0};
}

TSize ClientSize(const TsSkinProvider *P)
{
    if (HWND wnd = FormWnd(P)) {
        RECT r{};
        GetClientRect(wnd, &r);
        return TSize{r.right, r.bottom};
    }
    return TSize{0, 0};
}

const TsMaskData *MaskOf(const TsSkinProvider *P, int Index)
{
    TsSkinManager *m = P->Manager();
    return m && m->IsValidImgIndex(Index) ? &m->Masks[std::size_t(Index)] : nullptr;
}

// The window DC of a form for a scope.
class WindowDC {
public:
    explicit WindowDC(HWND Wnd) : wnd_(Wnd), dc_(Wnd ? GetWindowDC(Wnd) : nullptr) {}
    ~WindowDC()
    {
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    HDC Get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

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

int GlyphWidth(const TsMaskData &M)
{
    const int count = std::max(1, M.ImageCount);
    return M.Bmp ? M.Bmp->Width() / count : M.R.Width() / count;
}

int GlyphHeight(const TsMaskData &M)
{
    return M.Bmp ? M.Bmp->Height() / 2 : M.R.Height() / (M.MaskType + 1);
}

} // namespace

// ---------------------------------------------------------------------------
// Metrics
// ---------------------------------------------------------------------------

int IconSizeFor(int Height)
{
    if (Height <= 8)
        return 0;
    if (Height <= 16)
        return 8;
    if (Height <= 27)
        return 16;
    return 32;
}

int TsSkinProvider::SysBorderWidth() const
{
    if (!HaveBorder(this))
        return 0;
    const TFormBorderStyle bs = Form->BorderStyle();
    const bool dlgFrame = Form->FormStyle() == fsMDIChild ? (bs == bsSingle || bs == bsToolWindow)
                                                          : (bs == bsSingle || bs == bsDialog || bs == bsToolWindow);
    return GetSystemMetrics(dlgFrame ? SM_CXDLGFRAME : SM_CXFRAME);
}

int TsSkinProvider::SysBorderHeight() const
{
    if (!HaveBorder(this))
        return 0;
    const TFormBorderStyle bs = Form->BorderStyle();
    const bool dlgFrame = Form->FormStyle() == fsMDIChild ? (bs == bsSingle || bs == bsToolWindow)
                                                          : (bs == bsSingle || bs == bsDialog || bs == bsToolWindow);
    return GetSystemMetrics(dlgFrame ? SM_CYDLGFRAME : SM_CYFRAME);
}

int TsSkinProvider::BorderWidth() const { return SysBorderHeight() + (Form ? Form->BorderWidth() : 0); }
int TsSkinProvider::BorderHeight() const { return BorderWidth(); }

int TsSkinProvider::CaptionHeight() const
{
    if (!HaveBorder(this))
        return 0;
    if (HWND wnd = FormWnd(this); wnd && (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return 0;
    const TFormBorderStyle bs = Form->BorderStyle();
    return GetSystemMetrics(bs == bsToolWindow || bs == bsSizeToolWin ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TsSkinProvider::CaptionWidth() const { return WindowSize(this).cx; }

int TsSkinProvider::HeaderHeight() const
{
    if (!Form)
        return 0;
    int h = WindowSize(this).cy - ClientSize(this).cy;
    if (CaptionHeight() != 0)
        h -= SysBorderHeight() + Form->BorderWidth();
    // A skinned horizontal bar of a scrolling form lies below the client
    // area, not in the header.
    if (ListSW && ListSW->HorzBar && ListSW->HorzBar->Visible && skinData_->Skinned(false))
        h -= GetScrollMetric(ListSW->HorzBar.get(), 1, true);
    h = std::max(0, h);
    if (Minimized(this))
        h += SysBorderHeight();
    return h;
}

// Where the client area lies in the window (and so in the cached image).
namespace {
bool ClientOrigin(const TsSkinProvider *P, POINT &Origin)
{
    HWND wnd = FormWnd(P);
    if (!wnd)
        return false;
    RECT wr{};
    GetWindowRect(wnd, &wr);
    Origin = POINT{0, 0};
    ClientToScreen(wnd, &Origin);
    Origin.x -= wr.left;
    Origin.y -= wr.top;
    return true;
}
} // namespace

int TsSkinProvider::OffsetX() const
{
    if (POINT o{}; ClientOrigin(this, o))
        return o.x;
    return (WindowSize(this).cx - ClientSize(this).cx) / 2;
}

int TsSkinProvider::OffsetY() const
{
    if (POINT o{}; ClientOrigin(this, o))
        return o.y;
    int y = WindowSize(this).cy - ClientSize(this).cy;
    if (CaptionHeight() != 0)
        y -= BorderWidth();
    return y;
}

int TsSkinProvider::MenuHeight() const
{
    return Form && Form->Menu() ? GetSystemMetrics(SM_CYMENU) - 1 : 0;
}

bool TsSkinProvider::MenuPresent() const
{
    if (!Form || Form->BorderStyle() == bsDialog || Form->FormStyle() == fsMDIChild || !Form->Menu())
        return false;
    TMenuItem *items = Form->Menu()->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Visible())
            return true;
    if (Form->FormStyle() == fsMDIForm)
        if (TCustomForm *child = Form->ActiveMDIChild(); child && child->Menu()) {
            TMenuItem *c = child->Menu()->Items();
            for (int i = 0; i < c->Count(); ++i)
                if (c->Items(i)->Visible())
                    return true;
        }
    return false;
}

int TsSkinProvider::ButtonHeight() const
{
    const TsMaskData *m = MaskOf(this, ButtonClose.ImageIndex);
    return m ? GlyphHeight(*m) : 21;
}

int TsSkinProvider::SysButtonWidth(const TsCaptionButton &Btn) const
{
    const TsMaskData *m = MaskOf(this, Btn.ImageIndex);
    return m ? GlyphWidth(*m) : 21;
}

int TsSkinProvider::SmallButtonWidth() const
{
    const TsMaskData *m = MaskOf(this, MDIClose.ImageIndex);
    if (!m)
        return 16;
    return m->Bmp ? m->Bmp->Width() / 3 : m->R.Width() / std::max(1, m->ImageCount);
}

int TsSkinProvider::SmallButtonHeight() const
{
    const TsMaskData *m = MaskOf(this, MDIClose.ImageIndex);
    return m ? GlyphHeight(*m) : 16;
}

int TsSkinProvider::SysButtonsCount() const
{
    if (!Form || !Form->BorderIcons().Contains(biSystemMenu) || !SystemMenu)
        return 0;
    int n = 1;
    if (SystemMenu->VisibleMax())
        ++n;
    if (SystemMenu->VisibleMin())
        ++n;
    if (Form->BorderIcons().Contains(biHelp))
        ++n;
    return n;
}

int TsSkinProvider::TitleBtnsWidth() const
{
    TsSkinManager *m = Manager();
    const int space = m ? m->SkinData->BISpacing : 0;
    int w = 0;
    if (Form && Form->BorderIcons().Contains(biSystemMenu) && SystemMenu) {
        w += SysButtonWidth(ButtonClose) + space;
        if (SystemMenu->VisibleMax())
            w += SysButtonWidth(ButtonMax) + space;
        if (SystemMenu->VisibleMin())
            w += SysButtonWidth(ButtonMin) + space;
        if (Form->BorderIcons().Contains(biHelp))
            w += SysButtonWidth(ButtonHelp) + space;
    }
    for (int i = 0; i < TitleButtons()->Count(); ++i)
        w += UserButtonWidth(TitleButtons()->Items(i)) + space;
    return w;
}

int TsSkinProvider::UserButtonWidth(const TsTitleButton *Btn) const
{
    const int g = Btn->Glyph() && !Btn->Glyph()->Empty() ? Btn->Glyph()->Width() + 2 : 0;
    if (const TsMaskData *m = MaskOf(this, TitleButtonIndex))
        return std::max(g, int(m->R.Width()) / std::max(1, m->ImageCount));
    return g < 22 ? 21 : g;
}

int TsSkinProvider::BarWidth(int MaskIndex) const
{
    const TsMaskData *m = MaskOf(this, MaskIndex);
    if (!m)
        return TitleBtnsWidth();
    const int third = m->Bmp ? m->Bmp->Width() / 9 : m->R.Width() / (3 * std::max(1, m->ImageCount));
    return 2 * third + TitleBtnsWidth();
}

bool TsSkinProvider::IconVisible() const
{
    return Form && (Form->BorderStyle() == bsSingle || Form->BorderStyle() == bsSizeable) && showAppIcon_;
}

TSize TsSkinProvider::IconSize() const
{
    if (!IconVisible())
        return TSize{0, 0};
    const int s = IconSizeFor(CaptionHeight());
    return TSize{titleIcon_->Width() ? titleIcon_->Width() : s, titleIcon_->Height() ? titleIcon_->Height() : s};
}

TRect TsSkinProvider::IconRect() const
{
    const TSize s = IconSize();
    TRect r;
    r.Left = SysBorderWidth();
    r.Right = r.Left + s.cx;
    r.Top = (CaptionHeight() + SysBorderHeight() - s.cy) / 2;
    r.Bottom = r.Top + s.cy;
    return r;
}

bool TsSkinProvider::FormChanged() const
{
    TBitmap *cache = skinData_->FCacheBmp.get();
    const TSize w = WindowSize(this);
    return !cache || cache->Width() != CaptionWidth() || cache->Height() != w.cy;
}

String TsSkinProvider::TitleSkinSection() const { return titleSkin_.empty() ? String("FORMTITLE") : titleSkin_; }

int TsSkinProvider::GetLinesCount()
{
    if (LinesCount != -1)
        return LinesCount;
    int lines = 1;
    if (MenuPresent() && FormWnd(this)) {
        HMENU menu = GetMenu(FormWnd(this));
        const int count = menu ? GetMenuItemCount(menu) : 0;
        int top = INT_MIN;
        for (int i = 0; i < count; ++i) {
            RECT r{};
            if (!GetMenuItemRect(FormWnd(this), menu, UINT(i), &r))
                continue;
            if (top != INT_MIN && r.top > top)
                ++lines;
            top = std::max(top, int(r.top));
        }
    }
    LinesCount = lines;
    return LinesCount;
}

void TsSkinProvider::UpdateIconsIndexes()
{
    TsSkinManager *m = Manager();
    if (!m || !Form || !m->IsValidSkinIndex(m->GlobalInfoIndex))
        return;
    const bool mdiMain = Form->FormStyle() == fsMDIForm && !Designing();
    auto global = [m](const char *Name) { return m->GetMaskIndex("GLOBALINFO", Name); };
    ButtonClose.ImageIndex = global("BICONCLOSE");
    if (ButtonClose.ImageIndex < 0) {
        const String s = skinData_->SkinSection();
        ButtonMin.ImageIndex = m->GetMaskIndex(s, "BICONMIN");
        ButtonMax.ImageIndex = m->GetMaskIndex(s, "BICONMAX");
        ButtonClose.ImageIndex = m->GetMaskIndex(s, "BICONCLOSE");
        ButtonHelp.ImageIndex = m->GetMaskIndex(s, "BICONHELP");
        if (mdiMain) {
            MDIMin.ImageIndex = ButtonMin.ImageIndex;
            MDIMax.ImageIndex = ButtonMax.ImageIndex;
            MDIClose.ImageIndex = ButtonClose.ImageIndex;
        }
    } else {
        const TFormBorderStyle bs = Form->BorderStyle();
        if (bs != bsSingle && bs != bsSizeable) {
            ButtonClose.ImageIndex = global("SICONCLOSE");
            ButtonMin.ImageIndex = global("SICONMIN");
            ButtonMax.ImageIndex = global("SICONMAX");
            ButtonHelp.ImageIndex = global("SICONHELP");
            if (ButtonHelp.ImageIndex < 0)
                ButtonHelp.ImageIndex = global("BICONHELP");
        } else {
            ButtonMin.ImageIndex = global("BICONMIN");
            ButtonMax.ImageIndex = global("BICONMAX");
            ButtonClose.ImageIndex = global("BICONCLOSE");
            ButtonHelp.ImageIndex = global("BICONHELP");
        }
        if (m->IsValidImgIndex(ButtonClose.ImageIndex)) {
            if (mdiMain) {
                MDIMin.ImageIndex = global("SICONMIN");
                MDIMax.ImageIndex = global("SICONMAX");
                MDIClose.ImageIndex = global("SICONCLOSE");
                if (MDIMin.ImageIndex < 0) {
                    MDIMin.ImageIndex = ButtonMin.ImageIndex;
                    MDIMax.ImageIndex = ButtonMax.ImageIndex;
                    MDIClose.ImageIndex = ButtonClose.ImageIndex;
                }
            }
        } else {
            ButtonClose.ImageIndex = global("BICONCLOSE");
            ButtonMin.ImageIndex = global("BICONMIN");
            ButtonMax.ImageIndex = global("BICONMAX");
            ButtonHelp.ImageIndex = global("BICONHELP");
            if (mdiMain) {
                MDIMin.ImageIndex = ButtonMin.ImageIndex;
                MDIMax.ImageIndex = ButtonMax.ImageIndex;
                MDIClose.ImageIndex = ButtonClose.ImageIndex;
            }
        }
    }
    TitleButtonIndex = global("TITLEBUTTON");
}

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
        if (w == 0)
            w = h = IconSizeFor(HeaderHeight() - 2);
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
    TRect t(iconW + SysBorderWidth() + 4, SysBorderHeight(), R.Right - TitleBtnsWidth() - 6, CaptionHeight());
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
            item->OnAdvancedDrawItem(item, canvas, ir, TOwnerDrawState{});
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
// Caption buttons
// ---------------------------------------------------------------------------

void TsSkinProvider::DrawButton(TsCaptionButton &Btn, int Mask, bool Enabled, int &X, TsTitleButton *User)
{
    TsSkinManager *m = Manager();
    const int width = User ? UserButtonWidth(User) : SysButtonWidth(Btn);
    const int bh = ButtonHeight();
    Btn.Rect.Right = X;
    Btn.Rect.Left = X - width;
    Btn.Rect.Top = (CaptionHeight() - bh + SysBorderHeight()) / 2 + (bh < 16 ? 2 : 0);
    Btn.Rect.Bottom = Btn.Rect.Top + bh;
    if (const TsMaskData *mask = MaskOf(this, Mask))
        DrawSkinGlyph(skinData_->FCacheBmp.get(), TPoint{Btn.Rect.Left, Btn.Rect.Top}, Btn.State,
                      (!FormActive || !Enabled) ? 2 : 1, *mask);
    X = Btn.Rect.Left - (m ? m->SkinData->BISpacing : 0);
}

void TsSkinProvider::DrawUserGlyph(TsTitleButton *Btn, bool Pressed)
{
    TBitmap *g = Btn->Glyph();
    if (!g || g->Empty())
        return;
    TBitmap glyph;
    glyph.Assign(g);
    glyph.SetPixelFormat(pf24bit);
    const TRect &r = Btn->BtnData.Rect;
    const int x = r.Left + (UserButtonWidth(Btn) - glyph.Width()) / 2 + (Pressed ? 1 : 0);
    const int y = r.Top + (ButtonHeight() - glyph.Height()) / 2 + (Pressed ? 1 : 0);
    const TColor key = GetPixel(glyph.Canvas()->Handle(), 0, glyph.Height() - 1);
    TsColor k;
    k.R = GetRValue(key);
    k.G = GetGValue(key);
    k.B = GetBValue(key);
    CopyTransBitmaps(skinData_->FCacheBmp.get(), &glyph, x, y, k);
}

void TsSkinProvider::PaintBorderIcons()
{
    TsSkinManager *m = Manager();
    if (!m || !Form)
        return;
    int x = CaptionWidth() - SysBorderWidth() - m->SkinData->BISpacing;
    const bool maximized = Form->WindowState() == wsMaximized && !Minimized(this);
    const int norm = [&] {
        const int i = m->GetMaskIndex("GLOBALINFO", "BICONNORM");
        return i >= 0 ? i : m->GetMaskIndex(skinData_->SkinSection(), "BICONNORM");
    }();
    if (Form->BorderIcons().Contains(biSystemMenu) && SystemMenu) {
        if (m->IsValidImgIndex(ButtonClose.ImageIndex))
            DrawButton(ButtonClose, ButtonClose.ImageIndex, true, x, nullptr);
        if (SystemMenu->VisibleMax()) {
            if (maximized)
                DrawButton(ButtonMax, norm, SystemMenu->EnabledRestore(), x, nullptr);
            else
                DrawButton(ButtonMax, ButtonMax.ImageIndex, SystemMenu->EnabledMax(), x, nullptr);
        }
        if (SystemMenu->VisibleMin()) {
            if (Minimized(this))
                DrawButton(ButtonMin, norm, SystemMenu->EnabledRestore(), x, nullptr);
            else
                DrawButton(ButtonMin, ButtonMin.ImageIndex, SystemMenu->EnabledMin(), x, nullptr);
        }
        if (Form->BorderIcons().Contains(biHelp))
            DrawButton(ButtonHelp, ButtonHelp.ImageIndex, true, x, nullptr);
    }
    int titleMask = TitleButtonIndex;
    if (titleMask < -1)
        titleMask = m->GetMaskIndex(skinData_->SkinSection(), "TITLEBUTTON");
    for (int i = 0; i < TitleButtons()->Count(); ++i) {
        TsTitleButton *b = TitleButtons()->Items(i);
        b->BtnData.ImageIndex = b->UseSkinData() && m->IsValidImgIndex(titleMask) ? titleMask : -1;
        DrawButton(b->BtnData, b->BtnData.ImageIndex, b->Enabled(), x, b);
        DrawUserGlyph(b, false);
    }
    if (MDIButtonsNeeded()) {
        const int sw = SmallButtonWidth(), sh = SmallButtonHeight();
        const int y = HeaderHeight() - (MenuHeight() - sh) / 2 - sh - 1;
        const int fw = CaptionWidth();
        TsSkinProvider *child = MaxChildProvider;
        TsSystemMenu *menu = child ? child->SystemMenu : nullptr;
        auto place = [&](TsCaptionButton &b, int left, int mask, bool enabled) {
            b.Rect = TRect(left, y, left + sw, y + sh);
            if (const TsMaskData *md = MaskOf(this, mask))
                DrawSkinGlyph(skinData_->FCacheBmp.get(), TPoint{left, y}, b.State, (!FormActive || !enabled) ? 2 : 1,
                              *md);
        };
        int snorm = m->GetMaskIndex("GLOBALINFO", "SICONNORM");
        if (snorm < 0)
            snorm = norm;
        place(MDIMin, fw - SysBorderWidth() - 3 * (sw + 1), MDIMin.ImageIndex, menu && menu->EnabledMin());
        place(MDIMax, fw - SysBorderWidth() - 2 * (sw + 1), snorm, menu && menu->EnabledRestore());
        place(MDIClose, fw - SysBorderWidth() - sw - 1, MDIClose.ImageIndex, true);
    }
}

TsCaptionButton *TsSkinProvider::ButtonOf(int HT)
{
    switch (HT) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    case HTMDICLOSE: return &MDIClose;
    case HTMDIMAX: return &MDIMax;
    case HTMDIMIN: return &MDIMin;
    default:
        if (HT >= HTUDBTN && HT - HTUDBTN < TitleButtons()->Count())
            return &TitleButtons()->Items(HT - HTUDBTN)->BtnData;
        return nullptr;
    }
}

int TsSkinProvider::ButtonMaskFor(int HT, bool &Enabled)
{
    TsSkinManager *m = Manager();
    Enabled = true;
    const int norm = [&] {
        const int i = m->GetMaskIndex("GLOBALINFO", "BICONNORM");
        return i >= 0 ? i : m->GetMaskIndex(skinData_->SkinSection(), "BICONNORM");
    }();
    const bool minimized = Minimized(this);
    switch (HT) {
    case HTMAXBUTTON:
        if (minimized) {
            Enabled = !SystemMenu || SystemMenu->EnabledMax();
            return m->GetMaskIndex("GLOBALINFO", "BICONMAX");
        }
        if (Form->WindowState() == wsMaximized) {
            Enabled = !SystemMenu || SystemMenu->EnabledRestore();
            return norm;
        }
        Enabled = !SystemMenu || SystemMenu->EnabledMax();
        return ButtonMax.ImageIndex;
    case HTMINBUTTON:
        if (minimized) {
            Enabled = !SystemMenu || SystemMenu->EnabledRestore();
            return norm;
        }
        Enabled = !SystemMenu || SystemMenu->EnabledMin();
        return ButtonMin.ImageIndex;
    case HTMDIMAX: {
        int snorm = m->GetMaskIndex("GLOBALINFO", "SICONNORM");
        if (snorm < 0)
            snorm = norm;
        Enabled = !MaxChildProvider || !MaxChildProvider->SystemMenu || MaxChildProvider->SystemMenu->EnabledRestore();
        return snorm;
    }
    case HTMDIMIN:
        if (MaxChildProvider && MaxChildProvider->SystemMenu && !MaxChildProvider->SystemMenu->EnabledMin())
            return -2;
        return MDIMin.ImageIndex;
    default:
        if (TsCaptionButton *b = ButtonOf(HT))
            return b->ImageIndex;
        return -1;
    }
}

void TsSkinProvider::RepaintButton(int HT)
{
    TsCaptionButton *btn = ButtonOf(HT);
    HWND wnd = FormWnd(this);
    TsSkinManager *m = Manager();
    if (!btn || !wnd || !m || !Form)
        return;
    if (skinData_->BGChanged)
        PaintAll();
    TBitmap *cache = skinData_->FCacheBmp.get();
    if (cache->Empty() || IconRect().Right >= btn->Rect.Left || btn->Rect.Width() <= 0)
        return;
    // What lay under the button, from the copy aligned to the cache's right edge.
    const int bgLeft = cache->Width() - TitleBtnsBG->Width();
    BitBlt(cache->Canvas()->Handle(), btn->Rect.Left, btn->Rect.Top, btn->Rect.Width(), btn->Rect.Height(),
           TitleBtnsBG->Canvas()->Handle(), btn->Rect.Left - bgLeft, btn->Rect.Top, SRCCOPY);
    bool enabled = true;
    const int mask = ButtonMaskFor(HT, enabled);
    TsTitleButton *user = HT >= HTUDBTN ? TitleButtons()->Items(HT - HTUDBTN) : nullptr;
    if (const TsMaskData *md = MaskOf(this, mask); md && (!user || user->UseSkinData())) {
        const bool faded = (!FormActive && btn->State == 0) || !enabled || (user && !user->Enabled());
        DrawSkinGlyph(cache, TPoint{btn->Rect.Left, btn->Rect.Top}, btn->State, faded ? 2 : 1, *md);
    }
    if (user)
        DrawUserGlyph(user, btn->State == 2);
    WindowDC dc(wnd);
    if (!dc.Get())
        return;
    TSavedDC saved(dc.Get());
    BitBlt(dc.Get(), btn->Rect.Left, btn->Rect.Top, btn->Rect.Width(), btn->Rect.Height(), cache->Canvas()->Handle(),
           btn->Rect.Left, btn->Rect.Top, SRCCOPY);
}

void TsSkinProvider::RepaintMenu()
{
    skinData_->BGChanged = true;
    MenuChanged = true;
    LinesCount = -1;
    if (HWND wnd = FormWnd(this))
        SendMessageA(wnd, WM_NCPAINT, 0, 0);
}

void UpdateSkinCaption(TsSkinProvider *Provider)
{
    TsSkinProvider *p = Provider;
    if (Provider->Form && Provider->Form->FormStyle() == fsMDIChild && Provider->Form->WindowState() == wsMaximized &&
        MDISkinProvider)
        p = MDISkinProvider;
    p->SkinData()->BGChanged = true;
    HWND wnd = FormWnd(p);
    if (!wnd)
        return;
    WindowDC dc(wnd);
    if (!dc.Get())
        return;
    TSavedDC saved(dc.Get());
    p->PaintCaption(dc.Get());
}

// ---------------------------------------------------------------------------
// Output to the window
// ---------------------------------------------------------------------------

void TsSkinProvider::PaintCaption(HDC DC)
{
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
    const bool thick = (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (!RgnUpdating && RgnChanged && (HaveBorder(this) || thick)) {
        FillArOR(this);
        RgnChanged = false;
        if (!RgnUpdating)
            UpdateRgn(this, true);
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
}

void TsSkinProvider::WMNCActivate(TMessage &Message)
{
    HWND wnd = FormWnd(this);
    const bool newState = Message.WParam != 0;
    // The window's own visibility counts: while it is being shown the
    // form's flag may still say hidden, and the system would draw its frame.
    if (!wnd || !IsWindowVisible(wnd)) {
        skinData_->BGChanged = false;
        OldWndProc(Message);
        return;
    }
    if (newState != FormActive)
        skinData_->BGChanged = true;
    // The system's own caption must not show through: its drawing is held off.
    if (!ShowAnimating)
        SendMessageA(wnd, WM_SETREDRAW, 0, 0);
    OldWndProc(Message);
    if (!ShowAnimating)
        SendMessageA(wnd, WM_SETREDRAW, 1, 0);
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
    if (skinData_->Skinned() && !Adapter)
        AdapterCreate();
    if (IsWindowVisible(wnd) && !ShowAnimating)
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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
        const TSize cs = ClientSize(this);
        const TRect src(OffsetX(), OffsetY(), OffsetX() + cs.cx, OffsetY() + cs.cy);
        CopyWinControlCache(Form, skinData_.get(), src, TRect(0, 0, cs.cx, cs.cy), DC, false);
        PaintControls(DC, Form, RepaintChildren || changed, TPoint{0, 0});
    }
    if (SendUpdated) {
        SetParentUpdated(Form);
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
