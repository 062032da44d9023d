// A skinned popup menu as the user sees it: opened with TrackPopupMenu and
// closed by a timer's EndMenu, its pixels read back from the window (the
// arrow of an item with a submenu among them); also a popup menu made at run
// time beside a skinned tool bar.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "MenuFixture.h"
#include "PngSave.h"
#include "SysUtils.h"
#include "sToolBar.h"

using namespace menus;

namespace {

// A popup of five items owned by a form: a checked one, a divider, one with
// a shortcut, a disabled one and a plain last one.
struct SamplePopup {
    explicit SamplePopup(TComponent *Owner) : Menu(new TPopupMenu(Owner))
    {
        Checked = Add("Checked item");
        Checked->SetChecked(true);
        Divider = Add("-");
        Shortcut = Add("Save");
        Shortcut->SetShortCut(scCtrl | 'S');
        Disabled = Add("Disabled item");
        Disabled->SetEnabled(false);
        Plain = Add("Plain item");
    }
    TMenuItem *Add(const char *Caption)
    {
        auto *item = new TMenuItem(Menu);
        item->SetCaption(Caption);
        Menu->Items()->Add(item);
        return item;
    }
    TPopupMenu *Menu;
    TMenuItem *Checked, *Divider, *Shortcut, *Disabled, *Plain;
};

// Pixels of a rectangle of the shot that differ from the background by more
// than Tolerance.
int Differing(const MenuShot &S, const RECT &R, int Tolerance)
{
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            if (ColourDistance(PixelOf(S.Window.get(), x, y), PixelOf(S.Background.get(), x, y)) > Tolerance)
                ++n;
    return n;
}

// The largest distance from the background in a rectangle of the window.
int Contrast(const MenuShot &S, const RECT &R)
{
    int d = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            d = std::max(d, ColourDistance(PixelOf(S.Window.get(), x, y), PixelOf(S.Background.get(), x, y)));
    return d;
}

} // namespace

class PopupPaint : public testing::TestWithParam<const char *> {};

TEST_P(PopupPaint, ShowsTheSkinsBackgroundCheckMarkAndDivider)
{
    auto m = LoadSkin(GetParam());
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f;
    SamplePopup p(f.Form);
    Painter(m.get())->HookPopupMenu(p.Menu, true);
    ASSERT_TRUE(p.Menu->OwnerDraw());

    const MenuShot s = OpenMenu(p.Menu, std::string("menus-popup-") + GetParam());
    ASSERT_TRUE(s.Open);
    ASSERT_TRUE(s.Background) << "the painter built no background";
    ASSERT_EQ(s.Items.size(), 5u);
    EXPECT_EQ(s.Window->Width(), s.Background->Width());
    EXPECT_EQ(s.Window->Height(), s.Background->Height());
    EXPECT_EQ(MenuBGBmp, nullptr) << "the background is freed with the popup window";

    // The background: the skin's menu face, shown as it is beside and below
    // the items and right of the last item's caption.
    const int mm = m->GetSkinIndex("MAINMENU");
    ASSERT_TRUE(m->IsValidSkinIndex(mm));
    const RECT plain = s.Items[4];
    const POINT probes[] = {{s.Window->Width() / 2, 1},
                            {plain.right - 6, (plain.top + plain.bottom) / 2},
                            {s.Window->Width() - 2, s.Window->Height() / 2}};
    for (const POINT &pt : probes) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), pt.x, pt.y), PixelOf(s.Background.get(), pt.x, pt.y)), 4);
    }
    const COLORREF face = PixelOf(s.Background.get(), plain.right - 6, (plain.top + plain.bottom) / 2);
    EXPECT_LE(ColourDistance(face, ColorToRGB(m->GeneralData[size_t(mm)].Color)), 24);

    // The check mark: drawn in the checked item's glyph column, not in the
    // plain item's.
    const RECT checked = s.Items[0];
    auto column = [](const RECT &R) { return RECT{R.left, R.top, R.left + 22, R.bottom}; };
    EXPECT_GT(Differing(s, column(checked), 40), 6);
    EXPECT_EQ(Differing(s, column(plain), 40), 0);

    // The divider: two pixels high, drawn from the skin's divider image
    // across the item (not the etched fallback of grey over white).
    const RECT div = s.Items[1];
    EXPECT_EQ(div.bottom - div.top, 2);
    const COLORREF line = PixelOf(s.Window.get(), (div.left + div.right) / 2, div.top);
    EXPECT_GT(ColourDistance(line, PixelOf(s.Background.get(), (div.left + div.right) / 2, div.top)), 8);
    EXPECT_NE(line, RGB(0x80, 0x80, 0x80));

    // A disabled item keeps 0.4 of its caption over the background: its text
    // stands out about 0.4 as far as a plain item's.
    const int plainText = Contrast(s, RECT{30, plain.top, 90, plain.bottom});
    const int disabledText = Contrast(s, RECT{30, s.Items[3].top, 90, s.Items[3].bottom});
    EXPECT_GT(plainText, 60);
    EXPECT_GT(disabledText, plainText / 5);
    EXPECT_LT(disabledText, plainText * 6 / 10);
}

