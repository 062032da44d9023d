/*
 * Hooks the application's menus to a skin and measures, paints and shapes their popups. InitItems
 * walks the components the application owns and puts measure and draw handlers on menu items that
 * have none. When a popup opens, sMeasureItem sees a new first item, drops the previous popup's
 * data and fetches the extra line; PrepareMenuBG then builds one background bitmap, and
 * DrawWndBorder takes over the window and cuts its corners. What is known of the open popup sits
 * in variables shared by the whole unit, keyed by its first item, so they describe one popup at a
 * time until ClearCache empties them.
 */
#include "sSkinMenus.h"

#include <algorithm>
#include <cmath>
#include "Forms.h"
#include "sBlendGraph.h"
#include "sConst.h"
#include "sGraphUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sSkinProvider.h"
#include "sVclUtils.h"
#include "ekUtils.h"

// Set once a popup item has been measured by this painter; it is not taken back here.
bool ekCanHookMenu = false;
// Wins over the screen's menu font when set.
TFont *CustomMenuFont = nullptr;
TsSkinProvider *MDISkinProvider = nullptr;
// The background of the current popup, owned by this unit. A null pointer makes PrepareMenuBG
// build it again, so whoever deletes the bitmap must also clear the pointer.
TBitmap *MenuBGBmp = nullptr;
HWND PrintedMenuWnd = nullptr;

namespace {

// ---- The cache of the open popup ------------------------------------------

TMenuItem *CachedFirstItem = nullptr;
// Left by the last sMeasureItem call or by SetCurrentItemType; GetItemWidth relies on it instead
// of looking at the item itself.
TsMenuItemType CurrentItemType = smNormal;
// Where the popup's client area lies in its window (see MenuClientOffset).
TPoint ClientOffset{3, 3};

// The extra line of the current popup.
struct TExtraLine {
    String Section;
    String Caption;
    std::unique_ptr<TBitmap> Glyph;
    bool Visible = false;
    // The data belongs to the current popup and need not be asked for again until ClearCache.
    bool Fetched = false;
    // True while the application's handler runs, so that measuring started from inside it does not
    // fetch a second time.
    bool Fetching = false;
};
TExtraLine &Extra()
{
    // Outlives every static: the unit's last ClearCache may run late.
    static auto *extra = new TExtraLine;
    return *extra;
}

int MenuGlyphWidth = 0;
// Computed along with the popup's background, so it is 0 until the first one has been prepared.
int IcoLineWidth = 0;

// Stands in the extra line until the application's handler puts another caption in its place.
constexpr const char *DefaultExtraCaption = "Don`t forget OnGetExtraLineData event...";
// The window property that keeps the procedure of a popup window the painter
// took over (the window's own GWL_USERDATA stays its own).
constexpr const char *OldProcProp = "ekMenuOldProc";

// The painter's own handlers, matched by their code alone: a handler that
// another painter installed is the painter's too.
template <typename Ev, typename M> bool IsPainterHandler(const Ev &Event, M Method)
{
    if (!Event)
        return false;
    // The object is taken from the event itself, so the two sides can differ only in the method.
    return Event == Ev(static_cast<TsSkinableMenus *>(Event.Data()), Method);
}

LRESULT CALLBACK MenuWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Read before the switch, because WM_NCDESTROY removes the property and the message must still
    // reach the old procedure afterwards.
    auto old = reinterpret_cast<WNDPROC>(GetPropA(Wnd, OldProcProp));
    switch (Msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        // The painter draws the whole window from the popup's background.
        return 1;
    case WM_NCDESTROY:
        // The window goes: it gets its own procedure back.
        RemovePropA(Wnd, OldProcProp);
        if (old)
            SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        break;
    case WM_DESTROY:
        // The cached background and extra line belong to the popup that is closing; the next one
        // starts afresh.
        ClearCache();
        break;
    default:
        break;
    }
    return old ? CallWindowProcA(old, Wnd, Msg, WParam, LParam) : DefWindowProcA(Wnd, Msg, WParam, LParam);
}

