// The drawing of skinned menu items: popup items over the popup's cached
// background, dividers, caption items and the items of a form's menu bar.
#include "sSkinMenus.h"

#include <algorithm>
#include <optional>
#include "Forms.h"
#include "SysUtils.h"
#include "sBlendGraph.h"
#include "sConst.h"
#include "sGraphUtils.h"
#include "sSkinProvider.h"
#include "sVclUtils.h"
#include "ekUtils.h"

namespace {

constexpr unsigned MenuAlignFlags[] = {0, DT_RIGHT, DT_CENTER};

// Text in the section's colours; without the section in the system's menu
// colours, so that an item keeps its texts in any skin.
void ItemText(TCanvas *Canvas, const String &Text, TRect R, unsigned Flags, int Index, bool Hot,
              TsSkinManager *Manager)
{
    if (Manager->IsValidSkinIndex(Index)) {
        WriteTextEx(Canvas, Text.c_str(), true, R, Flags, Index, Hot, Manager);
        return;
    }
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(Hot ? clHighlightText : clMenuText);
    Canvas->TextRect(R, Text, Flags);
}

// The item reads right to left: the system lays text out right to left and
// the item's menu asks for it.
bool RightToLeft(TMenuItem *Item)
{
    TMenu *menu = Item ? Item->GetParentMenu() : nullptr;
    return SysLocale.MiddleEast && menu && menu->BiDiMode() == bdRightToLeft;
}

bool FirstVisible(TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Visible())
            return parent->Items(i) == Item;
    return false;
}

bool LastVisible(TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    for (int i = parent->Count() - 1; i >= 0; --i)
        if (parent->Items(i)->Visible())
            return parent->Items(i) == Item;
    return false;
}

void Blit(HDC Dst, int X, int Y, int W, int H, TBitmap *Src, int SX, int SY)
{
    if (W > 0 && H > 0)
        BitBlt(Dst, X, Y, W, H, Src->Canvas()->Handle(), SX, SY, SRCCOPY);
}

// The strip at the right end of a popup item where the system draws the
// arrow of an item with a submenu, after the item is drawn (its own arrow
// picture, on the system's highlight colour for a hot item): as wide as that
// picture and one pixel more, or as the menu's check mark, whichever is wider.
int SystemArrowStrip()
{
    static const int strip = [] {
        constexpr int MenuArrowBitmap = 32739; // the system's menu arrow (OBM_MNARROW)
        int w = 0;
        if (HBITMAP arrow = LoadBitmapA(nullptr, MAKEINTRESOURCEA(MenuArrowBitmap))) {
            BITMAP bm{};
            if (GetObjectA(arrow, sizeof(bm), &bm))
                w = bm.bmWidth + 1;
            DeleteObject(arrow);
        }
        return std::max(w, GetSystemMetrics(SM_CXMENUCHECK));
    }();
    return strip;
}

// The arrow of an item with a submenu on the item's own face, in the item's
// text colours, in the strip at the right end (at the left end, pointing
// left, right to left): the marking font's triangle, as the system draws it.
void DrawSubmenuArrow(TCanvas *Canvas, int Width, int Height, int Index, bool Hot, bool Rtl, TsSkinManager *Manager)
{
    const int strip = std::min(SystemArrowStrip(), Width);
    TFont saved;
    saved.Assign(Canvas->Font());
    Canvas->Font()->SetName("Marlett");
    Canvas->Font()->SetCharset(SYMBOL_CHARSET);
    Canvas->Font()->SetStyle(TFontStyles{});
    Canvas->Font()->SetHeight(-std::max(std::min(strip, Height), 6));
    TRect r = Rtl ? TRect(0, 0, strip, Height) : TRect(Width - strip, 0, Width, Height);
    ItemText(Canvas, Rtl ? "3" : "4", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Index, Hot, Manager);
    Canvas->Font()->Assign(&saved);
}

} // namespace

// ---- Popup items --------------------------------------------------------------

