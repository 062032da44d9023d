// The skinned system menus: their items for each kind of window and state
// (Move and Size greyed while the window is maximized, and drawn so), the
// skin submenu and choosing a skin from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GuiTest.h"
#include "MenuFixture.h"
#include "TempFolder.h"
#include "WindowShot.h"
#include "WinePath.h"
#include "XFilm.h"

using namespace menus;

namespace {

struct Shown {
    bool Restore, Move, Size, Min, Max, Close;
};
struct Enabled {
    bool Restore, Move, Size, Min, Max;
};

Shown VisibleOf(TsSystemMenu *M)
{
    return {M->ItemRestore->Visible(), M->ItemMove->Visible(),     M->ItemSize->Visible(),
            M->ItemMinimize->Visible(), M->ItemMaximize->Visible(), M->ItemClose->Visible()};
}
Enabled EnabledOf(TsSystemMenu *M)
{
    return {M->ItemRestore->Enabled(), M->ItemMove->Enabled(), M->ItemSize->Enabled(), M->ItemMinimize->Enabled(),
            M->ItemMaximize->Enabled()};
}

TMenuItem *SkinRoot(TsSystemMenu *M)
{
    for (int i = 0; i < M->Items()->Count(); ++i)
        if (M->Items()->Items(i)->Name() == "SkinSelectItem")
            return M->Items()->Items(i);
    return nullptr;
}

TMenuItem *ByCaption(TMenuItem *Parent, const String &Caption)
{
    for (int i = 0; i < Parent->Count(); ++i)
        if (Parent->Items(i)->Caption() == Caption)
            return Parent->Items(i);
    return nullptr;
}

} // namespace