INSTANTIATE_TEST_SUITE_P(Skins, PopupPaint, testing::Values("Porcelain", "Ironstone", "Glacier"));

// An item with a submenu shows its arrow on its own face, plain and hot:
// at the right end of the item, where the system puts its arrow, the strip
// is the item's face (no square of the system's menu or highlight colour)
// with the arrow standing out from it.
TEST_P(PopupPaint, ASubmenuArrowSitsOnTheItemsOwnFace)
{
    auto m = LoadSkin(GetParam());
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f;
    auto *menu = new TPopupMenu(f.Form);
    auto *more = new TMenuItem(menu);
    more->SetCaption("More");
    menu->Items()->Add(more);
    auto *inner = new TMenuItem(menu);
    inner->SetCaption("Inner");
    more->Add(inner);
    auto *plain = new TMenuItem(menu);
    plain->SetCaption("Plain");
    menu->Items()->Add(plain);
    Painter(m.get())->HookPopupMenu(menu, true);
    for (const bool hot : {false, true}) {
        SCOPED_TRACE(hot ? "hot" : "plain");
        const std::string name = std::string("menus-submenu-arrow-") + (hot ? "hot-" : "") + GetParam();
        const MenuShot s = hot ? OpenMenuWithHotItem(menu, 1, name) : OpenMenu(menu, name);
        ASSERT_TRUE(s.Open);
        ASSERT_EQ(s.Items.size(), 2u);
        const RECT item = s.Items[0];
        const COLORREF system = GetSysColor(hot ? COLOR_HIGHLIGHT : COLOR_MENU);
        int square = 0, ink = 0, face = 0, all = 0;
        for (int y = item.top + 2; y < item.bottom - 2; ++y) {
            // The item's face in this row, left of the strip.
            const COLORREF own = PixelOf(s.Window.get(), item.right - 24, y);
            for (int x = item.right - 16; x < item.right - 1; ++x, ++all) {
                const COLORREF c = PixelOf(s.Window.get(), x, y);
                square += c == system && own != system;
                ink += ColourDistance(c, own) > 60;
                face += ColourDistance(c, own) <= 24;
            }
        }
        EXPECT_EQ(square, 0) << "the system's square under the arrow";
        EXPECT_GE(ink, 6) << "the arrow";
        EXPECT_GT(face, all / 2) << "the item's face around the arrow";
    }
}

