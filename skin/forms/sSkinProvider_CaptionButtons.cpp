// The caption buttons (the system's and the user's) painted into the frame's
// cached image, and repainted alone on the window.
#include "sSkinProvider.h"

#include <algorithm>
#include "ekSBUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

// ---------------------------------------------------------------------------
// Caption buttons
// ---------------------------------------------------------------------------

void TsSkinProvider::DrawButton(TsCaptionButton &Btn, int Mask, bool Enabled, int &X, TsTitleButton *User)
{
    // Buttons are laid out from right to left. X comes in as the right edge for this button and
    // goes out as the right edge for the next one. With X = 300, a width of 30 and a BISpacing of
    // 2, the button spans 270 to 300 and X becomes 268.
    TsSkinManager *m = Manager();
    const int width = User ? UserButtonWidth(User) : SysButtonWidth(Btn);
    const int bh = ButtonHeight();
    Btn.Rect.Right = X;
    Btn.Rect.Left = X - width;
    Btn.Rect.Top = ButtonTop();
    Btn.Rect.Bottom = Btn.Rect.Top + bh;
    // The rectangle is set before the mask is looked up, so a button without a mask draws nothing
    // here but still takes its place in the row.
    if (const TsMaskData *mask = MaskOf(this, Mask))
        DrawSkinGlyph(skinData_->FCacheBmp.get(), TPoint{Btn.Rect.Left, Btn.Rect.Top}, Btn.State,
                      (!FormActive || !Enabled) ? 2 : 1, *mask);
    X = Btn.Rect.Left - (m ? m->SkinData->BISpacing : 0);
}

// The glyph is centred in BtnData.Rect, so DrawButton must have placed the button first.
void TsSkinProvider::DrawUserGlyph(TsTitleButton *Btn, bool Pressed)
{
    TBitmap *g = Btn->Glyph();
    if (!g || g->Empty())
        return;
    // The work is done on a copy, because the switch to 24 bits would otherwise change the
    // program's own bitmap.
    TBitmap glyph;
    glyph.Assign(g);
    glyph.SetPixelFormat(pf24bit);
    const TRect &r = Btn->BtnData.Rect;
    // A 16-pixel glyph in a 30-pixel button at Left = 100 starts at 107, or at 108 when pressed. A
    // glyph larger than the button gets a negative offset and sticks out on both sides.
    const int x = r.Left + (UserButtonWidth(Btn) - glyph.Width()) / 2 + (Pressed ? 1 : 0);
    const int y = r.Top + (ButtonHeight() - glyph.Height()) / 2 + (Pressed ? 1 : 0);
    // The bottom-left pixel gives the transparent colour, so a glyph that fills that corner loses
    // its colour there wherever else it occurs.
    const TColor key = GetPixel(glyph.Canvas()->Handle(), 0, glyph.Height() - 1);
    TsColor k;
    k.R = GetRValue(key);
    k.G = GetGValue(key);
    k.B = GetBValue(key);
    if (Btn->Enabled())
        CopyTransBitmaps(skinData_->FCacheBmp.get(), &glyph, x, y, k);
    else // half-blended into the title, as a disabled button's skin glyph is
        BlendTransRectangle(skinData_->FCacheBmp.get(), x, y, &glyph,
                            TRect(0, 0, glyph.Width() - 1, glyph.Height() - 1), 0.5, k);
}

void TsSkinProvider::PaintBorderIcons()
{
    TsSkinManager *m = Manager();
    if (!m || !Form)
        return;
    // One running x serves the system buttons and then the user's, so the order of the calls below
    // is the order on screen, with Close rightmost. A button that is left out leaves no gap.
    int x = CaptionWidth() - SysBorderWidth() - m->SkinData->BISpacing;
    const bool maximized = Form->WindowState() == wsMaximized && !Minimized(this);
    // The restore glyph is taken from the skin's global section first and from the form's own
    // section only if it is missing there.
    const int norm = [&] {
        const int i = m->GetMaskIndex("GLOBALINFO", "BICONNORM");
        return i >= 0 ? i : m->GetMaskIndex(skinData_->SkinSection(), "BICONNORM");
    }();
    // Without biSystemMenu or a SystemMenu no system button is placed, Help included, and the
    // user's buttons start at the right edge instead.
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
            // On a minimized form this button restores, so it takes the restore glyph and the
            // enabled state of Restore. ButtonMaskFor makes the same choice for a single repaint.
            if (Minimized(this))
                DrawButton(ButtonMin, norm, SystemMenu->EnabledRestore(), x, nullptr);
            else
                DrawButton(ButtonMin, ButtonMin.ImageIndex, SystemMenu->EnabledMin(), x, nullptr);
        }
        if (Form->BorderIcons().Contains(biHelp))
            DrawButton(ButtonHelp, ButtonHelp.ImageIndex, true, x, nullptr);
    }
    // A value below -1 means the index is still to be looked up, while -1 itself is kept as "no
    // mask". The result stays local, so the lookup is repeated at each paint.
    int titleMask = TitleButtonIndex;
    if (titleMask < -1)
        titleMask = m->GetMaskIndex(skinData_->SkinSection(), "TITLEBUTTON");
    for (int i = 0; i < TitleButtons()->Count(); ++i) {
        TsTitleButton *b = TitleButtons()->Items(i);
        // With -1 the button gets no skin background, only its place and the user's glyph.
        b->BtnData.ImageIndex = b->UseSkinData() && m->IsValidImgIndex(titleMask) ? titleMask : -1;
        DrawButton(b->BtnData, b->BtnData.ImageIndex, b->Enabled(), x, b);
        DrawUserGlyph(b, false);
    }
    if (MDIButtonsNeeded()) {
        const int sw = SmallButtonWidth(), sh = SmallButtonHeight();
        // The small buttons are centred in the menu line, one pixel up. With a header of 50, a
        // menu line of 20 and buttons 16 high, y is 50 - 2 - 16 - 1 = 31.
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
        // Each button takes sw + 1 pixels, counted from the right border. With fw = 400, a border
        // of 4 and sw = 18, the left edges are 339, 358 and 377. With no child menu, minimize and
        // restore are drawn as disabled.
        place(MDIMin, fw - SysBorderWidth() - 3 * (sw + 1), MDIMin.ImageIndex, menu && menu->EnabledMin());
        place(MDIMax, fw - SysBorderWidth() - 2 * (sw + 1), snorm, menu && menu->EnabledRestore());
        place(MDIClose, fw - SysBorderWidth() - sw - 1, MDIClose.ImageIndex, true);
    }
}