void TsSkinableMenus::PaintFrameStrips(HWND Wnd, HDC DC, TMenuItem *Item, const TRect &ARect, int E)
{
    // Window coordinates: a DC of the client area has its origin moved so.
    std::optional<ekScopes::TWholeWindowDC> frame;
    if (!DC) {
        frame.emplace(Wnd);
        DC = frame->DC();
    }
    if (!DC)
        return;
    TSavedDC saved(DC);
    if (!frame)
        OffsetWindowOrgEx(DC, MenuClientOffset().X, MenuClientOffset().Y, nullptr);
    const int bw = borderWidth_;
    const int w = MenuBGBmp->Width(), h = MenuBGBmp->Height();
    const int top = MenuClientOffset().Y + ARect.Top;
    if (FirstVisible(Item))
        Blit(DC, 0, 0, w, bw, MenuBGBmp, 0, 0);
    if (LastVisible(Item))
        Blit(DC, 0, h - bw, w, bw, MenuBGBmp, 0, h - bw);
    const int left = E + std::max<int>(bw, GetSkinBorderWidth());
    Blit(DC, 0, top, left, ARect.Height(), MenuBGBmp, 0, top);
    Blit(DC, w - bw, top, bw, ARect.Height(), MenuBGBmp, w - bw, top);
}

void TsSkinableMenus::FillColumnGaps(TCanvas *ACanvas, TMenuItem *Item, const TRect &ARect)
{
    TMenuItem *parent = Item->Parent();
    const int index = parent->IndexOf(Item);
    const bool last = index == parent->Count() - 1;
    const TPoint off = MenuClientOffset();
    const int inner = MenuBGBmp->Height() - 2 * off.Y;
    if ((!last && parent->Items(index + 1)->Break() != mbNone) || (last && inner > ARect.Bottom))
        Blit(ACanvas->Handle(), ARect.Left, ARect.Bottom, ARect.Width(), inner - ARect.Bottom, MenuBGBmp,
             ARect.Left + off.X, ARect.Bottom + off.Y);
    if (Item->Break() != mbNone)
        Blit(ACanvas->Handle(), ARect.Left - 4, ARect.Top, 4, inner, MenuBGBmp, ARect.Left - 4 + off.X,
             ARect.Top + off.Y);
}

void TsSkinableMenus::DrawCheckMark(TBitmap *ItemBmp, TMenuItem *Item, int Height, int State)
{
    int mask = Owner->GetMaskIndex("GLOBALINFO", Item->RadioItem() ? "RADIOCHECKED" : "CHECK");
    if (mask < 0)
        mask = Owner->GetMaskIndex("GLOBALINFO", "BOXCHECKED");
    if (mask < 0 || mask >= int(Owner->Masks.size()))
        return;
    const TsMaskData &md = Owner->Masks[size_t(mask)];
    if (md.ImageCount < 1)
        return;
    const int h = md.R.Height() / (std::max(md.MaskType, 0) + 1);
    DrawSkinGlyph(ItemBmp, TPoint{margin_, (Height - h) / 2}, State, 1, md);
}

void TsSkinableMenus::DrawGlyph(TBitmap *ItemBmp, TMenuItem *Item, int ItemWidth)
{
    // Drawn enabled: a disabled item is faded as a whole afterwards. As far
    // from the item's side as from its top: the left side, the right one
    // right to left.
    const bool rtl = RightToLeft(Item);
    if (!Item->Bitmap()->Empty()) {
        const TSize gs = GlyphSize(Item, false);
        const int y = (ItemBmp->Height() - gs.cy) / 2;
        ItemBmp->Canvas()->Draw(rtl ? ItemWidth - y - gs.cx : y, y, Item->Bitmap());
        return;
    }
    TMenu *menu = Item->GetParentMenu();
    TCustomImageList *images = menu ? menu->Images() : nullptr;
    if (!images || Item->ImageIndex() < 0)
        return;
    const int y = (ItemBmp->Height() - images->Height()) / 2;
    images->Draw(ItemBmp->Canvas(), rtl ? ItemWidth - y - images->Width() : y, y, Item->ImageIndex(), true);
}