TEST(PopupPaint, IconColumnExtraLineAndHotItem)
{
    auto m = LoadSkin("Glacier");
    m->MenuSupport()->SetIcoLineSkin("ICOLINE");
    m->MenuSupport()->SetUseExtraLine(true);
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(12);
    font.SetStyle(TFontStyles{fsBold});
    m->MenuSupport()->SetExtraLineFont(&font);
    SkinnedForm f;
    SamplePopup p(f.Form);
    Painter(m.get())->HookPopupMenu(p.Menu, true);

    const MenuShot s = OpenMenuWithHotItem(p.Menu, 2, "menus-popup-extra-hot");
    ASSERT_TRUE(s.Open);
    ASSERT_TRUE(s.Background);
    const int e = m->MenuSupport()->ExtraLineWidth();
    const RECT plain = s.Items[4];
    const int midY = (plain.top + plain.bottom) / 2;
    const COLORREF face = PixelOf(s.Background.get(), plain.right - 6, midY);
    const int ico = m->GetSkinIndex("ICOLINE");
    const int extra = m->GetSkinIndex("EXTRALINE");
    // The icon column beside the items, in its own section's colour.
    ASSERT_TRUE(m->IsValidSkinIndex(ico));
    EXPECT_GT(ColourDistance(PixelOf(s.Window.get(), plain.left + e + 8, midY), face), 6);
    // The extra line down the left, with its caption running upward.
    if (m->IsValidSkinIndex(extra)) {
        int ink = 0;
        for (int y = 4; y < s.Window->Height() - 4; ++y)
            for (int x = 4; x < e; ++x)
                if (ColourDistance(PixelOf(s.Window.get(), x, y), PixelOf(s.Window.get(), 4, 4)) > 60)
                    ++ink;
        EXPECT_GT(ink, 20) << "the extra line shows its caption";
    }
    // The hot item: the cursor moved down twice, past the divider to "Save".
    auto hot = [&s](int I) {
        const RECT r = s.Items[size_t(I)];
        const int y = (r.top + r.bottom) / 2;
        return ColourDistance(PixelOf(s.Window.get(), r.right - 10, y), PixelOf(s.Background.get(), r.right - 10, y)) >
               20;
    };
    EXPECT_TRUE(hot(2));
    int hotRows = 0;
    for (int i : {0, 2, 3, 4})
        hotRows += hot(i) ? 1 : 0;
    EXPECT_EQ(hotRows, 1) << "one item shows the hot look";
}

// A menu's default item writes its caption bold: the same caption on a
// default item and on a plain one below it, the default one's strokes cover
// clearly more of its row (the system does not tell an owner-drawn item
// that it is the default).
TEST(PopupPaint, TheDefaultItemWritesItsCaptionBold)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    SamplePopup p(f.Form);
    p.Plain->SetCaption(p.Shortcut->Caption());
    p.Shortcut->SetShortCut(0);
    p.Shortcut->SetDefault(true);
    Painter(m.get())->HookPopupMenu(p.Menu, true);

    const MenuShot s = OpenMenu(p.Menu, "menus-popup-default");
    ASSERT_TRUE(s.Open);
    ASSERT_EQ(s.Items.size(), 5u);
    // The caption's strokes, clear of the glyph column and the window's frame.
    auto caption = [&](const RECT &R) {
        return Differing(s, RECT{R.left + 24, R.top + 1, R.left + 100, R.bottom - 1}, 60);
    };
    const int bold = caption(s.Items[2]), plain = caption(s.Items[4]);
    EXPECT_GT(plain, 10) << "the plain item shows its caption";
    EXPECT_GT(bold, plain * 5 / 4) << "the default item's caption is not bold";
}

TEST(PopupPaint, WithoutAMenuSectionTheBackgroundIsTheMenuColour)
{
    TsSkinManager bare(nullptr);
    bare.AfterConstruction();
    TsSkinableMenus *p = Painter(&bare);
    ASSERT_NE(p, nullptr);
    TPopupMenu menu(nullptr);
    auto *item = new TMenuItem(&menu);
    item->SetCaption("Item");
    menu.Items()->Add(item);
    p->PrepareMenuBG(item, 40, 30, nullptr);
    ASSERT_NE(MenuBGBmp, nullptr);
    EXPECT_EQ(PixelOf(MenuBGBmp, 20, 15), COLORREF(ColorToRGB(clMenu)));
    EXPECT_EQ(PixelOf(MenuBGBmp, 0, 0), COLORREF(ColorToRGB(clMenu)));
    ClearCache();
    EXPECT_EQ(MenuBGBmp, nullptr);
}

