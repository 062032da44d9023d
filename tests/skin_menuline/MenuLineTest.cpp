// The items of a skinned form's menu bar drawn by the menu painter over the
// skin's menu line, in their normal, hot, selected and disabled looks, and
// native again without the skin.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "MenuTextWidths.h"
#include "MenuLineFixture.h"
#include "PngSave.h"
#include "sStyleSimply.h"

using namespace menuline;

namespace {

void Announce(TsSkinManager *Manager, int Command)
{
    TMessage m = VornicMessage(Command, reinterpret_cast<LPARAM>(Manager));
    AppBroadCastS(m);
    PumpFor(30);
}

TsSkinableMenus *Painter(TsSkinManager *m) { return dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()); }

// Item drawn by its handler onto a copy of the form's cached frame, in State.
std::unique_ptr<TBitmap> DrawnOnCopy(const MenuForm &F, TMenuItem *Item, TOwnerDrawState State)
{
    TBitmap *cache = F.Provider->SkinData()->FCacheBmp.get();
    auto copy = Cut(cache, TRect(0, 0, cache->Width(), cache->Height()));
    Item->OnAdvancedDrawItem(Item, copy->Canvas(), F.ItemRect(Item), State);
    return Cut(copy.get(), F.ItemRect(Item));
}

// What the system does when it draws a bar item itself (while the user opens
// its menu): WM_DRAWITEM to the form with the window DC.
void SystemDraws(const MenuForm &F, TMenuItem *Item, UINT ItemState)
{
    HDC dc = GetWindowDC(F.Wnd());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = Item->Command();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemState;
    dis.hwndItem = reinterpret_cast<HWND>(GetMenu(F.Wnd()));
    dis.hDC = dc;
    dis.rcItem = F.ItemRect(Item);
    dis.itemData = reinterpret_cast<ULONG_PTR>(Item);
    SendMessageA(F.Wnd(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    ReleaseDC(F.Wnd(), dc);
}

} // namespace

class MenuLineLook : public testing::TestWithParam<const char *> {};

TEST_P(MenuLineLook, BarItemsAreDrawnByThePainterOverTheLine)
{
    auto m = LoadSkin(GetParam());
    ASSERT_TRUE(m->SkinData->Active);
    MenuForm f({"&File", "&Edit", "&Help"});
    TsSkinProvider *p = f.Provider;
    ASSERT_TRUE(p->MenuPresent());
    TBitmap *cache = p->SkinData()->FCacheBmp.get();
    const int top = p->CaptionHeight() + p->SysBorderHeight();
    const int lineTop = p->MenuLineTop;
    EXPECT_GE(lineTop, top);
    EXPECT_LE(lineTop, top + 1);
    for (int i = 0; i < 3; ++i) {
        TMenuItem *item = f.Item(i);
        SCOPED_TRACE(item->Caption());
        EXPECT_TRUE(EntryOwnerDrawn(f.Wnd(), item));
        ASSERT_TRUE(item->OnAdvancedDrawItem.Assigned());
        ASSERT_TRUE(item->OnMeasureItem.Assigned());
        // The item lies on the painted line, which ends where the client
        // area begins.
        const TRect r = f.ItemRect(item);
        EXPECT_GE(r.Top, top);
        EXPECT_LE(r.Bottom, top + p->MenuHeight() + 1);
        EXPECT_GE(p->OffsetY(), r.Bottom);
        EXPECT_LE(p->OffsetY(), top + p->GetLinesCount() * p->MenuHeight() + 1);
        EXPECT_GT(r.Width(), 10);
        // The caption is written over the line: the item differs from the
        // bare line under it, and what the window shows is the cache.
        auto shown = Cut(cache, r);
        EXPECT_GE(r.Top, lineTop);
        EXPECT_LE(r.Bottom, lineTop + p->MenuLineBmp->Height());
        auto line = Cut(p->MenuLineBmp.get(), TRect(r.Left, r.Top - lineTop, r.Right, r.Bottom - lineTop));
        EXPECT_GT(Differing(shown.get(), line.get()), 10) << "no caption on the item";
        auto window = CutWindow(f.Wnd(), r);
        EXPECT_EQ(Differing(window.get(), shown.get()), 0);
    }
    // Beside the last item the line is bare.
    const TRect last = f.ItemRect(f.Item(2));
    const TRect rest(last.Right + 2, lineTop, cache->Width() - p->SysBorderWidth() - 4,
                     lineTop + p->MenuLineBmp->Height());
    ASSERT_GT(rest.Width(), 20);
    auto bare = Cut(cache, rest);
    auto line = Cut(p->MenuLineBmp.get(), TRect(rest.Left, 0, rest.Right, rest.Height()));
    EXPECT_EQ(Differing(bare.get(), line.get()), 0);
    SaveWindowPng(f.Wnd(), std::string("menuline_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Skins, MenuLineLook, testing::Values("Porcelain", "Ironstone", "Ember", "Beacon", "Fern", "Glacier"));

TEST(MenuLine, HotSelectedAndDisabledItemsTakeTheirLooks)
{
    auto m = LoadSkin("Porcelain");
    MenuForm f({"&File", "&Edit", "&Help"});
    TsSkinProvider *p = f.Provider;
    TMenuItem *file = f.Item(0);
    const TRect r = f.ItemRect(file);
    auto normal = Cut(p->SkinData()->FCacheBmp.get(), r);
    auto hot = DrawnOnCopy(f, file, TOwnerDrawState{odHotLight});
    auto selected = DrawnOnCopy(f, file, TOwnerDrawState{odSelected});
    SaveBitmapPng(normal.get(), "menuline_item_normal");
    SaveBitmapPng(hot.get(), "menuline_item_hot");
    // The hot and the selected item carry the skin's item face, the normal
    // one the line's.
    EXPECT_GT(Differing(hot.get(), normal.get()), r.Width() * r.Height() / 2);
    EXPECT_EQ(Differing(hot.get(), selected.get()), 0);
    const int top = p->MenuLineTop;
    // Left of the caption the normal item is the line (within the rounding
    // of the section's full transparency), the hot one is not.
    const COLORREF lineMid = PixelOf(p->MenuLineBmp.get(), r.Left + 3, r.Top - top + r.Height() / 2);
    EXPECT_LE(Distance(PixelOf(normal.get(), 3, r.Height() / 2), lineMid), 2);
    EXPECT_GT(Distance(PixelOf(hot.get(), 3, r.Height() / 2), lineMid), 10);

    // Drawn by the system on the window (the user opens the menu), the
    // selected item shows the same face; back to normal, the line's.
    SystemDraws(f, file, ODS_SELECTED);
    auto window = CutWindow(f.Wnd(), r);
    EXPECT_EQ(Differing(window.get(), selected.get()), 0);
    SaveWindowPng(f.Wnd(), "menuline_selected");
    SystemDraws(f, file, 0);
    window = CutWindow(f.Wnd(), r);
    EXPECT_EQ(Differing(window.get(), normal.get()), 0);

    // A disabled item keeps about 0.4 of itself over the line.
    TMenuItem *edit = f.Item(1);
    const TRect er = f.ItemRect(edit);
    auto enabled = DrawnOnCopy(f, edit, TOwnerDrawState{});
    edit->SetEnabled(false);
    PumpFor(30);
    ASSERT_EQ(f.ItemRect(edit).Left, er.Left);
    auto disabled = DrawnOnCopy(f, edit, TOwnerDrawState{odDisabled});
    SaveBitmapPng(disabled.get(), "menuline_item_disabled");
    int off = 0, faded = 0;
    for (int y = 0; y < er.Height(); ++y)
        for (int x = 0; x < er.Width(); ++x) {
            const COLORREF e = PixelOf(enabled.get(), x, y), d = PixelOf(disabled.get(), x, y);
            const COLORREF l = PixelOf(p->MenuLineBmp.get(), er.Left + x, er.Top - top + y);
            auto mix = [](int a, int b) { return (a * 0x66 + b * (255 - 0x66)) / 255; };
            const COLORREF want = RGB(mix(GetRValue(e), GetRValue(l)), mix(GetGValue(e), GetGValue(l)),
                                      mix(GetBValue(e), GetBValue(l)));
            off += Distance(d, want) > 3;
            faded += e != l;
        }
    EXPECT_GT(faded, 10) << "the enabled item showed nothing of its own";
    EXPECT_EQ(off, 0);
}

TEST(MenuLine, TheSystemsOwnSelectionOfABarItemShowsTheSkinsFace)
{
    auto m = LoadSkin("Ironstone");
    MenuForm f({"&File", "&Help"});
    TMenuItem *file = f.Item(0);
    const TRect r = f.ItemRect(file);
    auto selected = DrawnOnCopy(f, file, TOwnerDrawState{odSelected});
    // The keyboard opens the first menu; a timer reads the bar and closes it.
    static std::unique_ptr<TBitmap> shot;
    static HWND wnd;
    static TRect rect;
    shot.reset();
    wnd = f.Wnd();
    rect = r;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        shot = CutWindow(wnd, rect);
        SaveWindowPng(wnd, "menuline_open");
        EndMenu();
    });
    SendMessageA(f.Wnd(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
    KillTimer(nullptr, timer);
    PumpFor(30);
    ASSERT_NE(shot, nullptr) << "the menu did not open";
    EXPECT_EQ(Differing(shot.get(), selected.get()), 0);
    // Closed again, the bar shows the line's look.
    auto after = CutWindow(f.Wnd(), r);
    auto normal = Cut(f.Provider->SkinData()->FCacheBmp.get(), r);
    EXPECT_EQ(Differing(after.get(), normal.get()), 0);
    shot.reset();
}

TEST(MenuLine, BarItemsAreNativeAgainWhenTheSkinGoes)
{
    auto m = LoadSkin("Fern");
    MenuForm f({"&File", "&Help"});
    TMenuItem *file = f.Item(0);
    ASSERT_TRUE(EntryOwnerDrawn(f.Wnd(), file));
    const int clientTop = f.Provider->OffsetY();

    m->SetActive(false);
    Announce(m.get(), EK_REMOVESKIN);
    EXPECT_FALSE(EntryOwnerDrawn(f.Wnd(), file));
    EXPECT_FALSE(file->OnAdvancedDrawItem.Assigned());
    EXPECT_FALSE(file->OnMeasureItem.Assigned());
    EXPECT_FALSE(f.Menu->OwnerDraw());
    SaveWindowPng(f.Wnd(), "menuline_unskinned");

    m->SetActive(true);
    Announce(m.get(), EK_NEWSKIN);
    Announce(m.get(), EK_REFRESH);
    EXPECT_TRUE(EntryOwnerDrawn(f.Wnd(), file));
    EXPECT_TRUE(file->OnAdvancedDrawItem.Assigned());
    EXPECT_EQ(f.Provider->OffsetY(), clientTop) << "the bar's height changed with the skin";
}

TEST(MenuLine, AnApplicationsOwnBarHandlersStay)
{
    auto m = LoadSkin("Porcelain");
    struct Own : TObject {
        int Drawn = 0;
        void Draw(TObject *, TCanvas *, TRect, TOwnerDrawState) { ++Drawn; }
    } own;
    MenuForm f({"&File", "&Help"});
    TMenuItem *help = f.Item(1);
    Painter(m.get())->InitMenuLine(f.Menu, false);
    help->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&own, &Own::Draw);
    Painter(m.get())->InitMenuLine(f.Menu, true);
    EXPECT_TRUE(help->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(&own, &Own::Draw));
    f.Provider->RepaintMenu();
    PumpFor(30);
    EXPECT_GT(own.Drawn, 0) << "the menu line does not draw the item with its own handler";
    Painter(m.get())->InitMenuLine(f.Menu, false);
    EXPECT_TRUE(help->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(&own, &Own::Draw));
}

TEST(MenuLine, AWideBarWrapsAndEveryLineIsDrawn)
{
    auto m = LoadSkin("Ember");
    MenuForm f({"&File", "&Edit", "&View", "&Project", "&Build", "&Tools", "&Window", "&Help"}, 220);
    TsSkinProvider *p = f.Provider;
    const int lines = p->GetLinesCount();
    ASSERT_GE(lines, 2);
    EXPECT_EQ(p->MenuLineBmp->Height(), lines * p->MenuHeight());
    const int top = p->MenuLineTop;
    TMenuItem *last = f.Item(7);
    const TRect r = f.ItemRect(last);
    EXPECT_GT(r.Top, top + p->MenuHeight() / 2) << "the last item is not on a later line";
    auto shown = Cut(p->SkinData()->FCacheBmp.get(), r);
    auto line = Cut(p->MenuLineBmp.get(), TRect(r.Left, r.Top - top, r.Right, r.Bottom - top));
    EXPECT_GT(Differing(shown.get(), line.get()), 10);
    EXPECT_LE(p->OffsetY(), top + lines * p->MenuHeight() + 1);
    EXPECT_GE(p->OffsetY(), r.Bottom);
    SaveWindowPng(f.Wnd(), "menuline_wrapped");
}

namespace {

// The columns of Bmp holding pure red, as [first, last] (-1 when none).
std::pair<int, int> RedColumns(TBitmap *Bmp)
{
    int first = -1, last = -1;
    for (int x = 0; x < Bmp->Width(); ++x)
        for (int y = 0; y < Bmp->Height(); ++y)
            if (PixelOf(Bmp, x, y) == RGB(255, 0, 0)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The columns where Bmp differs from Line by more than a rounding and is not
// the red glyph: the caption's ink, as [first, last].
std::pair<int, int> InkColumns(TBitmap *Bmp, TBitmap *Line)
{
    int first = -1, last = -1;
    for (int x = 0; x < Bmp->Width(); ++x)
        for (int y = 0; y < Bmp->Height(); ++y) {
            const COLORREF c = PixelOf(Bmp, x, y);
            if (c != RGB(255, 0, 0) && Distance(c, PixelOf(Line, x, y)) > 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

} // namespace

TEST(MenuLine, RightToLeftBarItemsCarryTheirGlyphOnTheRightOfTheCaption)
{
    auto m = LoadSkin("Porcelain");
    MenuForm f({"&File", "&Help"});
    TMenuItem *file = f.Item(0);
    file->Bitmap()->SetSize(8, 8);
    file->Bitmap()->Canvas()->Brush()->SetColor(clRed);
    file->Bitmap()->Canvas()->FillRect(TRect(0, 0, 8, 8));
    PumpFor(30);
    auto draw = [&](bool MiddleEast, TBiDiMode Mode) {
        const bool saved = SysLocale.MiddleEast;
        SysLocale.MiddleEast = MiddleEast;
        f.Menu->SetBiDiMode(Mode);
        auto drawn = DrawnOnCopy(f, file, TOwnerDrawState{});
        SysLocale.MiddleEast = saved;
        f.Menu->SetBiDiMode(bdLeftToRight);
        return drawn;
    };
    const TRect r = f.ItemRect(file);
    auto line = Cut(f.Provider->MenuLineBmp.get(),
                    TRect(r.Left, r.Top - f.Provider->MenuLineTop, r.Right, r.Bottom - f.Provider->MenuLineTop));
    auto ltr = draw(true, bdLeftToRight);
    auto rtl = draw(true, bdRightToLeft);
    auto plain = draw(false, bdRightToLeft); // a right-to-left mode on a left-to-right system
    SaveBitmapPng(ltr.get(), "menuline_item_ltr");
    SaveBitmapPng(rtl.get(), "menuline_item_rtl");
    ASSERT_EQ(ltr->Width(), rtl->Width());
    const auto lg = RedColumns(ltr.get()), rg = RedColumns(rtl.get());
    ASSERT_EQ(lg.first, 3) << "the glyph stands 3 pixels inside the item's left side";
    EXPECT_EQ(lg.second, 10);
    EXPECT_EQ(rg.second, rtl->Width() - 4) << "right to left it stands as far inside the right side";
    EXPECT_EQ(rg.second - rg.first, 7);
    EXPECT_EQ(RedColumns(plain.get()), lg);
    // The caption keeps clear of the glyph: right of it, or left of it.
    const auto li = InkColumns(ltr.get(), line.get()), ri = InkColumns(rtl.get(), line.get());
    ASSERT_GE(li.first, 0) << "no caption";
    ASSERT_GE(ri.first, 0) << "no caption";
    EXPECT_GT(li.first, lg.second);
    EXPECT_LT(ri.second, rg.first);
}

// A default item of the bar is measured with its caption bold, as it is
// drawn: its slot is wider than a plain item's of the same caption by what
// bold adds to the text, and its caption stays inside it (the line beside
// the last item is bare on the screen).
TEST(MenuLine, ADefaultItemsSlotHoldsItsBoldCaption)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        const char *caption = "Convert every file";
        MenuForm f({"&File", caption, caption}, 520);
        f.Item(2)->SetDefault(true);
        f.Provider->RepaintMenu();
        PumpFor(30);
        const TMenuTextWidths text = MenuTextWidths(caption);
        const TRect plain = f.ItemRect(f.Item(1)), bold = f.ItemRect(f.Item(2));
        EXPECT_EQ(bold.Width() - plain.Width(), text.Bold - text.Plain);
        // The drawn captions, read from the window: the default one bold
        // (its strokes cover clearly more of its slot), its ink inside the
        // slot and none on the bare line right of it.
        TsSkinProvider *p = f.Provider;
        const int top = p->MenuLineTop;
        auto strokes = [&](const TRect &R) {
            auto shown = CutWindow(f.Wnd(), R);
            auto bare = Cut(p->MenuLineBmp.get(), TRect(R.Left, R.Top - top, R.Right, R.Bottom - top));
            int n = 0;
            for (int y = 0; y < R.Height(); ++y)
                for (int x = 0; x < R.Width(); ++x)
                    n += Distance(PixelOf(shown.get(), x, y), PixelOf(bare.get(), x, y)) > 60;
            return n;
        };
        const int plainInk = strokes(plain), boldInk = strokes(bold);
        EXPECT_GT(plainInk, 10) << "the plain item shows its caption";
        EXPECT_GT(boldInk, plainInk * 5 / 4) << "the default item's caption is not bold";
        const TRect beside(bold.Left, bold.Top, bold.Right + 24, bold.Bottom);
        auto window = CutWindow(f.Wnd(), beside);
        auto line = Cut(p->MenuLineBmp.get(), TRect(beside.Left, beside.Top - top, beside.Right, beside.Bottom - top));
        const auto ink = InkColumns(window.get(), line.get());
        ASSERT_GE(ink.first, 0) << "no caption";
        EXPECT_LT(ink.second, bold.Width()) << "the bold caption runs past its slot";
        SaveWindowPng(f.Wnd(), std::string("menuline_default_") + skin);
    }
}