// The pointer leads to the live button, either a field of this provider or part of a title
// button's item, so a user button's pointer must not be kept once that item is gone.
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
        // User buttons are numbered from HTUDBTN by their index: HTUDBTN + 2 is Items(2), and
        // gives null when there are only two.
        if (HT >= HTUDBTN && HT - HTUDBTN < TitleButtons()->Count())
            return &TitleButtons()->Items(HT - HTUDBTN)->BtnData;
        return nullptr;
    }
}

// Manager() is used here without a check, so the caller must have made sure of it, as
// RepaintButton does.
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
    // Enabled stays true for these buttons. RepaintButton checks a user button's own Enabled
    // itself.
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
    // A maximized child's button shows only while the child is maximized:
    // the one that restored, minimized or closed it is not drawn back onto
    // the menu line when it cools.
    if ((HT == HTMDICLOSE || HT == HTMDIMAX || HT == HTMDIMIN) && !MDIButtonsNeeded())
        return;
    // A stale cache is painted whole first, since the code below replaces only the button's own
    // rectangle and copies just that to the window.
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
        // On an inactive form only a button in state 0 is faded, so a hot or pressed one still
        // shows its full look. PaintBorderIcons fades them all.
        const bool faded = (!FormActive && btn->State == 0) || !enabled || (user && !user->Enabled());
        DrawSkinGlyph(cache, TPoint{btn->Rect.Left, btn->Rect.Top}, btn->State, faded ? 2 : 1, *md);
    }
    if (user)
        DrawUserGlyph(user, btn->State == 2);
    // A window DC starts at the window's corner, frame included, so the cache's coordinates serve
    // unchanged.
    WindowDC dc(wnd);
    if (!dc.Get())
        return;
    TSavedDC saved(dc.Get());
    BitBlt(dc.Get(), btn->Rect.Left, btn->Rect.Top, btn->Rect.Width(), btn->Rect.Height(), cache->Canvas()->Handle(),
           btn->Rect.Left, btn->Rect.Top, SRCCOPY);
}

void TsSkinProvider::RepaintMenu()
{
    // The flags are set before the message, so that the paint it sets off finds them. If there is
    // no window yet, they stay set for a later paint.
    skinData_->BGChanged = true;
    MenuChanged = true;
    LinesCount = -1;
    if (HWND wnd = FormWnd(this))
        SendMessageA(wnd, WM_NCPAINT, 0, 0);
}

void TsSkinProvider::RepaintMenuItem(TMenuItem *Item, const TRect &R, TOwnerDrawState State)
{
    if (!Item || !Form || !MenuPresent() || R.IsEmpty())
        return;
    // The item must be the one the form's own menu finds under its command; an item of another
    // menu is not drawn into this frame.
    if (Form->Menu()->FindItem(Item->Command(), fkCommand) != Item)
        return;
    TBitmap *cache = skinData_->FCacheBmp.get();
    HWND wnd = FormWnd(this);
    if (!cache || cache->Empty() || !wnd)
        return;
    // The item is drawn into the cache and then copied, so a later paint from the cache shows the
    // same state as the window.
    Item->OnAdvancedDrawItem(Item, cache->Canvas(), R, State);
    if (HDC dc = GetWindowDC(wnd)) {
        BitBlt(dc, R.Left, R.Top, R.Width(), R.Height(), cache->Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
        ReleaseDC(wnd, dc);
    }
}

void UpdateSkinCaption(TsSkinProvider *Provider)
{
    TsSkinProvider *p = Provider;
    // A maximized MDI child has its caption shown by the main form, so the main form's provider is
    // repainted in its place.
    if (Provider->Form && Provider->Form->FormStyle() == fsMDIChild && Provider->Form->WindowState() == wsMaximized &&
        MDISkinProvider)
        p = MDISkinProvider;
    // Marked before the window is checked, so without a window the caption is still redrawn with a
    // later paint.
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
