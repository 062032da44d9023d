// Skin managers, skinned forms and popup menus opened for a moment: what the
// menu tests share.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "Forms.h"
#include "Menus.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"

namespace menus {

// A manager with the packed skin Name of Folder (the build's packed skins
// when empty) loaded.
std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name, const std::string &Folder = "");
TsSkinableMenus *Painter(TsSkinManager *Manager);

// A visible form at (100, 100), 320 x 200, with a provider; freed with it.
struct SkinnedForm {
    explicit SkinnedForm(TFormBorderStyle Style = bsSizeable);
    ~SkinnedForm();
    SkinnedForm(const SkinnedForm &) = delete;
    SkinnedForm &operator=(const SkinnedForm &) = delete;
    TForm *Form = nullptr;
    TsSkinProvider *Provider = nullptr;
};

// What an open popup menu showed, taken by a timer just before it closed it.
struct MenuShot {
    bool Open = false;
    HWND Wnd = nullptr;
    // Where the window stood on the screen.
    RECT Place{};
    // The window's pixels (frame included) and the painter's background.
    std::unique_ptr<TBitmap> Window;
    std::unique_ptr<TBitmap> Background;
    // The item rectangles in window coordinates, by position.
    std::vector<RECT> Items;
    TPoint ClientOffset;
    // The window's region (nullptr when it has none) and the painter's
    // cut-outs it was made from, in window coordinates.
    std::shared_ptr<std::remove_pointer_t<HRGN>> Region;
    std::vector<TRect> CutOuts;
};

// Opens Menu at (X, Y) with TrackPopupMenu, takes the shot after DelayMs and
// closes it with EndMenu. With Name, the window's pixels go to a PNG.
MenuShot OpenMenu(TPopupMenu *Menu, const std::string &Name = "", int X = 200, int Y = 150, int DelayMs = 150);
// The same with the cursor moved down Downs items first (the last one hot).
MenuShot OpenMenuWithHotItem(TPopupMenu *Menu, int Downs, const std::string &Name);
// Takes the shot of whatever popup menu opens within DelayMs and closes it:
// for menus that their owner opens (Open runs the menu loop).
MenuShot ShootMenu(HMENU Menu, const std::function<void()> &Open, const std::string &Name, int DelayMs = 150);

COLORREF PixelOf(TBitmap *Bmp, int X, int Y);
// The largest channel difference of two colours.
int ColourDistance(COLORREF A, COLORREF B);

} // namespace menus
