// What the provider does for the menu painter: a submenu opened from the
// bar, the old skin's popup background, the bar's owner-drawn state, an item
// repainted alone; and the members that have no effect.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "Menus.h"
#include "ProviderFixture.h"
#include "sGraphUtils.h"
#include "sMDIForm.h"
#include "sSkinMenus.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

using namespace forms;

namespace {

// A form with a bar of two items, each with one sub-item.
struct MenuForm {
    MenuForm()
    {
        menu = new TMainMenu(f.Form);
        for (const char *c : {"&File", "&Edit"}) {
            auto *item = new TMenuItem(menu);
            item->SetCaption(c);
            auto *sub = new TMenuItem(menu);
            sub->SetCaption(String(c) + " item");
            item->Add(sub);
            menu->Items()->Add(item);
        }
        f.Form->SetMenu(menu);
        Settle();
    }
    SkinnedForm f;
    TMainMenu *menu = nullptr;
};

struct TRedDraw {
    int calls = 0;
    void Draw(TObject *, TCanvas *Canvas, TRect R, TOwnerDrawState)
    {
        ++calls;
        Canvas->Brush()->SetColor(clRed);
        Canvas->FillRect(R);
    }
};

} // namespace

TEST(ProviderMenus, TheProviderKeepsTheMenuPainterInStep)
{
    auto m = LoadSkin("Porcelain");
    MenuForm mf;
    SkinnedForm &f = mf.f;
    HWND wnd = f.Wnd();

    // A submenu past the bar's first item (or the window menu) lets the
    // popup wrapper paint; the first item's does not.
    ekCanHookMenu = false;
    SendMessageA(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(mf.menu->Items()->Items(0)->Handle()), 0);
    EXPECT_FALSE(ekCanHookMenu);
    SendMessageA(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(mf.menu->Items()->Items(1)->Handle()), 1);
    EXPECT_TRUE(ekCanHookMenu);
    ekCanHookMenu = false;

    // The popup background of the old skin goes with a new skin and with
    // the skin's removal.
    MenuBGBmp = CreateBmp24(4, 4);
    SendAMessage(wnd, EK_NEWSKIN, reinterpret_cast<LPARAM>(m.get()));
    EXPECT_EQ(MenuBGBmp, nullptr);
    Settle();
    MenuBGBmp = CreateBmp24(4, 4);
    m->SetActive(false);
    AnnounceRemovedSkin(m.get());
    EXPECT_EQ(MenuBGBmp, nullptr);

    // The bar is owner-drawn exactly while the form is skinned.
    mf.menu->SetOwnerDraw(true);
    f.Provider->UpdateMenu();
    EXPECT_FALSE(mf.menu->OwnerDraw());
    EXPECT_EQ(mf.menu->Items()->Items(0)->Caption(), "&File");
    m->SetActive(true);
    AnnounceNewSkin(m.get());
    mf.menu->SetOwnerDraw(false);
    f.Provider->UpdateMenu();
    EXPECT_TRUE(mf.menu->OwnerDraw());
    EXPECT_EQ(mf.menu->Items()->Items(0)->Caption(), "&File");
}

TEST(ProviderMenus, AnItemOfTheMainMenuIsRepaintedAloneIntoTheFrame)
{
    auto m = LoadSkin("Porcelain");
    MenuForm mf;
    SkinnedForm &f = mf.f;
    TRedDraw red;
    TMenuItem *file = mf.menu->Items()->Items(0);
    TMenuItem *elsewhere = new TMenuItem(f.Form);
    elsewhere->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&red, &TRedDraw::Draw);
    file->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&red, &TRedDraw::Draw);
    const TRect r(10, 4, 30, 12);
    ASSERT_TRUE(f.Provider->MenuPresent());
    // An item of no menu of the form is left alone.
    f.Provider->RepaintMenuItem(elsewhere, r, TOwnerDrawState{});
    EXPECT_EQ(red.calls, 0);
    f.Provider->RepaintMenuItem(file, r, TOwnerDrawState{odSelected});
    EXPECT_EQ(red.calls, 1);
    EXPECT_EQ(f.CachePixel(15, 8), RGB(255, 0, 0));
    EXPECT_EQ(f.Pixel(15, 8), RGB(255, 0, 0));
    EXPECT_NE(f.Pixel(40, 8), RGB(255, 0, 0)) << "only the item's rectangle was copied";
    delete elsewhere;
}

TEST(ProviderMenus, TheMembersWithoutEffectChangeNothing)
{
    auto m = LoadSkin("Porcelain");
    SkinnedForm f;
    const std::vector<TCustomForm *> hooked = HookedComponents;
    SkinForm(f.Form);
    UnSkinForm(f.Form);
    EXPECT_EQ(HookedComponents, hooked);
    // Handed to the provider's design-time handler, which does nothing.
    TMessage message = VornicMessage(EK_GETPROVIDER);
    SendToProvider(f.Form, message);
    EXPECT_EQ(message.Result, 0);
    EXPECT_EQ(message.LParam, 0);
    SendToProvider(nullptr, message);
    TsMDIForm mdi(f.Provider);
    mdi.MakeChildIconItem();
    EXPECT_FALSE(f.Provider->SkinData()->GetUpdating());
}