TEST(PopupPaint, SystemMenuDroppedFromTheCaptionIsSkinned)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    ActivateWindow(f.Form->WindowHandle());
    RECT wr{};
    GetWindowRect(f.Form->WindowHandle(), &wr);
    const LPARAM at = MAKELPARAM(wr.left + 120, wr.top + 8);
    SendMessageA(f.Form->WindowHandle(), WM_NCRBUTTONDOWN, HTCAPTION, at);
    const MenuShot s = ShootMenu(
        f.Provider->SystemMenu->Handle(),
        [&] { SendMessageA(f.Form->WindowHandle(), WM_NCRBUTTONUP, HTCAPTION, at); }, "menus-system-menu");
    ASSERT_TRUE(s.Open);
    EXPECT_TRUE(f.Provider->SystemMenu->OwnerDraw());
    ASSERT_TRUE(s.Background) << "the painter drew the system menu";
    ASSERT_GE(s.Items.size(), 2u);
    EXPECT_EQ(f.Provider->SystemMenu->Items()->Items(0)->Name(), "SkinSelectItem");
    const RECT last = s.Items.back();
    const int y = (last.top + last.bottom) / 2;
    EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), last.right - 4, y), PixelOf(s.Background.get(), last.right - 4, y)),
              4);
}

namespace {

// The columns of an item holding pure red (its glyph), as [first, last].
std::pair<int, int> RedColumns(const MenuShot &S, const RECT &Item)
{
    int first = -1, last = -1;
    for (int x = Item.left; x < Item.right; ++x)
        for (int y = Item.top; y < Item.bottom; ++y)
            if (PixelOf(S.Window.get(), x, y) == RGB(255, 0, 0)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The columns left of Limit (or right of it) where an item's text shows.
bool InkBetween(const MenuShot &S, const RECT &Item, int From, int To)
{
    for (int x = From; x < To; ++x)
        for (int y = Item.top + 2; y < Item.bottom - 2; ++y)
            if (ColourDistance(PixelOf(S.Window.get(), x, y), PixelOf(S.Background.get(), x, y)) > 60)
                return true;
    return false;
}

} // namespace

TEST(PopupPaint, RightToLeftItemsShowTheirGlyphAndShortcutMirrored)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    auto *menu = new TPopupMenu(f.Form);
    auto *item = new TMenuItem(menu);
    item->SetCaption("Open");
    item->SetShortCut(scCtrl | 'O');
    item->Bitmap()->SetSize(16, 16);
    item->Bitmap()->Canvas()->Brush()->SetColor(clRed);
    item->Bitmap()->Canvas()->FillRect(TRect(0, 0, 16, 16));
    menu->Items()->Add(item);
    Painter(m.get())->HookPopupMenu(menu, true);

    auto shoot = [&](bool MiddleEast, TBiDiMode Mode, const char *Name) {
        const bool saved = SysLocale.MiddleEast;
        SysLocale.MiddleEast = MiddleEast;
        menu->SetBiDiMode(Mode);
        MenuShot s = OpenMenu(menu, Name);
        SysLocale.MiddleEast = saved;
        return s;
    };
    const MenuShot ltr = shoot(true, bdLeftToRight, "menus-popup-ltr");
    const MenuShot rtl = shoot(true, bdRightToLeft, "menus-popup-rtl");
    // A right-to-left mode on a left-to-right locale changes nothing.
    const MenuShot plain = shoot(false, bdRightToLeft, "");
    ASSERT_TRUE(ltr.Open && rtl.Open && plain.Open);
    ASSERT_EQ(ltr.Items.size(), 1u);
    ASSERT_EQ(rtl.Items.size(), 1u);
    const RECT li = ltr.Items[0], ri = rtl.Items[0];
    ASSERT_EQ(li.right - li.left, ri.right - ri.left);
    const auto lg = RedColumns(ltr, li), rg = RedColumns(rtl, ri);
    ASSERT_GE(lg.first, 0);
    ASSERT_GE(rg.first, 0);
    // The glyph stands as far from the right edge as it stood from the left.
    EXPECT_EQ(lg.first - li.left, ri.right - 1 - rg.second);
    EXPECT_EQ(lg.second - lg.first, rg.second - rg.first);
    EXPECT_EQ(RedColumns(plain, plain.Items[0]).first - plain.Items[0].left, lg.first - li.left);
    // The shortcut moved from the right end to the left end: left of the
    // caption's middle there is ink right to left, right of the glyph's
    // column left to right.
    const int mid = (li.left + li.right) / 2;
    EXPECT_TRUE(InkBetween(ltr, li, mid, li.right - 4));
    EXPECT_TRUE(InkBetween(rtl, ri, ri.left + 4, ri.left + (ri.right - ri.left) / 2));
}

// A popup menu made while the program runs, on a form that holds a skinned
// tool bar: the bar hands it to the painter as it arrives (and takes it back
// when it leaves), so it opens in the skin's look; on a form without the bar
// nothing hooks it before the form is activated again.
TEST(PopupPaint, AMenuMadeAtRunTimeBesideASkinnedToolBarOpensSkinned)
{
    auto m = LoadSkin("Glacier");
    ASSERT_EQ(DefaultManager, m.get());
    SkinnedForm f;
    auto build = [] {
        auto *menu = new TPopupMenu(nullptr);
        for (const char *caption : {"First", "Second", "Third"}) {
            auto *item = new TMenuItem(menu);
            item->SetCaption(caption);
            menu->Items()->Add(item);
        }
        return menu;
    };
    // Without a tool bar: plain.
    TPopupMenu *alone = build();
    f.Form->InsertComponent(alone);
    EXPECT_FALSE(alone->OwnerDraw());
    delete alone;

    auto *bar = new TsToolBar(f.Form);
    bar->AfterConstruction();
    bar->SetParent(f.Form);
    ASSERT_TRUE(bar->SkinData()->Skinned());
    // Made with the form as its owner: hooked once it is a popup menu.
    auto *direct = new TPopupMenu(f.Form);
    EXPECT_TRUE(direct->OwnerDraw());
    EXPECT_TRUE(direct->MenuAnimation().Contains(maNone));

    TPopupMenu *menu = build();
    f.Form->InsertComponent(menu);
    ASSERT_TRUE(menu->OwnerDraw());
    const MenuShot s = OpenMenu(menu, "menus-popup-runtime");
    ASSERT_TRUE(s.Open);
    ASSERT_TRUE(s.Background) << "the painter drew the menu";
    ASSERT_EQ(s.Items.size(), 3u);
    const int mm = m->GetSkinIndex("MAINMENU");
    ASSERT_TRUE(m->IsValidSkinIndex(mm));
    const RECT last = s.Items[2];
    const int x = last.right - 6, y = (last.top + last.bottom) / 2;
    EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), x, y), PixelOf(s.Background.get(), x, y)), 4);
    EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), x, y), ColorToRGB(m->GeneralData[size_t(mm)].Color)), 24);

    // Taken off the form: the painter lets it go.
    f.Form->RemoveComponent(menu);
    EXPECT_FALSE(menu->OwnerDraw());
    EXPECT_FALSE(menu->Items()->Items(0)->OnAdvancedDrawItem);
    delete menu;
}

