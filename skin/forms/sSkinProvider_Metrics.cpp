// The skinned frame's metrics: borders, caption, menu line and buttons, where
// the client area lies, the lines of the menu bar and the indexes of the
// frame's images.
#include "sSkinProvider.h"

#include <algorithm>
#include "Menus.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// ---------------------------------------------------------------------------
// Metrics
// ---------------------------------------------------------------------------

int MaskGlyphWidth(const TsMaskData &M)
{
    // A count of 0 is taken as 1, so the division holds; a bitmap 90 wide with 3 images gives
    // glyphs 30 wide.
    const int count = std::max(1, M.ImageCount);
    return M.Bmp ? M.Bmp->Width() / count : M.R.Width() / count;
}

// A loaded image's MaskType lies in 0..MaxImageStates (the skin manager
// clamps it); the guard keeps the division safe for any other.
int MaskGlyphHeight(const TsMaskData &M)
{
    // A mask with its own bitmap is halved whatever its MaskType; otherwise R is split into
    // MaskType + 1 rows, so 42 high with MaskType 1 gives 21.
    return M.Bmp ? M.Bmp->Height() / 2 : M.R.Height() / (std::max(0, M.MaskType) + 1);
}

// Steps for a given height: up to 8 gives no icon, 9 to 16 gives 8, 17 to 27 gives 16, and more
// gives 32. DrawAppIcon also passes the header's height less 2, and a result of 0 there draws no
// glyph.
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
    // An MDI child with bsDialog is measured with the sizing frame, while elsewhere bsDialog has
    // the fixed one. SysBorderHeight must make the same choice.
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
    // WS_CAPTION is made of two style bits, so the whole mask is compared: a window with WS_BORDER
    // alone has no caption. Before the window exists, the border style alone decides.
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
    // The difference holds the top and bottom borders, the caption and the menu lines; the bottom
    // border is then taken off. A window 300 high with a client area of 250 and a border of 4 has
    // a header of 46.
    int h = WindowSize(this).cy - ClientSize(this).cy;
    if (CaptionHeight() != 0)
        h -= SysBorderHeight() + Form->BorderWidth();
    // A skinned horizontal bar of a scrolling form lies below the client
    // area, not in the header.
    if (ListSW && ListSW->HorzBar && ListSW->HorzBar->Visible && skinData_->Skinned(false))
        h -= GetScrollMetric(ListSW->HorzBar.get(), 1, true);
    // Cut off at 0 before the border is added back, so a minimised form's header is at least one
    // border high.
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
    // ClientToScreen converts the point in place, so it must start as the client's own corner. A
    // window at (100, 50) whose client area starts at (104, 76) on screen gives (4, 26).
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
    // Without a window to ask, the left and right borders are taken as equal.
    return (WindowSize(this).cx - ClientSize(this).cx) / 2;
}

int TsSkinProvider::OffsetY() const
{
    if (POINT o{}; ClientOrigin(this, o))
        return o.y;
    // Without a window, the height outside the client area less the bottom border is what lies
    // above it.
    int y = WindowSize(this).cy - ClientSize(this).cy;
    if (CaptionHeight() != 0)
        y -= BorderWidth();
    return y;
}

int TsSkinProvider::MenuHeight() const
{
    // The height of one line, to be multiplied by GetLinesCount. A menu whose items are all hidden
    // still gets a height here, so callers ask MenuPresent as well.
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
    // An MDI form whose own items are all hidden still has a bar when its active child brings
    // visible ones. The form needs a menu of its own for this, or the test above has already
    // returned.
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
    // The close button's glyph stands for the height of all the buttons, so UpdateIconsIndexes
    // must have set its index; 21 serves when there is no image.
    const TsMaskData *m = MaskOf(this, ButtonClose.ImageIndex);
    return m ? MaskGlyphHeight(*m) : 21;
}

int TsSkinProvider::TitleBandTop() const
{
    HWND wnd = FormWnd(this);
    // The system places a maximised window with its borders beyond the screen's edges, so its
    // title band starts below the top border.
    return wnd && IsZoomed(wnd) && !IsIconic(wnd) ? SysBorderHeight() : 0;
}

int TsSkinProvider::ButtonTop() const
{
    const int top = TitleBandTop(), bh = ButtonHeight();
    // Centred between the band's top and the caption's lower edge. With a caption of 22, a border
    // of 4 and buttons of 18, the top is 4, or 6 when maximised; buttons lower than 16 sit 2
    // further down.
    return top + (CaptionHeight() + SysBorderHeight() - top - bh) / 2 + (bh < 16 ? 2 : 0);
}

