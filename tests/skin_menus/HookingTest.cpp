// Which menu items get the painter's handlers, and that the application's
// own handlers survive hooking and unhooking.
#include <gtest/gtest.h>

#include "MenuFixture.h"

using namespace menus;

namespace {

// Handlers an application might assign itself.
struct AppHandlers : TObject {
    // These tests compare handler properties and open no menu, so the bodies only need signatures
    // that fit the event types.
    void Measure(TObject *, TCanvas *, int &W, int &H) { W = H = 1; }
    void Draw(TObject *, TCanvas *, TRect, TOwnerDrawState) {}
};

// Compares with an event built from P and the popup handler. A top-level item of a menu bar holds
// sMeasureLineItem instead, so it does not count as a match here.
bool PainterMeasures(TMenuItem *Item, TsSkinableMenus *P)
{
    return Item->OnMeasureItem == TMenuMeasureItemEvent(P, &TsSkinableMenus::sMeasureItem);
}
bool PainterDraws(TMenuItem *Item, TsSkinableMenus *P)
{
    return Item->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(P, &TsSkinableMenus::sAdvancedDrawItem);
}

// Parent is both the constructor's argument and the item added to, so passing a returned item back
// in builds a submenu. The tests delete none of these items themselves.
TMenuItem *AddItem(TMenuItem *Parent, const char *Caption)
{
    auto *item = new TMenuItem(Parent);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

} // namespace

TEST(MenuHooking, PopupKeepsTheApplicationsHandlersAndLosesOnlyThePainters)
{
    auto m = LoadSkin("Porcelain");
    TsSkinableMenus *p = Painter(m.get());
    AppHandlers app;
    TPopupMenu menu(nullptr);
    // Own has only a draw handler and "Own measure" below only a measure handler, so the test
    // shows that each event is decided by itself: one assigned handler must not keep the painter
    // from filling the other.
    TMenuItem *own = AddItem(menu.Items(), "Own drawing");
    own->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw);
    TMenuItem *plain = AddItem(menu.Items(), "Plain");
    TMenuItem *sub = AddItem(plain, "Sub item");
    TMenuItem *ownMeasure = AddItem(plain, "Own measure");
    ownMeasure->OnMeasureItem = TMenuMeasureItemEvent(&app, &AppHandlers::Measure);

    p->HookPopupMenu(&menu, true);
    EXPECT_TRUE(menu.OwnerDraw());
    EXPECT_TRUE(menu.MenuAnimation().Contains(maNone));
    EXPECT_EQ(own->OnAdvancedDrawItem, TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw));
    EXPECT_TRUE(PainterMeasures(own, p)) << "a missing measure handler is added";
    // Sub hangs one level below plain, so this also proves that hooking descends into submenus.
    for (TMenuItem *i : {plain, sub}) {
        EXPECT_TRUE(PainterMeasures(i, p)) << i->Caption();
        EXPECT_TRUE(PainterDraws(i, p)) << i->Caption();
    }
    EXPECT_EQ(ownMeasure->OnMeasureItem, TMenuMeasureItemEvent(&app, &AppHandlers::Measure));

    p->HookPopupMenu(&menu, false);
    EXPECT_FALSE(menu.OwnerDraw());
    EXPECT_FALSE(menu.MenuAnimation().Contains(maNone));
    EXPECT_EQ(own->OnAdvancedDrawItem, TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw));
    EXPECT_EQ(ownMeasure->OnMeasureItem, TMenuMeasureItemEvent(&app, &AppHandlers::Measure));
    // "Own measure" is left out because its measure handler is the application's and must still be
    // set, as checked just above.
    for (TMenuItem *i : {own, plain, sub}) {
        EXPECT_FALSE(i->OnMeasureItem) << i->Caption();
        // Own is exempt from the draw check: its handler is the application's and has to stay, so
        // the expression is simply false for it. For plain and sub the event must be empty again.
        EXPECT_FALSE(i == own ? false : bool(i->OnAdvancedDrawItem)) << i->Caption();
    }
}

TEST(MenuHooking, MenuBarGetsItsHandlersOnlyWhereNoneIsAssigned)
{
    auto m = LoadSkin("Porcelain");
    TsSkinableMenus *p = Painter(m.get());
    AppHandlers app;
    TMainMenu bar(nullptr);
    TMenuItem *file = AddItem(bar.Items(), "File");
    TMenuItem *help = AddItem(bar.Items(), "Help");
    help->OnMeasureItem = TMenuMeasureItemEvent(&app, &AppHandlers::Measure);
    help->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw);
    TMenuItem *open = AddItem(file, "Open");

    // The order matters for what is tested: file receives the bar's line handlers first, and the
    // HookItem pass over the same top-level items must then leave them in place, while reaching
    // down to give open the popup handlers.
    p->InitMenuLine(&bar, true);
    for (int i = 0; i < bar.Items()->Count(); ++i)
        p->HookItem(bar.Items()->Items(i), true);
    EXPECT_TRUE(bar.OwnerDraw());
    EXPECT_EQ(file->OnMeasureItem, TMenuMeasureItemEvent(p, &TsSkinableMenus::sMeasureLineItem));
    EXPECT_EQ(file->OnAdvancedDrawItem, TAdvancedMenuDrawItemEvent(p, &TsSkinableMenus::sAdvancedDrawLineItem));
    EXPECT_EQ(help->OnMeasureItem, TMenuMeasureItemEvent(&app, &AppHandlers::Measure));
    EXPECT_EQ(help->OnAdvancedDrawItem, TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw));
    EXPECT_TRUE(PainterDraws(open, p)) << "the bar's submenus are popups";

    p->InitMenuLine(&bar, false);
    EXPECT_FALSE(bar.OwnerDraw());
    EXPECT_FALSE(file->OnMeasureItem);
    EXPECT_FALSE(file->OnAdvancedDrawItem);
    EXPECT_EQ(help->OnMeasureItem, TMenuMeasureItemEvent(&app, &AppHandlers::Measure));
    EXPECT_EQ(help->OnAdvancedDrawItem, TAdvancedMenuDrawItemEvent(&app, &AppHandlers::Draw));
}

TEST(MenuHooking, ActivePainterHooksTheMenusOfEveryFormAndLetsThemGo)
{
    auto m = LoadSkin("Porcelain");
    TsSkinableMenus *p = Painter(m.get());
    // Declared after the manager, so the form is destroyed first and the manager still exists
    // while it goes.
    SkinnedForm f;
    // InitItems is never handed this menu; being owned by the form is what lets the painter find
    // it.
    auto *popup = new TPopupMenu(f.Form);
    TMenuItem *item = AddItem(popup->Items(), "Item");
    p->InitItems(true);
    EXPECT_TRUE(popup->OwnerDraw());
    EXPECT_TRUE(PainterDraws(item, p));
    p->InitItems(false);
    EXPECT_FALSE(popup->OwnerDraw());
    EXPECT_FALSE(item->OnAdvancedDrawItem);
}