void TsSkinableMenus::sAdvancedDrawItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State)
{
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!Owner || !item || !item->Parent() || ARect.Width() <= 0 || ARect.Height() <= 0)
        return;
    const int nb = Breaked(item) ? 0 : 1;
    TMenuItem *first = GetFirstItem(item);
    if (first != PopupFirstItem())
        ClearCache();
    if (TempControl) {
        // A speed button that dropped this menu stays hot no longer.
        if (ShowHintStored && Application)
            Application->SetShowHint(AppShowHint);
        TControl *hot = TempControl;
        TempControl = nullptr;
        hot->Perform(CM_MOUSELEAVE, 0, 0);
    }
    HWND wnd = IsNT ? WindowFromDC(ACanvas->Handle()) : nullptr;
    // A face printed off screen: the window is known, the DC is the bitmap's.
    const bool printed = IsNT && !wnd && PrintedMenuWnd;
    if (printed)
        wnd = PrintedMenuWnd;
    int w = 0, h = 0;
    if (wnd) {
        RECT r{};
        GetWindowRect(wnd, &r);
        w = r.right - r.left;
        h = r.bottom - r.top;
    } else {
        w = ParentWidth(ACanvas, item) + 2 * borderWidth_;
        h = ParentHeight(ACanvas, item) + 2 * borderWidth_;
    }
    PrepareMenuBG(first, w, h, wnd);
    if (!MenuBGBmp)
        return;
    const int e = ExtraWidth() * nb;
    if (IsNT && wnd) {
        PaintFrameStrips(wnd, printed ? ACanvas->Handle() : nullptr, item, ARect, e);
    } else if (!wnd && Application && Application->Handle()) {
        MSG pending;
        if (!PeekMessageA(&pending, Application->Handle(), SM_DRAWMENUBORDER, SM_DRAWMENUWNDBORDER, PM_NOREMOVE))
            PostMessageA(Application->Handle(), SM_DRAWMENUBORDER, 0, reinterpret_cast<LPARAM>(item));
    }
    if (item->IsLine()) {
        PaintDivider(ACanvas, ARect, item, MenuBGBmp);
        return;
    }
    if (IsDivText(item)) {
        PaintCaption(ACanvas, ARect, item);
        return;
    }
    SetCurrentItemType(smNormal);
    FillColumnGaps(ACanvas, item, ARect);

    const TPoint off = MenuClientOffset();
    const int ih = int(ARect.Height());
    std::unique_ptr<TBitmap> itemBmp(CreateBmp24(std::max<int>(ARect.Width() - e, 1), ih));
    const int iw = itemBmp->Width();
    // The background under the item first: the item's section may leave
    // parts of it to show through, and a skin may have no item section.
    Blit(itemBmp->Canvas()->Handle(), 0, 0, iw, ih, MenuBGBmp, ARect.Left + e + off.X, ARect.Top + off.Y);
    const int index = Owner->GetSkinIndex("MENUITEM");
    const int state = item->Enabled() && State.Contains(odSelected) ? 1 : 0;
    const bool hot = item->Enabled() && (State.Contains(odSelected) || State.Contains(odHotLight));
    if (Owner->IsValidSkinIndex(index))
        PaintItem(index, "MENUITEM", MakeCacheInfo(MenuBGBmp, off.X, off.Y), true, state, TRect(0, 0, iw, ih),
                  TPoint{ARect.Left + e, ARect.Top}, itemBmp.get(), Owner);
    if (State.Contains(odChecked))
        DrawCheckMark(itemBmp.get(), item, ih, state);
    const bool rtl = RightToLeft(item);
    DrawGlyph(itemBmp.get(), item, iw);

    TCanvas *c = itemBmp->Canvas();
    SetMenuFont(c, item, true);
    if (State.Contains(odDefault))
        c->Font()->SetStyle(c->Font()->Style() + TFontStyles{fsBold});
    // The caption, after the glyph column (before it, right to left).
    const int column = GlyphSize(item, false).cx + 2 * margin_ + spacing_;
    TRect tr(0, 0, iw, ih);
    if (rtl)
        tr.Right -= column;
    else
        tr.Left += column;
    String text = item->Caption();
    unsigned flags = MenuAlignFlags[std::clamp(int(alignment_), 0, 2)];
    if (!text.empty() && text[0] == '\x08') {
        text = text.substr(1) + "      ";
        flags = DT_RIGHT;
    }
    flags |= DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    if (rtl)
        flags |= DT_RIGHT;
    ItemText(c, text, tr, flags, index, hot, Owner);
    // The shortcut, right-aligned 8 pixels before the item's right edge;
    // right to left it starts 6 pixels from the left edge.
    if (const String keys = item->ShortCut() ? ShortCutToText(item->ShortCut()) : String(); !keys.empty()) {
        TRect kr(0, 0, 1, 0);
        ekDrawText(c->Handle(), keys, kr, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
        TRect sr(rtl ? 6 : iw - kr.Width() - 8, 0, iw - 8, ih);
        ItemText(c, keys, sr, DT_VCENTER | DT_SINGLELINE, index, hot, Owner);
    }
    const bool submenu = item->Count() > 0;
    if (submenu)
        DrawSubmenuArrow(c, iw, ih, index, hot, rtl, Owner);
    if (OnDrawItem)
        OnDrawItem(item, c, TRect(0, 0, iw, ih), State, smNormal);
    if (!item->Enabled()) {
        // 0.4 of the item over the background under it (rectangle inclusive).
        const int x = ARect.Left + e + off.X, y = ARect.Top + off.Y;
        BlendTransRectangle(itemBmp.get(), 0, 0, MenuBGBmp, TRect(x, y, x + iw - 1, y + ih - 1), 0.4,
                            ColorToSColor(TColor(0xFF00FF)));
    }
    Blit(ACanvas->Handle(), ARect.Left + e, ARect.Top, iw, ih, itemBmp.get(), 0, 0);
    if (!IsNT && e > 0)
        Blit(ACanvas->Handle(), 0, -off.Y, e, MenuBGBmp->Height(), MenuBGBmp, off.X, 0);
    // The item shows its own arrow: the system's, drawn next, stays off it.
    if (submenu)
        ExcludeClipRect(ACanvas->Handle(), ARect.Right - std::min(SystemArrowStrip(), iw), ARect.Top, ARect.Right,
                        ARect.Bottom);
}