TEST(SkinnedSystemMenu, ItemsForEachBorderStyle)
{
    auto m = LoadSkin("Porcelain");
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    struct Case {
        const char *What;
        TFormBorderStyle Style;
        TBorderIcons Icons;
        Shown S;
        Enabled E;
    };
    const Case cases[] = {
        {"sizeable", bsSizeable, all, {true, true, true, true, true, true}, {false, true, true, true, true}},
        {"sizeable without minimize", bsSizeable, {biSystemMenu, biMaximize},
         {true, true, true, true, true, true}, {false, true, true, false, true}},
        {"sizeable without maximize", bsSizeable, {biSystemMenu, biMinimize},
         {true, true, true, true, false, true}, {false, true, true, true, false}},
        {"single", bsSingle, all, {true, true, true, true, true, true}, {false, true, false, true, true}},
        {"single without boxes", bsSingle, {biSystemMenu}, {true, true, true, false, false, true},
         {false, true, false, false, false}},
        {"dialog", bsDialog, all, {false, true, false, false, false, true}, {false, true, true, true, false}},
        {"tool window", bsToolWindow, all, {false, true, false, false, false, true}, {false, true, true, true, false}},
        {"sizeable tool window", bsSizeToolWin, all, {false, true, true, false, false, true},
         {false, true, true, true, false}},
        {"no system menu", bsSizeable, {}, {false, true, true, false, false, false}, {false, true, true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        SkinnedForm f(c.Style);
        f.Form->SetBorderIcons(c.Icons);
        TsSystemMenu *menu = f.Provider->SystemMenu;
        ASSERT_NE(menu, nullptr);
        menu->UpdateItems();
        const Shown s = VisibleOf(menu);
        const Enabled e = EnabledOf(menu);
        EXPECT_EQ(s.Restore, c.S.Restore);
        EXPECT_EQ(s.Move, c.S.Move);
        EXPECT_EQ(s.Size, c.S.Size);
        EXPECT_EQ(s.Min, c.S.Min);
        EXPECT_EQ(s.Max, c.S.Max);
        EXPECT_EQ(s.Close, c.S.Close);
        EXPECT_EQ(e.Restore, c.E.Restore);
        EXPECT_EQ(e.Move, c.E.Move);
        EXPECT_EQ(e.Size, c.E.Size);
        EXPECT_EQ(e.Min, c.E.Min);
        EXPECT_EQ(e.Max, c.E.Max);
        EXPECT_TRUE(menu->ItemClose->Enabled());
        EXPECT_EQ(menu->ItemClose->ShortCut(), TShortCut(scAlt | VK_F4));
    }
}

TEST(SkinnedSystemMenu, MaximizedFormCanBeRestoredButNotMovedOrMaximized)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    f.Form->SetWindowState(wsMaximized);
    PumpFor(30);
    TsSystemMenu *menu = f.Provider->SystemMenu;
    menu->UpdateItems();
    EXPECT_FALSE(menu->ItemMove->Enabled());
    EXPECT_FALSE(menu->ItemSize->Enabled()) << "a maximized form cannot be sized";
    EXPECT_TRUE(menu->ItemRestore->Enabled());
    EXPECT_FALSE(menu->ItemMaximize->Enabled());
    // Restored, it can be moved and sized again.
    f.Form->SetWindowState(wsNormal);
    PumpFor(30);
    menu->UpdateItems();
    EXPECT_TRUE(menu->ItemMove->Enabled());
    EXPECT_TRUE(menu->ItemSize->Enabled());
    EXPECT_FALSE(menu->ItemRestore->Enabled());
}

namespace {

// The position of a shown item in its menu's window: hidden items take none.
int ShownPosition(TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    int n = 0;
    for (int i = 0; i < parent->Count() && parent->Items(i) != Item; ++i)
        n += parent->Items(i)->Visible();
    return n;
}

// How far the caption of an item (the band right of the glyph column) stands
// out from the menu's background at most, in a film's picture of the menu
// shot in S.
int CaptionContrast(const FilmFrame &F, const MenuShot &S, const RECT &Item)
{
    int d = 0;
    for (int y = Item.top + 2; y < Item.bottom - 2; ++y)
        for (int x = Item.left + 30; x < std::min<LONG>(Item.left + 90, Item.right); ++x) {
            const int sx = S.Place.left + x, sy = S.Place.top + y;
            if (sx < F.Area.left || sy < F.Area.top || sx >= F.Area.right || sy >= F.Area.bottom)
                continue;
            const std::uint8_t *p = F.At(sx, sy);
            d = std::max(d, ColourDistance(RGB(p[0], p[1], p[2]), PixelOf(S.Background.get(), x, y)));
        }
    return d;
}

// A film's picture shows the item as the menu shot in S shows it.
bool ShowsItemAsShot(const FilmFrame &F, const MenuShot &S, const RECT &Item)
{
    for (int y = Item.top; y < Item.bottom; ++y)
        for (int x = Item.left; x < Item.right; ++x) {
            const int sx = S.Place.left + x, sy = S.Place.top + y;
            if (sx < F.Area.left || sy < F.Area.top || sx >= F.Area.right || sy >= F.Area.bottom)
                return false;
            const std::uint8_t *p = F.At(sx, sy);
            if (ColourDistance(RGB(p[0], p[1], p[2]), PixelOf(S.Window.get(), x, y)) > 24)
                return false;
        }
    return true;
}

} // namespace

// The system menu of a form dropped from its caption, filmed, maximized and
// restored, in a light and a dark skin: in each picture that shows the menu's
// face (its Close item as the menu shows it in the end), the captions of Move
// and Size stand out from the background as little as a greyed item's (as
// Maximize's: less than 0.6 of Close's) while the form is maximized, and as
// much as Close's once it is restored.
TEST(SkinnedSystemMenu, MoveAndSizeShowGreyedWhileTheFormIsMaximized)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        ASSERT_TRUE(m->SkinData->Active);
        SkinnedForm f;
        TsSystemMenu *menu = f.Provider->SystemMenu;
        const HWND wnd = f.Form->WindowHandle();
        for (const bool maximized : {true, false}) {
            SCOPED_TRACE(maximized ? "maximized" : "restored");
            f.Form->SetWindowState(maximized ? wsMaximized : wsNormal);
            PumpFor(30);
            ActivateWindow(wnd);
            RECT wr{};
            GetWindowRect(wnd, &wr);
            const POINT at{wr.left + 120, wr.top + 8};
            const RECT area{at.x, at.y, std::min<LONG>(at.x + 400, ScreenArea().right),
                            std::min<LONG>(at.y + 400, ScreenArea().bottom)};
            // A machine too busy to give the film its turns while the menu is
            // open films none of it: the menu is dropped again then, up to
            // three times.
            int faces = 0, faulty = 0;
            std::string worst;
            for (int attempt = 0; attempt < 3 && faces == 0; ++attempt) {
                XFilm film(area);
                ASSERT_TRUE(film.Rolling());
                SendMessageA(wnd, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
                const MenuShot s = ShootMenu(
                    menu->Handle(), [&] { SendMessageA(wnd, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(at.x, at.y)); },
                    std::string("menus-system-menu-") + skin + (maximized ? "-maximized" : "-restored"), 250);
                ASSERT_TRUE(film.Stop());
                ASSERT_TRUE(s.Open);
                ASSERT_TRUE(s.Background);
                EXPECT_EQ(menu->ItemMove->Enabled(), !maximized);
                EXPECT_EQ(menu->ItemSize->Enabled(), !maximized);
                const auto row = [&](TMenuItem *Item) { return s.Items.at(std::size_t(ShownPosition(Item))); };
                const RECT move = row(menu->ItemMove), size = row(menu->ItemSize), max = row(menu->ItemMaximize),
                           close = row(menu->ItemClose);
                film.Play([&](const FilmFrame &F, const FilmFrame *) {
                    if (!ShowsItemAsShot(F, s, close))
                        return;
                    ++faces;
                    const int plain = CaptionContrast(F, s, close);
                    const int limit = plain * 6 / 10;
                    for (const auto &[name, r] :
                         {std::pair<const char *, RECT>{"Move", move}, {"Size", size}, {"Maximize", max}}) {
                        const int c = CaptionContrast(F, s, r);
                        if (maximized ? c >= limit : c < limit) {
                            ++faulty;
                            worst = std::string(name) + " stands out " + std::to_string(c) + " where Close does " +
                                    std::to_string(plain) + " at " + std::to_string(F.Ms) + " ms";
                        }
                    }
                });
            }
            EXPECT_GT(faces, 0) << "no picture shows the menu's face";
            EXPECT_EQ(faulty, 0) << worst;
        }
    }
}

