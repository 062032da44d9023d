// The manager component: defaults, the default-manager rule, the small
// setters and the animation settings.
#include <gtest/gtest.h>
#include "Menus.h"
#include "SkinFixture.h"
#include "sSkinMenus.h"

using namespace SkinFixture;

// The manager's own switch starts on while no skin is loaded: Active() and SkinData->Active are
// two separate states, and code that needs skin data has to look at the second.
TEST(Manager, DefaultsOfANewManager)
{
    auto m = NewManager();
    EXPECT_TRUE(m->Active());
    EXPECT_FALSE(m->SkinData->Active);
    EXPECT_TRUE(m->SkinnedPopups());
    EXPECT_EQ(m->HueOffset(), 0);
    EXPECT_EQ(m->Saturation(), 0);
    EXPECT_EQ(m->SkinningRules, (TekSkinningRules{srStdForms, srStdDialogs, srThirdParty}));
    EXPECT_EQ(m->SkinDirectory(), "c:\\Skins");
    EXPECT_EQ(m->GetSkinInfo(), "N/A");
    EXPECT_FALSE(m->GetVersion().empty());
    EXPECT_TRUE(m->Masks.empty());
    EXPECT_TRUE(m->Patterns.empty());
    EXPECT_TRUE(m->GeneralData.empty());
    EXPECT_EQ(m->InternalSkins()->Count(), 0);
    // The manager holds the menu painter through a base class, so the cast tells whether a new
    // manager starts with the real one. The lines after the assertion use the pointer and could
    // not run on a null.
    auto *menus = dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get());
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->Owner, m.get());
    EXPECT_EQ(menus->Margin(), 3);
    EXPECT_EQ(menus->BorderWidth(), 3);
    EXPECT_EQ(menus->Spacing(), 6);
    EXPECT_EQ(m->MenuSupport()->ExtraLineWidth(), 32);
    EXPECT_FALSE(m->MenuSupport()->UseExtraLine());
}

// A new manager already has a directory, so it is emptied first to see Loaded fill it. The icon
// line skin starts empty and gets its name only in that call.
TEST(Manager, LoadedFillsTheEmptyDefaults)
{
    auto m = NewManager();
    m->SetSkinDirectory("");
    EXPECT_EQ(m->MenuSupport()->IcoLineSkin(), "");
    m->Loaded();
    EXPECT_EQ(m->SkinDirectory(), "c:\\Skins");
    EXPECT_EQ(m->MenuSupport()->IcoLineSkin(), "ICOLINE");
}

TEST(Manager, TheFirstManagerIsTheDefault)
{
    // The rule depends on a global pointer. If a manager from another test were still alive, the
    // first one made here would not become the default.
    ASSERT_EQ(DefaultManager, nullptr);
    auto first = NewManager();
    auto second = NewManager();
    EXPECT_EQ(DefaultManager, first.get());
    EXPECT_TRUE(first->IsDefault());
    EXPECT_FALSE(second->IsDefault());

    first->SetIsDefault(false); // only destruction ends the role
    EXPECT_TRUE(first->IsDefault());

    // Setting true moves the role away from the present holder, while setting false, as above,
    // leaves it where it is.
    second->SetIsDefault(true);
    EXPECT_TRUE(second->IsDefault());
    EXPECT_FALSE(first->IsDefault());

    // Destroying the default manager must clear the global pointer, or it would point to a dead
    // object. The first manager is still alive but does not get the role back.
    second.reset();
    EXPECT_EQ(DefaultManager, nullptr); // nobody takes over
    EXPECT_FALSE(first->IsDefault());
}

TEST(Manager, TheSystemIsOfTheNtFamily)
{
    EXPECT_TRUE(IsNT);
    EXPECT_EQ(OSVersionInfo.dwOSVersionInfoSize, sizeof(OSVERSIONINFOA));
}