int TsSkinProvider::SysButtonWidth(const TsCaptionButton &Btn) const
{
    const TsMaskData *m = MaskOf(this, Btn.ImageIndex);
    return m ? MaskGlyphWidth(*m) : 21;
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
    return m ? MaskGlyphHeight(*m) : 16;
}

int TsSkinProvider::SysButtonsCount() const
{
    // Without the system menu there is no system button at all, not even help. TitleBtnsWidth
    // repeats these conditions, and the two must change together.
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
        // The spacing follows every button, the last one too: three buttons of 21 with a spacing
        // of 2 take 69.
        w += SysButtonWidth(ButtonClose) + space;
        if (SystemMenu->VisibleMax())
            w += SysButtonWidth(ButtonMax) + space;
        if (SystemMenu->VisibleMin())
            w += SysButtonWidth(ButtonMin) + space;
        if (Form->BorderIcons().Contains(biHelp))
            w += SysButtonWidth(ButtonHelp) + space;
    }
    // The form's own title buttons take room even when the system buttons are absent.
    for (int i = 0; i < TitleButtons()->Count(); ++i)
        w += UserButtonWidth(TitleButtons()->Items(i)) + space;
    return w;
}

int TsSkinProvider::UserButtonWidth(const TsTitleButton *Btn) const
{
    const int g = Btn->Glyph() && !Btn->Glyph()->Empty() ? Btn->Glyph()->Width() + 2 : 0;
    if (const TsMaskData *m = MaskOf(this, TitleButtonIndex))
        return std::max(g, int(m->R.Width()) / std::max(1, m->ImageCount));
    // Without a mask, 21 is the least width: a glyph of 19 gives 21, one of 20 gives 22 with its
    // margin.
    return g < 22 ? 21 : g;
}

int TsSkinProvider::BarWidth(int MaskIndex) const
{
    const TsMaskData *m = MaskOf(this, MaskIndex);
    if (!m)
        return TitleBtnsWidth();
    // A third of one image's width, a separate bitmap being taken as three images side by side.
    // The bar is the buttons with one such third at each side: a bitmap 90 wide and buttons of 69
    // give 89.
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
    // Each side of the title icon overrides the caption's choice by itself: with a caption of 22
    // and only a width of 20 set, the icon is 20 by 16.
    return TSize{titleIcon_->Width() ? titleIcon_->Width() : s, titleIcon_->Height() ? titleIcon_->Height() : s};
}

TRect TsSkinProvider::IconRect() const
{
    const TSize s = IconSize();
    TRect r;
    r.Left = SysBorderWidth();
    r.Right = r.Left + s.cx;
    const int top = TitleBandTop();
    // Centred in the title band as ButtonTop does it. A hidden icon has size 0, which leaves an
    // empty rectangle.
    r.Top = top + (CaptionHeight() + SysBorderHeight() - top - s.cy) / 2;
    r.Bottom = r.Top + s.cy;
    return r;
}

bool TsSkinProvider::FormChanged() const
{
    TBitmap *cache = skinData_->FCacheBmp.get();
    const TSize w = WindowSize(this);
    // A missing image counts as changed. PaintAll cuts a minimised form's image to its caption
    // strip, so the heights may differ then without a resize; WMNCPaint therefore asks Minimized
    // too.
    return !cache || cache->Width() != CaptionWidth() || cache->Height() != w.cy;
}

String TsSkinProvider::TitleSkinSection() const { return titleSkin_.empty() ? String("FORMTITLE") : titleSkin_; }

int TsSkinProvider::GetLinesCount()
{
    // -1 means not counted yet. The count is kept even if there was no bar to measure, so code
    // that changes the bar must set it back to -1.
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
            // An item lower than all before it starts a new line: tops of 30, 30, 49, 49 make 2
            // lines. INT_MIN marks that no item has been measured, so the first one adds nothing.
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
    // The indexes keep their earlier values when there is no valid skin to look in.
    if (!m || !Form || !m->IsValidSkinIndex(m->GlobalInfoIndex))
        return;
    const bool mdiMain = Form->FormStyle() == fsMDIForm && !Designing();
    auto global = [m](const char *Name) { return m->GetMaskIndex("GLOBALINFO", Name); };
    // This lookup is a probe: if the global section has no close icon, all the buttons take theirs
    // from the form's own section.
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
        // Forms other than bsSingle and bsSizeable take the small icons. Of these only help falls
        // back by itself; the others fall back together, on the close icon's check below.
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
                // The minimise icon decides for all three, so an MDI child's buttons never mix the
                // small set with the form's own.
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
    // Looked up in the global section whichever branch ran; UserButtonWidth goes by the glyph
    // alone when there is no such mask.
    TitleButtonIndex = global("TITLEBUTTON");
}