namespace {

// A window menu that its owner opens, as the screen shows it: each item's
// pixels, read from the screen, top row first.
struct ScreenMenu {
    bool Open = false;
    std::vector<std::vector<std::uint8_t>> Items;
};

struct PendingScreenMenu {
    ScreenMenu *Out = nullptr;
    HMENU Menu = nullptr;
    int Downs = 0;
    bool Choose = false;
    bool Done = false;
};
PendingScreenMenu screenMenu;

// The pixels of R (screen coordinates) within the picture Shown of the
// window at Place, as the screen showed it.
std::vector<std::uint8_t> PartOf(const std::vector<std::uint8_t> &Shown, const RECT &Place, const RECT &R)
{
    const int w = Place.right - Place.left, h = Place.bottom - Place.top;
    std::vector<std::uint8_t> out;
    for (int y = std::max<LONG>(R.top - Place.top, 0); y < std::min<LONG>(R.bottom - Place.top, h); ++y)
        for (int x = std::max<LONG>(R.left - Place.left, 0); x < std::min<LONG>(R.right - Place.left, w); ++x)
            out.insert(out.end(), &Shown[(std::size_t(y) * w + x) * 3], &Shown[(std::size_t(y) * w + x) * 3 + 3]);
    return out;
}

void CALLBACK PressDownInMenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    if (HWND popup = FindWindowA("#32768", nullptr))
        for (int i = 0; i < screenMenu.Downs; ++i) {
            PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 1);
            PostMessageA(popup, WM_KEYUP, VK_DOWN, 0xC0000001);
        }
}

void CALLBACK ReadMenuAndClose(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    screenMenu.Done = true;
    HWND popup = FindWindowA("#32768", nullptr);
    if (!screenMenu.Out || !popup || !IsWindowVisible(popup))
        return;
    screenMenu.Out->Open = true;
    RECT place{};
    GetWindowRect(popup, &place);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shown = ScreenPixels(popup, w, h);
    for (int i = 0; i < GetMenuItemCount(screenMenu.Menu); ++i) {
        RECT r{};
        GetMenuItemRect(nullptr, screenMenu.Menu, UINT(i), &r);
        screenMenu.Out->Items.push_back(PartOf(shown, place, r));
    }
    if (screenMenu.Choose)
        PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 1);
    else
        EndMenu();
}

// Opens the window menu Menu by Open (which returns at once, the menu loop
// to come in the pumping), presses Down Downs times in it after 100 ms, reads
// it from the screen after 400 ms and closes it: by Return (Choose), or
// without a choice.
ScreenMenu SeeWindowMenu(HMENU Menu, int Downs, bool Choose, const std::function<void()> &Open)
{
    ScreenMenu s;
    screenMenu = PendingScreenMenu{&s, Menu, Downs, Choose, false};
    if (Downs > 0)
        SetTimer(nullptr, 0, 100, PressDownInMenu);
    SetTimer(nullptr, 0, 400, ReadMenuAndClose);
    Open();
    PumpUntil([] { return screenMenu.Done; }, 5000);
    screenMenu = PendingScreenMenu{};
    PumpFor(30);
    return s;
}