// Text height of "W" times 1.25, rounded with halves to the even neighbour.
int ScaledLineHeight(TCanvas *ACanvas)
{
    // A text height of 10 gives 12.5 and so 12, while 14 gives 17.5 and so 18.
    return int(std::nearbyint(ACanvas->TextHeight("W") * 1.25));
}

String ShortCutText(TMenuItem *Item) { return Item->ShortCut() ? ShortCutToText(Item->ShortCut()) : String(); }

} // namespace

TPoint MenuClientOffset() { return ClientOffset; }
TMenuItem *PopupFirstItem() { return CachedFirstItem; }
int IcoColumnWidth() { return IcoLineWidth; }
TsMenuItemType CurrentMenuItemType() { return CurrentItemType; }
void SetCurrentItemType(TsMenuItemType Value) { CurrentItemType = Value; }

// Assigns the whole font anew, so styles such as bold must be set after this call. With neither a
// custom nor a screen font the canvas keeps its own.
void SetMenuFont(TCanvas *ACanvas, TMenuItem *Item, bool WithCharset)
{
    if (CustomMenuFont)
        ACanvas->Font()->Assign(CustomMenuFont);
    else if (Screen && Screen->MenuFont())
        ACanvas->Font()->Assign(Screen->MenuFont());
    if (!WithCharset || !Item)
        return;
    // The charset of the form that owns the menu replaces the one of the menu font, for captions
    // in that form's script.
    if (TCustomForm *form = GetOwnerForm(Item->GetParentMenu()))
        ACanvas->Font()->SetCharset(form->Font()->Charset());
}

// Makes the next popup start over. The extra line's caption, section and glyph may stay behind,
// because FetchExtraData overwrites them before it marks them valid again.
void ClearCache()
{
    CachedFirstItem = nullptr;
    delete MenuBGBmp;
    MenuBGBmp = nullptr;
    Extra().Visible = false;
    Extra().Fetched = false;
}

// Drops only the bitmap. The popup's identity and its extra-line data stay, so the background can
// be rebuilt without asking the application again.
void DeleteUnusedBmps(bool)
{
    delete MenuBGBmp;
    MenuBGBmp = nullptr;
}

// The item's own bitmap comes first. Without one, Real asks for what the item itself has and gets
// zero, while layout code gets the space to reserve: the image list's size, else 16 by 16.
TSize GlyphSize(TMenuItem *Item, bool Real)
{
    if (!Item->Bitmap()->Empty())
        return TSize{Item->Bitmap()->Width(), Item->Bitmap()->Height()};
    if (Real)
        return TSize{0, 0};
    if (TMenu *menu = Item->GetParentMenu(); menu && menu->Images())
        return TSize{menu->Images()->Width(), menu->Images()->Height()};
    return TSize{16, 16};
}

// Tells whether the item lies beyond the first column, which alone sits beside the extra line. An
// item's own break is tested before the item is recognised: with A, B, C (break) and D, the answer
// is false for A and B, true for C and D.
bool Breaked(TMenuItem *Item)
{
    if (!Extra().Fetched || !Item->Parent())
        return false;
    TMenuItem *parent = Item->Parent();
    for (int i = 0; i < parent->Count(); ++i) {
        if (parent->Items(i)->Break() != mbNone)
            return true;
        if (parent->Items(i) == Item)
            break;
    }
    return false;
}

// The first sibling serves as the identity of a popup: two items with the same one belong to the
// same popup.
TMenuItem *GetFirstItem(TMenuItem *Item)
{
    TMenuItem *parent = Item ? Item->Parent() : nullptr;
    return parent && parent->Count() > 0 ? parent->Items(0) : nullptr;
}

bool ChildIconPresent()
{
    if (!MDISkinProvider || !MDISkinProvider->Form || MDISkinProvider->Form->FormStyle() != fsMDIForm)
        return false;
    TCustomForm *child = MDISkinProvider->Form->ActiveMDIChild();
    return child && child->WindowState() == wsMaximized && child->Icon();
}