TEST(PopupPaint, AnItemAddedToASubmenuAtRunTimeIsDrawnSkinned)
{
    // A skin whose menu face is far from the plain menu colour.
    auto m = LoadSkin("Ember");
    TsSkinableMenus *painter = Painter(m.get());
    SkinnedForm f;
    auto *bar = new TMainMenu(f.Form);
    auto *file = new TMenuItem(bar);
    file->SetCaption("File");
    bar->Items()->Add(file);
    auto *open = new TMenuItem(bar);
    open->SetCaption("Open");
    file->Add(open);
    f.Form->SetMenu(bar);
    // Activation hooks the form's menus into the painter.
    SendMessageA(f.Form->WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    PumpFor(30);
    const TAdvancedMenuDrawItemEvent painterDraws(painter, &TsSkinableMenus::sAdvancedDrawItem);
    ASSERT_EQ(open->OnAdvancedDrawItem, painterDraws);

    // Added while the form is active: no walk over the menus comes.
    auto *recent = new TMenuItem(bar);
    recent->SetCaption("Recent files");
    file->Add(recent);
    ASSERT_FALSE(recent->OnAdvancedDrawItem);

    const MenuShot s = ShootMenu(
        file->Handle(),
        [&] {
            TrackPopupMenu(file->Handle(), TPM_LEFTALIGN | TPM_TOPALIGN, 200, 150, 0, f.Form->WindowHandle(),
                           nullptr);
        },
        "menus-runtime-item");
    ASSERT_TRUE(s.Open);
    ASSERT_TRUE(s.Background) << "the painter drew no item";
    ASSERT_EQ(s.Items.size(), 2u);
    // Measured and drawn by the painter from its first showing: as high as the
    // hooked item, over the skin's face right of its caption.
    EXPECT_EQ(recent->OnAdvancedDrawItem, painterDraws);
    EXPECT_EQ(recent->OnMeasureItem, TMenuMeasureItemEvent(painter, &TsSkinableMenus::sMeasureItem));
    EXPECT_EQ(s.Items[1].bottom - s.Items[1].top, s.Items[0].bottom - s.Items[0].top);
    const COLORREF face = PixelOf(s.Background.get(), s.Items[0].right - 6, (s.Items[0].top + s.Items[0].bottom) / 2);
    ASSERT_GT(ColourDistance(face, ColorToRGB(clMenu)), 12) << "the skin's menu face is the plain menu colour";
    for (const RECT &r : s.Items) {
        const int y = (r.top + r.bottom) / 2;
        EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), r.right - 6, y), PixelOf(s.Background.get(), r.right - 6, y)),
                  4)
            << "item at " << r.top;
    }
    // Its caption is written over that face.
    EXPECT_GT(Contrast(s, RECT{30, s.Items[1].top, 90, s.Items[1].bottom}), 60);
}

