// Skinned forms with a menu bar, and the pixels of their menu line.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "Forms.h"
#include "Menus.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"

namespace menuline {

// A manager with the build's packed skin Name loaded (the default manager).
std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name);

// A top-level item Caption (with GroupIndex Group) added to Menu, with one
// sub-item "Caption item".
TMenuItem *AddBarItem(TMenu *Menu, const char *Caption, int Group = 0);

// A visible skinned form at (100, 100), Width x 200, with a menu bar of the
// given captions, hooked by the menu painter; freed with the fixture.
struct MenuForm {
    explicit MenuForm(std::initializer_list<const char *> Captions, int Width = 360);
    ~MenuForm();
    MenuForm(const MenuForm &) = delete;
    MenuForm &operator=(const MenuForm &) = delete;

    HWND Wnd() const { return Form->WindowHandle(); }
    // An item's rectangle on the bar, in window coordinates.
    TRect ItemRect(TMenuItem *Item) const;
    TMenuItem *Item(int Index) const { return Menu->Items()->Items(Index); }

    TForm *Form = nullptr;
    TsSkinProvider *Provider = nullptr;
    TMainMenu *Menu = nullptr;
};

// The bar entry of Item in the native bar of Wnd (-1 when it has none).
int EntryOf(HWND Wnd, TMenuItem *Item);
// The rectangle of Item on the bar of Wnd, in window coordinates (empty
// when the bar has no entry of it).
TRect BarItemRect(HWND Wnd, TMenuItem *Item);
// Whether the native entry of Item is owner-drawn.
bool EntryOwnerDrawn(HWND Wnd, TMenuItem *Item);
// A rectangle of Bmp.
std::unique_ptr<TBitmap> Cut(TBitmap *Bmp, const TRect &R);
// The pixels of a window DC rectangle.
std::unique_ptr<TBitmap> CutWindow(HWND Wnd, const TRect &R);
// Number of pixels that differ between two equally sized bitmaps.
int Differing(TBitmap *A, TBitmap *B);
// The largest channel difference of two colours.
int Distance(COLORREF A, COLORREF B);
COLORREF PixelOf(TBitmap *Bmp, int X, int Y);

} // namespace menuline