// ===========================================================================
// The painter
// ===========================================================================

TsSkinableMenus::TsSkinableMenus(TComponent *AOwner)
    : Owner(dynamic_cast<TsSkinManager *>(AOwner)), captionFont_(std::make_unique<TFont>())
{
}

TsSkinableMenus::~TsSkinableMenus() { Owner = nullptr; }

void TsSkinableMenus::UpdateMenus()
{
    if (Owner)
        SetActive(Owner->SkinData->Active);
}

TBitmap *TsSkinableMenus::PopupBackground() const { return MenuBGBmp; }

// Gives 0 whenever the line is switched off or hidden, so positions can add it without a test of
// their own.
int TsSkinableMenus::ExtraWidth(bool) const
{
    if (!Owner || !Owner->MenuSupport()->UseExtraLine() || !Extra().Visible)
        return 0;
    return Owner->MenuSupport()->ExtraLineWidth();
}

// A lone "-" passes too, so callers that tell captions from separators ask IsLine first.
bool TsSkinableMenus::IsDivText(TMenuItem *Item)
{
    const String &c = Item->Caption();
    return !c.empty() && c.front() == '-' && c.back() == '-';
}

bool TsSkinableMenus::IsTopLine(TMenuItem *Item)
{
    TMenu *menu = Item->GetParentMenu();
    return dynamic_cast<TMainMenu *>(menu) && Item->Parent() == menu->Items();
}

bool TsSkinableMenus::IsPopupItem(TMenuItem *Item) { return dynamic_cast<TPopupMenu *>(Item->GetParentMenu()); }

// Side margins apply to any item, but the top margin only to the first of the popup and the bottom
// one only to the last; a single item gets both.
TRect TsSkinableMenus::ItemRect(TMenuItem *Item, const TRect &R) const
{
    TRect r = R;
    r.Left += CursorMarginH();
    r.Right -= CursorMarginH();
    if (TMenuItem *parent = Item->Parent(); parent && parent->Count() > 0) {
        if (parent->Items(0) == Item)
            r.Top += CursorMarginV();
        if (parent->Items(parent->Count() - 1) == Item)
            r.Bottom -= CursorMarginV();
    }
    return r;
}

// ---- Hooking ----------------------------------------------------------------

void TsSkinableMenus::SetActive(bool Value)
{
    // A repeated value does no new walk, so items created in the meantime are not picked up by
    // this call.
    if (Value == Active)
        return;
    InitItems(Value);
}

// Fills only empty handlers and later removes only the painter's own, so what the application
// assigned survives switching the skin on and off.
void TsSkinableMenus::SetPopupHandlers(TMenuItem *Item, bool AActive)
{
    if (AActive) {
        if (!Item->OnAdvancedDrawItem)
            Item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawItem);
        if (!Item->OnMeasureItem)
            Item->OnMeasureItem = TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureItem);
        return;
    }
    if (IsPainterHandler(Item->OnAdvancedDrawItem, &TsSkinableMenus::sAdvancedDrawItem))
        Item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent();
    if (IsPainterHandler(Item->OnMeasureItem, &TsSkinableMenus::sMeasureItem))
        Item->OnMeasureItem = TMenuMeasureItemEvent();
}