// Two readings of one item alike, channel by channel.
bool ItemsAlike(const std::vector<std::uint8_t> &A, const std::vector<std::uint8_t> &B)
{
    if (A.size() != B.size() || A.empty())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::abs(int(A[i]) - int(B[i])) > 24)
            return false;
    return true;
}

} // namespace

// The window menu of a maximised skinned form (without the skin submenu, so
// that Restore comes first), in a light and a dark skin, as the system's own
// window menu does: opened by the keyboard (Alt+Space) it shows its first
// item highlighted (as the Down key makes it), and Return then restores the
// form; opened by a click on the caption it highlights none.
TEST(SkinnedSystemMenu, OpenedByTheKeyboardItHighlightsItsFirstItemForReturn)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        ASSERT_TRUE(m->SkinData->Active);
        SkinnedForm f;
        f.Provider->MakeSkinMenu = false;
        const HWND wnd = f.Form->WindowHandle();
        TsSystemMenu *menu = f.Provider->SystemMenu;
        const auto click = [&] {
            RECT wr{};
            GetWindowRect(wnd, &wr);
            const LPARAM at = MAKELPARAM(wr.left + 120, wr.top + 8);
            SendMessageA(wnd, WM_NCRBUTTONDOWN, HTCAPTION, at);
            SendMessageA(wnd, WM_NCRBUTTONUP, HTCAPTION, at);
        };
        f.Form->SetWindowState(wsMaximized);
        ActivateWindow(wnd);
        PumpFor(60);
        ASSERT_TRUE(IsZoomed(wnd));
        // The first item as the Down key makes it hot, and as a click shows it.
        const ScreenMenu hot = SeeWindowMenu(menu->Handle(), 1, false, click);
        ASSERT_TRUE(hot.Open) << "no menu opened by the click";
        ASSERT_TRUE(menu->ItemRestore->Enabled());
        const ScreenMenu clicked = SeeWindowMenu(menu->Handle(), 0, false, click);
        ASSERT_TRUE(clicked.Open);
        ASSERT_FALSE(hot.Items.empty());
        ASSERT_EQ(clicked.Items.size(), hot.Items.size());
        EXPECT_FALSE(ItemsAlike(clicked.Items[0], hot.Items[0])) << "opened by a click, the menu highlights Restore";

        ActivateWindow(wnd);
        PumpFor(30);
        const ScreenMenu keyed = SeeWindowMenu(menu->Handle(), 0, true, [] {
            KeyEvent(VK_MENU, false);
            KeyEvent(VK_SPACE, false);
            KeyEvent(VK_SPACE, true);
            KeyEvent(VK_MENU, true);
        });
        ASSERT_TRUE(keyed.Open) << "Alt+Space opened no menu";
        ASSERT_EQ(keyed.Items.size(), hot.Items.size());
        EXPECT_TRUE(ItemsAlike(keyed.Items[0], hot.Items[0])) << "opened by Alt+Space, Restore is not highlighted";
        for (std::size_t i = 1; i < keyed.Items.size(); ++i)
            EXPECT_TRUE(ItemsAlike(keyed.Items[i], clicked.Items[i])) << "item " << i << " is not as a click shows it";
        EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(wnd); }, 3000)) << "Return did not restore the form";
    }
}

namespace {
// A dialog frame as the dialog system menu sees it.
struct FakeDialog : TekSystemMenuHost {
    int Kind = 1;
    bool Answer = true;
    HWND Wnd = nullptr;
    HWND DialogHandle() const override { return Wnd; }
    int FrameKind() const override { return Kind; }
    bool VisibleRestore() const override { return Answer; }
    bool EnabledRestore() const override { return !Answer; }
    bool VisibleMin() const override { return Answer; }
    bool EnabledMin() const override { return !Answer; }
    bool VisibleMax() const override { return !Answer; }
    bool EnabledMax() const override { return Answer; }
    bool VisibleClose() const override { return Answer; }
};
} // namespace