void TsSkinableMenus::PaintDivider(TCanvas *ACanvas, const TRect &ARect, TMenuItem *, TBitmap *Bmp)
{
    String section = "DIVIDERV", image = "BORDERSMASK";
    int index = Owner->GetSkinIndex(section);
    if (!Owner->IsValidSkinIndex(index)) {
        section = "TRACKBAR";
        image = "SLIDERCHANNEL";
        index = Owner->GetSkinIndex(section);
    }
    const int mask = Owner->IsValidSkinIndex(index) ? Owner->GetMaskIndex(index, section, image) : -1;
    if (mask < 0 || mask >= int(Owner->Masks.size())) {
        // An etched line: grey above white.
        TRect r = ARect;
        int width = 1;
        DrawRectangleOnDC(ACanvas->Handle(), r, TColor(0x808080), TColor(0xFFFFFF), width);
        return;
    }
    const TPoint off = MenuClientOffset();
    std::unique_ptr<TBitmap> t(CreateBmp24(ARect.Width(), ARect.Height()));
    if (Bmp)
        Blit(t->Canvas()->Handle(), 0, 0, t->Width(), t->Height(), Bmp, ARect.Left + off.X, ARect.Top + off.Y);
    const TCacheInfo ci = MakeCacheInfo(t.get(), 0, 0);
    const int ew = ExtraWidth();
    TRect dr(margin_ + ew + spacing_, 0, t->Width() - margin_, t->Height());
    if (ew + IcoColumnWidth() > dr.Left)
        dr.Left = ew + IcoColumnWidth() + 2;
    if (dr.Width() > 0)
        DrawSkinRect(t.get(), dr, true, ci, Owner->Masks[size_t(mask)], 0, true, Owner);
    Blit(ACanvas->Handle(), ARect.Left, ARect.Top, t->Width(), t->Height(), t.get(), 0, 0);
}

void TsSkinableMenus::PaintCaption(TCanvas *ACanvas, const TRect &ARect, TMenuItem *Item)
{
    const TPoint off = MenuClientOffset();
    std::unique_ptr<TBitmap> t(CreateBmp24(ARect.Width(), ARect.Height()));
    const int ew = ExtraWidth();
    const TRect r(ew + 1, 1, t->Width() - 1, t->Height() - 1);
    const int index = Owner->GetSkinIndex("TOOLBAR");
    if (ew > 0)
        Blit(t->Canvas()->Handle(), 0, 0, ew + 1, t->Height(), MenuBGBmp, ARect.Left + off.X, ARect.Top + off.Y);
    BitBltBorder(t->Canvas()->Handle(), 0, 0, t->Width(), t->Height(), MenuBGBmp->Canvas()->Handle(),
                 ARect.Left + off.X, ARect.Top + off.Y, 1);
    if (Owner->IsValidSkinIndex(index) && r.Width() > 0 && r.Height() > 0) {
        GlobalCacheInfo = MakeCacheInfo(MenuBGBmp, off.X, off.Y);
        PaintItem(index, "TOOLBAR", GlobalCacheInfo, true, 0, r, TPoint{ARect.Left + ew, ARect.Top},
                  t->Canvas()->Handle(), Owner);
        GlobalCacheInfo.Ready = false;
    }
    TCanvas *c = t->Canvas();
    c->Font()->Assign(captionFont_.get());
    const String text = ExtractWord(1, Item->Caption(), TekCharSet("-"));
    ItemText(c, text, TRect(ew, 0, t->Width(), t->Height()), DT_CENTER | DT_VCENTER | DT_SINGLELINE, index, false,
             Owner);
    Blit(ACanvas->Handle(), ARect.Left, ARect.Top, t->Width(), t->Height(), t.get(), 0, 0);
}

// ---- Items of a form's menu bar ------------------------------------------------