void TsSkinableMenus::InitItems(bool AActive)
{
    // The flag is recorded even when the walk below is skipped, for instance at design time.
    Active = AActive;
    if (!Owner || Owner->ComponentState().Contains(csDesigning) || !Application)
        return;
    const bool popups = Owner->SkinnedPopups();
    // Depth first through everything the application owns; a component that
    // fails is reported and the walk goes on with the next one.
    auto visit = [&](auto &&self, TComponent *Parent) -> void {
        for (int i = 0; i < Parent->ComponentCount(); ++i) {
            TComponent *c = Parent->Components(i);
            try {
                // A control is no menu (the cheap test goes first: most
                // components are controls).
                if (c->AsControl()) {
                    // only what it owns is looked at
                } else if (auto *main = dynamic_cast<TMainMenu *>(c)) {
                    // The bar's own items and the items in its submenus take different handlers,
                    // hence the two steps. Neither depends on the popups setting, which governs
                    // only the two branches below.
                    InitMenuLine(main, AActive);
                    for (int j = 0; j < main->Items()->Count(); ++j)
                        HookItem(main->Items()->Items(j), AActive);
                } else if (auto *popup = dynamic_cast<TPopupMenu *>(c)) {
                    if (popups)
                        HookPopupMenu(popup, AActive);
                } else if (auto *item = dynamic_cast<TMenuItem *>(c)) {
                    // Items of a main menu are left out here, since the main menu's branch reaches
                    // them through its item tree.
                    if (popups && !dynamic_cast<TMainMenu *>(item->GetParentMenu()))
                        HookItem(item, AActive);
                }
                // Runs inside the try block, so a failure that escapes from below is reported here
                // and the walk goes on with the next component.
                self(self, c);
            } catch (...) {
                Application->HandleException(this);
            }
        }
    };
    visit(visit, Application);
}

// Works on the children and deeper levels, never on Item itself. When switching on, bar items are
// passed over, because a popup handler would take the place meant for the bar's.
void TsSkinableMenus::HookItem(TMenuItem *Item, bool AActive)
{
    for (int i = 0; i < Item->Count(); ++i) {
        TMenuItem *child = Item->Items(i);
        if (!AActive || !IsTopLine(child))
            SetPopupHandlers(child, AActive);
        HookItem(child, AActive);
    }
}

void TsSkinableMenus::HookPopupMenu(TPopupMenu *PopupMenu, bool AActive)
{
    // The measure and draw events are raised only for an owner-drawn menu, so handlers alone would
    // have no effect.
    PopupMenu->SetOwnerDraw(AActive);
    TMenuAnimation animation = PopupMenu->MenuAnimation();
    if (AActive)
        animation.Include(maNone);
    else
        animation.Exclude(maNone);
    PopupMenu->SetMenuAnimation(animation);
    HookItem(PopupMenu->Items(), AActive);
}

void TsSkinableMenus::InitMenuLine(TMainMenu *MainMenu, bool AActive)
{
    // The bar items get the painter's handlers only where the application
    // left them unassigned, and lose only the painter's own.
    for (int i = 0; i < MainMenu->Items()->Count(); ++i) {
        TMenuItem *item = MainMenu->Items()->Items(i);
        if (AActive) {
            // Bar items are drawn by the painter only while a skin is active, though the measure
            // handler is set regardless.
            if (Owner && Owner->SkinData->Active && !item->OnAdvancedDrawItem)
                item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawLineItem);
            if (!item->OnMeasureItem)
                item->OnMeasureItem = TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureLineItem);
        } else {
            if (IsPainterHandler(item->OnAdvancedDrawItem, &TsSkinableMenus::sAdvancedDrawLineItem))
                item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent();
            if (IsPainterHandler(item->OnMeasureItem, &TsSkinableMenus::sMeasureLineItem))
                item->OnMeasureItem = TMenuMeasureItemEvent();
        }
    }
    // A menu that is being destroyed no longer has its drawing mode switched.
    if (!MainMenu->ComponentState().Contains(csDestroying))
        MainMenu->SetOwnerDraw(AActive);
}

// Handles one item without its children, but switches owner drawing for the whole menu it sits in.
void TsSkinableMenus::InitItem(TMenuItem *Item, bool AActive)
{
    if (TMenu *menu = Item->GetParentMenu())
        menu->SetOwnerDraw(AActive);
    if (!AActive) {
        SetPopupHandlers(Item, false);
        return;
    }
    if (IsTopLine(Item)) {
        if (!Item->OnAdvancedDrawItem)
            Item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawLineItem);
        if (!Item->OnMeasureItem)
            Item->OnMeasureItem = TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureLineItem);
    } else if (Owner && Owner->SkinnedPopups()) {
        SetPopupHandlers(Item, true);
    }
}