TEST(SkinnedSystemMenu, DialogMenuFollowsTheFrame)
{
    TekSystemMenu menu(nullptr);
    const char *names[] = {"miRestore", "miMove", "miSize", "miMinimize", "miMaximize", "", "miClose"};
    ASSERT_EQ(menu.Items()->Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(menu.Items()->Items(i)->Name(), names[i]);
    EXPECT_TRUE(menu.Items()->Items(5)->IsLine());

    FakeDialog d;
    menu.Dialog = &d;
    struct Case {
        int Kind;
        bool Answer, SizeVisible, SizeEnabled;
    };
    const Case cases[] = {{0, true, false, true}, {1, false, true, false}, {2, true, false, true}, {3, false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Kind);
        d.Kind = c.Kind;
        d.Answer = c.Answer;
        menu.UpdateItems();
        EXPECT_EQ(menu.miSize->Visible(), c.SizeVisible);
        EXPECT_EQ(menu.miSize->Enabled(), c.SizeEnabled);
        EXPECT_EQ(menu.miRestore->Visible(), c.Answer);
        EXPECT_EQ(menu.miRestore->Enabled(), !c.Answer);
        EXPECT_EQ(menu.miMinimize->Visible(), c.Answer);
        EXPECT_EQ(menu.miMaximize->Visible(), !c.Answer);
        EXPECT_EQ(menu.miMaximize->Enabled(), c.Answer);
        EXPECT_EQ(menu.miClose->Visible(), c.Answer);
        EXPECT_TRUE(menu.miMove->Enabled());
    }
}

// A platform dialog's menu while its window is maximized: Move and Size
// are greyed, as the system greys them; restored, they are enabled again.
TEST(SkinnedSystemMenu, DialogMenuGreysMoveAndSizeWhileTheDialogIsMaximized)
{
    TekSystemMenu menu(nullptr);
    FakeDialog d;
    d.Kind = 3;
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> window(
        CreateWindowExA(0, "STATIC", "Dialog", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr, nullptr,
                        nullptr),
        &DestroyWindow);
    d.Wnd = window.get();
    ASSERT_NE(d.Wnd, nullptr);
    menu.Dialog = &d;
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "restored");
        ShowWindow(d.Wnd, maximized ? SW_MAXIMIZE : SW_RESTORE);
        ASSERT_EQ(IsZoomed(d.Wnd) != FALSE, maximized);
        menu.UpdateItems();
        EXPECT_EQ(menu.miMove->Enabled(), !maximized);
        EXPECT_EQ(menu.miSize->Enabled(), !maximized);
    }
}

TEST(SkinnedSystemMenu, ManySkinsMakeColumnsOfTwenty)
{
    auto m = LoadSkin("Porcelain");
    for (int i = 0; i < 45; ++i)
        static_cast<TsStoredSkin *>(m->InternalSkins()->Add())->SetName("Stored " + std::to_string(100 + i));
    SkinnedForm f;
    TsSystemMenu *menu = f.Provider->SystemMenu;
    menu->MakeSkinItems();
    TMenuItem *root = SkinRoot(menu);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Caption(), "Available skins");
    EXPECT_EQ(menu->Items()->IndexOf(root), 0);
    EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
    ASSERT_GE(root->Count(), 45);
    for (int i = 0; i < root->Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root->Items(i)->Break() != mbNone, i > 0 && i % 20 == 0);
        EXPECT_TRUE(root->Items(i)->RadioItem());
        EXPECT_EQ(root->Items(i)->Checked(), root->Items(i)->Caption() == m->SkinName());
    }
}

TEST(SkinnedSystemMenu, ChoosingASkinLoadsItAlsoWithAnAmpersandInItsName)
{
    TempFolder folder("lumetra-menus");
    const std::string packed = WinePath(LUMETRA_SKINS_DIR) + "\\packed\\";
    ASSERT_TRUE(CopyFileA((packed + "Porcelain.krp").c_str(), folder.File("Porcelain.krp").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((packed + "Ironstone.krp").c_str(), folder.File("Salt & Pepper.krp").c_str(), FALSE));
    auto m = LoadSkin("Porcelain", folder.Path());
    ASSERT_TRUE(m->SkinData->Active);
    SkinnedForm f;
    TsSystemMenu *menu = f.Provider->SystemMenu;
    menu->MakeSkinItems();
    TMenuItem *root = SkinRoot(menu);
    ASSERT_NE(root, nullptr);
    TMenuItem *salt = ByCaption(root, "Salt & Pepper");
    ASSERT_NE(salt, nullptr);
    EXPECT_FALSE(salt->Checked());
    salt->Click();
    EXPECT_EQ(m->SkinName(), "Salt & Pepper");
    EXPECT_TRUE(m->SkinData->Active);

    menu->Items()->Remove(root);
    delete root;
    menu->MakeSkinItems();
    root = SkinRoot(menu);
    ASSERT_NE(root, nullptr);
    TMenuItem *porcelain = ByCaption(root, "Porcelain");
    ASSERT_NE(porcelain, nullptr);
    EXPECT_FALSE(porcelain->Checked());
    EXPECT_TRUE(ByCaption(root, "Salt & Pepper")->Checked());
    porcelain->Click();
    EXPECT_EQ(m->SkinName(), "Porcelain");
}