void TsSkinableMenus::sAdvancedDrawLineItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State)
{
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!Owner || !item || ARect.Width() <= 0 || ARect.Height() <= 0)
        return;
    // The line the item stands on: that of the form whose bar shows it (a
    // maximized MDI child's item stands on its frame's line).
    TMenu *menu = item->GetParentMenu();
    TsSkinProvider *provider = nullptr;
    if (menu && menu->MergedInto())
        provider = GetSkinProvider(menu->MergedInto());
    if (!provider)
        provider = GetSkinProvider(item);
    if (!provider && menu)
        provider = GetSkinProvider(menu);
    if (!provider)
        provider = MDISkinProvider;
    if (!provider || !provider->MenuLineBmp || provider->MenuLineBmp->Width() == 0 ||
        provider->MenuLineBmp->Height() == 0)
        return;
    const bool enabled = item->Enabled();
    // A disabled item is drawn on its own bitmap and faded over the line.
    std::unique_ptr<TBitmap> t;
    if (!enabled)
        t.reset(CreateBmp24(ARect.Width(), ARect.Height()));
    TCanvas *c = enabled ? ACanvas : t->Canvas();
    const TRect box = enabled ? ARect : TRect(0, 0, ARect.Width(), ARect.Height());
    const TCacheInfo ci = MakeCacheInfo(provider->MenuLineBmp.get(), 0, 0);
    const int index = Owner->GetSkinIndex("MENUITEM");
    // The line's image starts where the bar's items do.
    const int capH = provider->MenuLineTop;
    const bool hot = (enabled && State.Contains(odSelected)) || State.Contains(odHotLight);
    const int s = hot ? 1 : 0;
    if (Owner->IsValidSkinIndex(index)) {
        if (enabled)
            PaintItem(index, "MENUITEM", ci, true, s, ARect, TPoint{ARect.Left, ARect.Top - capH},
                      ACanvas->Handle(), Owner);
        else
            PaintItem(index, "MENUITEM", ci, true, s, box, TPoint{ARect.Left, ARect.Top - capH}, t.get(), Owner);
    }
    // The glyph, 3 pixels from the item's left side (its right one, right
    // to left).
    const bool rtl = RightToLeft(item);
    int gw = 0;
    if (!item->Bitmap()->Empty()) {
        TBitmap *g = item->Bitmap();
        c->Draw(rtl ? box.Right - 3 - g->Width() : box.Left + 3, box.Top + (box.Height() - g->Height()) / 2, g);
        gw = g->Width() - 1;
    } else if (menu && menu->Images() && item->ImageIndex() >= 0) {
        TCustomImageList *images = menu->Images();
        images->Draw(c, rtl ? box.Right - 3 - images->Width() : box.Left + 3,
                     box.Top + (box.Height() - images->Height()) / 2, item->ImageIndex(), true);
        gw = images->Width() - 1;
    }
    SetMenuFont(c, item, true);
    c->Font()->SetStyle(State.Contains(odDefault) ? TFontStyles{fsBold} : TFontStyles{});
    String section = provider->MenuLineSkin();
    if (section.empty())
        section = "MENULINE";
    const int lineIndex = Owner->GetSkinIndex(section);
    TRect tr(box.Left + margin_, box.Top, box.Right - margin_, box.Bottom);
    if (rtl)
        tr.Right -= gw;
    else
        tr.Left += gw;
    unsigned flags = MenuAlignFlags[std::clamp(int(alignment_), 0, 2)] | DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                     DT_EXPANDTABS;
    if (State.Contains(odNoAccel))
        flags |= DT_HIDEPREFIX;
    ItemText(c, item->Caption(), tr, flags, lineIndex, hot, Owner);
    if (const String keys = item->ShortCut() ? ShortCutToText(item->ShortCut()) : String(); !keys.empty()) {
        // Right-aligned inside the item, 8 pixels before its right edge.
        TRect sr(box.Left + 2 * margin_, box.Top, box.Right - 8, box.Bottom);
        ItemText(c, keys, sr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS, lineIndex, hot, Owner);
    }
    if (OnDrawItem)
        OnDrawItem(item, c, box, State, smTopLine);
    if (!enabled) {
        TRect src = ARect;
        OffsetRect(src, 0, -capH);
        SumBmpRect(t.get(), provider->MenuLineBmp.get(), TsColor{0x66, 0x66, 0x66, 0}, src, TPoint{0, 0});
        Blit(ACanvas->Handle(), ARect.Left, ARect.Top, t->Width(), t->Height(), t.get(), 0, 0);
    }
}