// ---- Extra-line data ----------------------------------------------------------

void TsSkinableMenus::FetchExtraData(TMenuItem *First)
{
    TExtraLine &x = Extra();
    if (x.Fetched || !First)
        return;
    // Fetched stays false on this path, so the test is repeated at the next call, and Breaked
    // answers false for this popup.
    if (First->Name() == "SkinSelectItem") {
        // The skin-selection submenu never shows the extra line.
        x.Visible = false;
        return;
    }
    x.Fetching = true;
    try {
        // The defaults are set before the handler is asked, so it only has to change what it wants
        // different.
        x.Section = "EXTRALINE";
        x.Glyph.reset();
        x.Caption = DefaultExtraCaption;
        x.Visible = true;
        if (Owner && Owner->OnGetMenuExtraLineData) {
            TBitmap *glyph = nullptr;
            Owner->OnGetMenuExtraLineData(First, x.Section, x.Caption, glyph, x.Visible);
            // A bitmap the handler gives is owned from here on and freed with the extra line's
            // data.
            x.Glyph.reset(glyph);
        }
        x.Caption = DelChars(x.Caption, '&');
        if (!x.Visible)
            x.Glyph.reset();
        // Set only after the handler has succeeded; after an exception the next call asks again.
        x.Fetched = true;
    } catch (...) {
        x.Fetching = false;
        throw;
    }
    x.Fetching = false;
}

// ---- Measuring ----------------------------------------------------------------

void TsSkinableMenus::sMeasureItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height)
{
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!item || item->ComponentState().Contains(csDestroying))
        return;
    ekCanHookMenu = true;
    TMenuItem *first = GetFirstItem(item);
    // A different first item means another popup has opened. ClearCache also clears the remembered
    // item, so the new one is stored after it.
    if (first != CachedFirstItem) {
        ClearCache();
        CachedFirstItem = first;
    }
    if (item->IsLine())
        CurrentItemType = smDivider;
    else if (IsDivText(item))
        CurrentItemType = smCaption;
    else
        CurrentItemType = smNormal;
    if (!Extra().Fetching)
        FetchExtraData(first);
    SetMenuFont(ACanvas, item, true);
    // A default item is drawn bold.
    if (item->Default())
        ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + TFontStyles{fsBold});
    String text;
    if (CurrentItemType == smCaption)
        text = "-" + item->Caption() + "-";
    else if (CurrentItemType == smNormal)
        text = item->Caption() + ShortCutText(item);
    TRect r(0, 0, 1, 0);
    ekDrawText(ACanvas->Handle(), text, r, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    // Glyph space is counted twice, once on each side of the text: a glyph of 16 and a text of 80
    // give 112, plus the margins and spacing.
    Width = 2 * GlyphSize(item, false).cx + r.Width() + 3 * margin_ + spacing_;
    // Only the first column makes room for the extra line; items after a column break would
    // otherwise widen their own column for nothing.
    if (Extra().Visible && !Breaked(item))
        Width += ExtraWidth();
    // Comes after the text is measured, because GetItemHeight sets the plain menu font again and
    // the bold style would be lost.
    Height = GetItemHeight(ACanvas, item);
}

int TsSkinableMenus::GetItemHeight(TCanvas *ACanvas, TMenuItem *Item)
{
    SetMenuFont(ACanvas, Item, false);
    if (Item->IsLine())
        return 2;
    const int h = ScaledLineHeight(ACanvas);
    if (IsDivText(Item))
        return h + 2 * margin_;
    // The taller of text and glyph decides: a scaled line of 16 beside a glyph of 24 gives 24 plus
    // both margins.
    return std::max(h, int(GlyphSize(Item, false).cy)) + 2 * margin_;
}