TEST(PopupPaint, ThePopupWindowIsCutToTheSkinsCornersAndFramedFromTheBackground)
{
    // A skin that rounds its menus and the high-contrast one with square
    // corners.
    int shaped = 0, square = 0;
    for (const char *skin : {"Porcelain", "Beacon"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        SkinnedForm f;
        SamplePopup p(f.Form);
        Painter(m.get())->HookPopupMenu(p.Menu, true);
        const MenuShot s = OpenMenu(p.Menu);
        ASSERT_TRUE(s.Open);
        ASSERT_TRUE(s.Background);
        ASSERT_TRUE(s.Region) << "the popup window has no region";
        HRGN rgn = s.Region.get();
        const int w = s.Window->Width(), h = s.Window->Height();
        // The region spans the window; the middle of each edge belongs to it.
        for (const POINT pt : {POINT{w / 2, h / 2}, POINT{w / 2, 0}, POINT{0, h / 2}, POINT{w - 1, h / 2},
                               POINT{w / 2, h - 1}})
            EXPECT_TRUE(PtInRegion(rgn, pt.x, pt.y)) << pt.x << "," << pt.y;
        EXPECT_FALSE(PtInRegion(rgn, w, h / 2));
        if (s.CutOuts.empty()) {
            ++square;
            // Square corners: only the one pixel at the top left is cut.
            EXPECT_FALSE(PtInRegion(rgn, 0, 0));
            EXPECT_TRUE(PtInRegion(rgn, 1, 0));
            EXPECT_TRUE(PtInRegion(rgn, w - 1, h - 1));
        } else {
            ++shaped;
            // Every cut-out lies in a corner and is left out of the window.
            for (const TRect &r : s.CutOuts) {
                EXPECT_TRUE(r.Left < 16 || r.Right > w - 16) << r.Left;
                EXPECT_TRUE(r.Top < 16 || r.Bottom > h - 16) << r.Top;
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x)
                        EXPECT_FALSE(PtInRegion(rgn, x, y)) << x << "," << y;
            }
        }
        // The frame the window shows is the background's, all round.
        const int bw = Painter(m.get())->BorderWidth();
        for (const POINT pt : {POINT{w / 2, 0}, POINT{w / 2, bw - 1}, POINT{0, h / 2}, POINT{bw - 1, h / 3},
                               POINT{w - 1, h / 2}, POINT{w / 2, h - 1}})
            EXPECT_LE(ColourDistance(PixelOf(s.Window.get(), pt.x, pt.y), PixelOf(s.Background.get(), pt.x, pt.y)),
                      4)
                << "frame at " << pt.x << "," << pt.y;
    }
    EXPECT_EQ(shaped, 1);
    EXPECT_EQ(square, 1);
}