// The name exists nowhere. While the manager is off it is kept without a search, so the miss has
// no effect yet.
TEST(Manager, ActiveFalseOnlyStoresTheName)
{
    auto m = NewManager();
    m->SetActive(false);
    m->SetSkinName("Anything");
    EXPECT_EQ(m->SkinName(), "Anything");
    EXPECT_FALSE(m->SkinData->Active);
}

TEST(Manager, NoSkinAnywhereSwitchesTheManagerOff)
{
    auto m = NewManager();
    // With an empty directory and no stored skins, each source of the loading road fails.
    m->SetSkinDirectory(TestSkin::ScratchDir(TestName()));
    int before = 0, after = 0;
    // Event handlers here are an object together with a method, hence the small class. Two objects
    // keep the counts apart, so one event fired twice can't pass for both.
    struct Counter : TObject {
        int *Count;
        void Tick(TObject *) { ++*Count; }
    } b, a;
    b.Count = &before;
    a.Count = &after;
    m->OnBeforeChange = TNotifyEvent(&b, &Counter::Tick);
    m->OnAfterChange = TNotifyEvent(&a, &Counter::Tick);
    m->SetSkinName("Missing");
    EXPECT_FALSE(m->Active());
    EXPECT_FALSE(m->SkinData->Active);
    // Both events come exactly once even though the load fails, so a handler that begins something
    // before the change can count on the one after it.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(Manager, SwitchingOnLoadsTheNamedSkin)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    auto m = NewManager();
    m->SetActive(false);
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    // Directory and name were both given while the manager was off, so nothing has been loaded
    // yet; the switch below does all of it.
    EXPECT_TRUE(m->GeneralData.empty());
    m->SetActive(true);
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_FALSE(m->GeneralData.empty());
    EXPECT_EQ(m->SkinData->SkinPath, dir + "\\Test\\");
}

TEST(Manager, SkinDirectoryResolvesAgainstTheProgramFolder)
{
    auto m = NewManager();
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string app = path;
    app.erase(app.find_last_of('\\') + 1); // C:\...\bin\ .
    std::string parent = app.substr(0, app.size() - 1);
    parent.erase(parent.find_last_of('\\') + 1);

    // Relative forms are resolved against the program's folder with the dots worked out, and no
    // backslash is added at the end. Network paths and paths with a drive come back unchanged.
    m->SetSkinDirectory("..\\Skins");
    EXPECT_EQ(m->GetFullSkinDirectory(), parent + "Skins");
    m->SetSkinDirectory("Skins");
    EXPECT_EQ(m->GetFullSkinDirectory(), app + "Skins");
    m->SetSkinDirectory(".\\Skins");
    EXPECT_EQ(m->GetFullSkinDirectory(), app + "Skins");
    m->SetSkinDirectory("\\\\server\\share\\Skins");
    EXPECT_EQ(m->GetFullSkinDirectory(), "\\\\server\\share\\Skins");
    m->SetSkinDirectory("d:\\Skins");
    EXPECT_EQ(m->GetFullSkinDirectory(), "d:\\Skins");
    // The path in the skin data follows the directory even when no skin is loaded.
    EXPECT_EQ(m->SkinData->SkinPath, "d:\\Skins");
}

// The directory holds the skin "Test" in both forms, and the author tells which was taken.
TEST(Manager, PackedFileWinsUnlessUnpackedFirst)
{
    const std::string dir = WriteFolderAndPacked(TestName());
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    EXPECT_EQ(m->SkinData->Author, "Packed");
    EXPECT_TRUE(m->IsPacked);
    EXPECT_EQ(m->SkinData->SkinPath, dir + "\\");
    // A global switch that turns the order round for every manager. It is put back right after the
    // load, since later tests expect the packed file to win.
    UnPackedFirst = true;
    m->SetSkinName("Test");
    UnPackedFirst = false;
    EXPECT_EQ(m->SkinData->Author, "Folder");
    EXPECT_FALSE(m->IsPacked);
}

TEST(Manager, SettingTheSameNameLoadsAgain)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    // Empties the skin data but leaves the name, so the next call gives a name that has not
    // changed. It must load all the same and not return early.
    m->SendRemoveSkin();
    ASSERT_TRUE(m->GeneralData.empty());
    m->SetSkinName("Test");
    EXPECT_FALSE(m->GeneralData.empty());
}