void TsSkinableMenus::sMeasureLineItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height)
{
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!item)
        return;
    Height = GetSystemMetrics(SM_CYMENU) - 1;
    SetMenuFont(ACanvas, item, false);
    // A default item is drawn bold on the bar as in a popup.
    if (item->Default())
        ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + TFontStyles{fsBold});
    // The width passed in is a lower bound, so a short caption never makes the item narrower.
    Width = std::max(Width, ACanvas->TextWidth(item->Caption() + ShortCutText(item)));
}

// Needs CurrentItemType to be right for Item beforehand. Unlike sMeasureItem it adds the extra
// line in any column.
int TsSkinableMenus::GetItemWidth(TCanvas *ACanvas, TMenuItem *Item)
{
    SetMenuFont(ACanvas, Item, false);
    String text;
    if (CurrentItemType == smCaption)
        text = "-" + Item->Caption() + "-";
    else if (CurrentItemType == smNormal)
        text = Item->Caption() + ShortCutText(Item);
    TRect r(0, 0, 1, 0);
    ekDrawText(ACanvas->Handle(), text, r, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    int w = 2 * GlyphSize(Item, false).cx + r.Width() + 3 * margin_ + spacing_;
    if (Extra().Visible)
        w += ExtraWidth();
    return w;
}

// Adds up the widest item of each column. Widest items of 100 and 80 in two columns give (100 +
// 12) + 4 + (80 + 12) = 208. Measuring goes through sMeasureItem, so the shared item type and
// popup identity change on the way.
int TsSkinableMenus::ParentWidth(TCanvas *ACanvas, TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    if (!parent)
        return 0;
    int total = 0, colMax = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem *it = parent->Items(i);
        if (!it->Visible())
            continue;
        // The item with the break already belongs to the new column, so the finished one is added
        // before it is measured.
        if (it->Break() != mbNone) {
            total += colMax + 4;
            colMax = 0;
        }
        int w = 0, h = 0;
        sMeasureItem(it, ACanvas, w, h);
        colMax = std::max(w + 12, colMax);
    }
    return total + colMax;
}

int TsSkinableMenus::ParentHeight(TCanvas *ACanvas, TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    if (!parent)
        return 0;
    int cur = 0, most = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem *it = parent->Items(i);
        if (!it->Visible())
            continue;
        if (it->Break() != mbNone) {
            most = std::max(most, cur);
            cur = GetItemHeight(ACanvas, it);
        } else {
            cur += GetItemHeight(ACanvas, it);
        }
    }
    // The last column has no break after it and is compared only here: columns of 60 and 40 give
    // 60.
    return std::max(cur, most);
}

int TsSkinableMenus::GetSkinBorderWidth()
{
    // A negative width means not determined yet, so the skin is searched once. No border image
    // gives 0; an image with a width below 1 counts as 3.
    if (SkinBorderWidth < 0 && Owner) {
        const int m = Owner->GetMaskIndex("MAINMENU", "BORDERSMASK");
        if (m >= 0 && m < int(Owner->Masks.size())) {
            SkinBorderWidth = Owner->Masks[size_t(m)].BorderWidth;
            if (SkinBorderWidth < 1)
                SkinBorderWidth = 3;
        } else {
            SkinBorderWidth = 0;
        }
    }
    return std::max(SkinBorderWidth, 0);
}

// ---- The popup background -------------------------------------------------------

void TsSkinableMenus::PrepareMenuBG(TMenuItem *Item, int Width, int Height, HWND Wnd)
{
    if (!Owner || !Item)
        return;
    TMenuItem *first = GetFirstItem(Item);
    // The background is built once per popup, and later calls reuse it even if they bring another
    // size.
    if (MenuBGBmp && first == CachedFirstItem)
        return;
    FetchExtraData(first);
    CachedFirstItem = first;
    // Where the items lie in the window: from the window itself when there
    // is one (Wine's popups have no frame outside their client area).
    ClientOffset = TPoint{3, 3};
    if (Wnd) {
        RECT wr{};
        POINT origin{0, 0};
        // A window at 100 whose client area starts at 103 gives an offset of 3. If either call
        // fails, the default stays.
        if (GetWindowRect(Wnd, &wr) && ClientToScreen(Wnd, &origin))
            ClientOffset = TPoint{origin.x - wr.left, origin.y - wr.top};
    }
    const int index = Owner->GetSkinIndex("MAINMENU");
    delete MenuBGBmp;
    MenuBGBmp = CreateBmp24(std::max(Width, 0), std::max(Height, 0));
    MenuGlyphWidth = GlyphSize(Item, false).cx;
    IcoLineWidth = margin_ + MenuGlyphWidth + spacing_;
    if (!Owner->IsValidSkinIndex(index)) {
        // Without a menu section the background is the menu colour.
        FillDC(MenuBGBmp->Canvas()->Handle(), TRect(0, 0, MenuBGBmp->Width(), MenuBGBmp->Height()), clMenu);
        return;
    }
    PaintItem(index, "MAINMENU", EmptyCI, true, 0, TRect(0, 0, Width, Height), TPoint{0, 0}, MenuBGBmp, Owner);
    // Taken after the menu face is painted, because the extra line and the icon column are painted
    // over that face.
    const TCacheInfo ci = MakeCacheInfo(MenuBGBmp, 0, 0);
    const int sbw = GetSkinBorderWidth();
    if (Owner->MenuSupport()->UseExtraLine() && Extra().Visible)
        PaintExtraLine(ci, sbw);
    Extra().Glyph.reset();
    // The icon column.
    const String &icoSection = Owner->MenuSupport()->IcoLineSkin();
    const int icoIndex = icoSection.empty() ? -1 : Owner->GetSkinIndex(icoSection);
    // The column lies inside the border at top and bottom; the test keeps its bitmap from having
    // no height.
    if (icoIndex >= 0 && MenuBGBmp->Height() > 2 * sbw) {
        std::unique_ptr<TBitmap> b(CreateBmp24(IcoLineWidth, MenuBGBmp->Height() - 2 * sbw));
        // The column starts right of the border and the extra line: a border of 3 and a line of 20
        // put it at 23.
        PaintItem(icoIndex, icoSection, ci, true, 0, TRect(0, 0, b->Width(), b->Height()),
                  TPoint{ExtraWidth() + sbw, sbw}, b.get(), Owner);
        BitBlt(MenuBGBmp->Canvas()->Handle(), ExtraWidth() + sbw, sbw, b->Width(), b->Height(),
               b->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    // The corners of the border image become cut-outs of the window region.
    ArOR.clear();
    const int mask = Owner->GetMaskIndex(index, "MAINMENU", "BORDERSMASK");
    if (mask >= 0 && mask < int(Owner->Masks.size())) {
        const TsMaskData &md = Owner->Masks[size_t(mask)];
        AddRgn(ArOR, MenuBGBmp->Width(), md, 0, false);
        AddRgn(ArOR, MenuBGBmp->Width(), md, MenuBGBmp->Height() - md.WB, true);
    }
    // Last, because the window's shape is taken from the bitmap's size and the cut-outs gathered
    // just above.
    if (Wnd)
        DrawWndBorder(Wnd, MenuBGBmp);
}

void TsSkinableMenus::PaintExtraLine(const TCacheInfo &CI, int SBW)
{
    TExtraLine &x = Extra();
    const int exIndex = Owner->GetSkinIndex(x.Section);
    const int height = MenuBGBmp->Height() - 2 * SBW;
    if (exIndex < 0 || height <= 0)
        return;
    TekMenuSupport *support = Owner->MenuSupport();
    std::unique_ptr<TBitmap> b(CreateBmp24(support->ExtraLineWidth(), height));
    PaintItem(exIndex, x.Section, CI, true, 0, TRect(0, 0, b->Width(), b->Height()), TPoint{SBW, SBW}, b.get(),
              Owner);
    // The distance from the lower edge to the start of the caption. A glyph 32 high raises it from
    // 12 to 12 + 32 + 8 = 52, so the text begins above the glyph.
    int bottom = 12;
    if (x.Glyph && !x.Glyph->Empty()) {
        bottom += x.Glyph->Height() + 8;
        b->Canvas()->Draw((b->Width() - x.Glyph->Width()) / 2, b->Height() - 12 - x.Glyph->Height(), x.Glyph.get());
    }
    if (!x.Caption.empty()) {
        // The caption runs upward in the extra-line font as the application
        // set it: its own height, weight and style.
        TCanvas *c = b->Canvas();
        c->Font()->Assign(support->ExtraLineFont());
        LOGFONTA lf{};
        GetObjectA(support->ExtraLineFont()->Handle(), sizeof(lf), &lf);
        // Counted in tenths of a degree, so 900 is a quarter turn that makes the text run upward.
        lf.lfEscapement = 900;
        lf.lfOrientation = 900;
        c->Font()->SetHandle(CreateFontIndirectA(&lf));
        const TsGeneralData &gd = Owner->GeneralData[size_t(exIndex)];
        c->Font()->SetColor(gd.FontColor[0]);
        // For turned text the line height lies across the strip: a height of 14 in a strip of 20
        // leaves 3 on the left.
        const int xpos = (b->Width() - c->TextHeight(x.Caption)) / 2;
        c->Brush()->SetStyle(bsClear);
        c->TextRect(TRect(0, 0, b->Width(), b->Height()), xpos, b->Height() - bottom, x.Caption);
    }
    BitBlt(MenuBGBmp->Canvas()->Handle(), SBW, SBW, b->Width(), b->Height(), b->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSkinableMenus::DrawWndBorder(HWND Wnd, TBitmap *Bmp)
{
    // Setting a window region sends messages to the window, so a call arriving while one is in
    // progress is turned away.
    if (BorderBusy || !Wnd || !IsWindow(Wnd))
        return;
    // The window is taken over only once. A second time MenuWndProc would be stored as its own
    // predecessor and call itself without end.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)) != MenuWndProc) {
        const LONG_PTR old = GetWindowLongPtrA(Wnd, GWLP_WNDPROC);
        // The old procedure is stored before the switch, so MenuWndProc finds it from its first
        // message on.
        SetPropA(Wnd, OldProcProp, reinterpret_cast<HANDLE>(old));
        SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuWndProc));
    }
    if (IsNT && Bmp && SendMessageA(Wnd, SM_VORNICCMD, MAKEWPARAM(0, EK_SETUPDATING), 0) == 0) {
        SendMessageA(Wnd, SM_VORNICCMD, MAKEWPARAM(0, EK_DROPPEDDOWN), 0);
        BorderBusy = true;
        HRGN rgn = CreateRectRgn(0, 0, Bmp->Width(), Bmp->Height());
        auto cut = [rgn](const TRect &r) {
            sPaintGdi::TGdiObject<HRGN> part(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
            CombineRgn(rgn, rgn, part.Get(), RGN_DIFF);
        };
        if (ArOR.empty())
            cut(TRect(0, 0, 1, 1));
        for (const TRect &r : ArOR)
            cut(r);
        // On success the system owns the region and it must not be deleted; only after a failure
        // is it still ours to free.
        if (!SetWindowRgn(Wnd, rgn, TRUE))
            DeleteObject(rgn);
    }
    BorderBusy = false;
}

bool InstallMenuPainter()
{
    // Registers how a menu painter is made, so a skin manager can get one through the base type
    // alone.
    MakeMenuPainter = [](TsSkinManager *Owner) -> std::unique_ptr<TsMenuPainter> {
        return std::make_unique<TsSkinableMenus>(Owner);
    };
    return true;
}

namespace {
// The popup cache goes with the program.
struct TMenuCacheEnd {
    // Runs at program end. The extra-line object itself is never destroyed, so it can still be
    // reached here and only its contents are released.
    ~TMenuCacheEnd()
    {
        ClearCache();
        Extra().Caption.clear();
        Extra().Section.clear();
        Extra().Glyph.reset();
    }
} menuCacheEnd;
} // namespace