TEST(Manager, ActiveControlTellsOldAndNewWindows)
{
    // The window procedure gets no pointer to the test, so the log has to be static. It sits
    // inside a function because a local class can't have static data members.
    struct Probe {
        static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
        {
            if (msg == 0xA100)
                Log().push_back(std::to_string(reinterpret_cast<std::intptr_t>(w)) + ":" +
                                std::to_string(HIWORD(wp)));
            // Everything else needs the default handling; without it the windows could not even be
            // created.
            return DefWindowProcA(w, msg, wp, lp);
        }
        static std::vector<std::string> &Log()
        {
            static std::vector<std::string> log;
            return log;
        }
    };
    WNDCLASSA wc{};
    wc.lpfnWndProc = Probe::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ManagerTestProbe";
    RegisterClassA(&wc);
    // Message-only windows are never shown but can still be sent messages, which is all the test
    // needs.
    HWND a = CreateWindowA("ManagerTestProbe", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    HWND b = CreateWindowA("ManagerTestProbe", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    auto id = [](HWND w) { return std::to_string(reinterpret_cast<std::intptr_t>(w)); };
    auto m = NewManager();
    m->SetActiveControl(a);
    m->SetActiveControl(a);
    m->SetActiveControl(b);
    m->SetActiveControl(nullptr);
    // The first window gets 29 when it becomes active, and setting it again adds nothing. The
    // change to b sends 30 to the old window before 29 to the new one, and the null sends 30 to b.
    // No message loop runs here, so the messages have to be sent, not posted.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{id(a) + ":29", id(a) + ":30", id(b) + ":29", id(b) + ":30"}));
    EXPECT_EQ(m->ActiveControl(), nullptr);
    // The windows go before their class, which can't be unregistered while one of them exists. The
    // manager has already let go of both.
    DestroyWindow(a);
    DestroyWindow(b);
    UnregisterClassA("ManagerTestProbe", wc.hInstance);
}

TEST(AnimEffects, DefaultsOfANewManager)
{
    auto m = NewManager();
    TekAnimEffects *a = m->AnimEffects();
    EXPECT_EQ(a->Manager, m.get());
    EXPECT_EQ(a->Buttons()->Manager, m.get());
    EXPECT_EQ(a->FormShow()->Time(), 0);
    EXPECT_EQ(a->DialogShow()->Time(), 100);
    EXPECT_EQ(a->SkinChanging()->Time(), 100);
    EXPECT_EQ(a->PageChange()->Time(), 0);
    EXPECT_TRUE(a->FormShow()->Active());
    EXPECT_TRUE(a->DialogShow()->Active());
    EXPECT_TRUE(a->SkinChanging()->Active());
    EXPECT_TRUE(a->PageChange()->Active());
    EXPECT_EQ(a->Buttons()->Events(), (TekBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp}));
}

TEST(AnimEffects, ButtonEventsOfTheDefaultManagerAreGlobal)
{
    // The setter below writes to a global that outlives the managers. It is restored at the end so
    // that other tests, such as the one on defaults, do not depend on the order of running.
    const TekAnimatEvents saved = GlobalAnimateEvents;
    auto first = NewManager();
    auto second = NewManager();
    first->AnimEffects()->Buttons()->SetEvents({beMouseEnter});
    EXPECT_EQ(GlobalAnimateEvents, (TekAnimatEvents{aeMouseEnter}));
    EXPECT_EQ(first->AnimEffects()->Buttons()->Events(), (TekBtnEvents{beMouseEnter}));

    // A manager that is not the default can't change the global set, and its getter reads that
    // same set. It therefore reports the first manager's events and not the ones just given to it.
    second->AnimEffects()->Buttons()->SetEvents({beMouseDown, beMouseUp});
    EXPECT_EQ(GlobalAnimateEvents, (TekAnimatEvents{aeMouseEnter}));
    EXPECT_EQ(second->AnimEffects()->Buttons()->Events(), (TekBtnEvents{beMouseEnter}));

    // The extra flag is planted by hand to show that the setter replaces the whole set and does
    // not merge into it.
    GlobalAnimateEvents = TekAnimatEvents{aeMouseEnter, aeGlobalDef};
    first->AnimEffects()->Buttons()->SetEvents({beMouseLeave});
    EXPECT_EQ(GlobalAnimateEvents, (TekAnimatEvents{aeMouseLeave})); // aeGlobalDef cleared
    GlobalAnimateEvents = saved;
}

// A result of true means that the hook has dealt with the message and it goes no further. Ordinary
// messages, a settings change among them, have to pass through.
TEST(Manager, MainWindowHookSwallowsThemeChangesAndMenuBorders)
{
    auto m = NewManager();
    auto handled = [&](UINT Msg) {
        TMessage message;
        message.Msg = Msg;
        return m->MainWindowHook(message);
    };
    EXPECT_TRUE(handled(WM_THEMECHANGED));
    EXPECT_FALSE(handled(SM_DRAWMENUBORDER)); // no popup background
    EXPECT_TRUE(handled(SM_DRAWMENUWNDBORDER));
    EXPECT_FALSE(handled(WM_PAINT));
    EXPECT_FALSE(handled(WM_SETTINGCHANGE));
}


TEST(Manager, MenuBorderMessagesGoToThePainterWhileAPopupIsOpen)
{
    // Stands in for the real painter and records each border it is asked to draw. A null
    // background means that no popup is open, so the test opens one by setting the pointer.
    struct Painter : TsMenuPainter {
        TBitmap *background = nullptr;
        std::vector<std::pair<HWND, TBitmap *>> drawn;
        void ForgetSkinMeasures() override {}
        void UpdateMenus() override {}
        TBitmap *PopupBackground() const override { return background; }
        void DrawWndBorder(HWND Wnd, TBitmap *Background) override { drawn.emplace_back(Wnd, Background); }
    };
    auto m = NewManager();
    auto owned = std::make_unique<Painter>();
    // Taken before the move, because owned is empty afterwards. The manager now owns the painter,
    // and this pointer is good only as long as the manager keeps it.
    Painter *painter = owned.get();
    m->SkinableMenus = std::move(owned);
    auto send = [&](UINT Msg, LPARAM LParam) {
        TMessage message;
        message.Msg = Msg;
        message.LParam = LParam;
        return m->MainWindowHook(message);
    };
    TMenuItem root(nullptr);
    auto *item = new TMenuItem(&root);
    root.Add(item);
    // Not a real window: the handle is only passed on and compared, never used.
    HWND popup = reinterpret_cast<HWND>(std::intptr_t(0x1234));

    EXPECT_FALSE(send(SM_DRAWMENUBORDER, reinterpret_cast<LPARAM>(item))); // no popup open
    TBitmap background;
    painter->background = &background;
    // Once a popup is open the message counts as handled whatever the item is. A null item, one
    // without a parent menu and one whose menu is not on screen are all swallowed without drawing.
    EXPECT_TRUE(send(SM_DRAWMENUBORDER, 0));
    EXPECT_TRUE(send(SM_DRAWMENUBORDER, reinterpret_cast<LPARAM>(&root)));  // no parent menu
    EXPECT_TRUE(send(SM_DRAWMENUBORDER, reinterpret_cast<LPARAM>(item)));   // menu not on screen
    EXPECT_TRUE(painter->drawn.empty());
    // Here the parameter is the popup's window and not a menu item, so the border can be drawn at
    // once.
    EXPECT_TRUE(send(SM_DRAWMENUWNDBORDER, reinterpret_cast<LPARAM>(popup)));
    EXPECT_TRUE(send(SM_DRAWMENUWNDBORDER, 0));
    // Exactly one entry: the null window was handled too, but it never reached the painter.
    EXPECT_EQ(painter->drawn, (std::vector<std::pair<HWND, TBitmap *>>{{popup, &background}}));
}
