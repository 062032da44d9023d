// A form skinned by its own provider with one of the build's generated skins.
#pragma once
#include <memory>
#include <string>
#include "Forms.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace forms {

// A manager with the packed skin Name of the build's skins loaded.
std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name);

// A visible form at (100, 100), 320 x 200, with a provider; freed with the
// fixture (the provider with it).
struct SkinnedForm {
    explicit SkinnedForm(TFormBorderStyle Style = bsSizeable, const char *Caption = "Skinned form");
    // The same for a form of the caller's class, just made (owned by the
    // application): the fixture completes its construction.
    SkinnedForm(TForm *Made, TFormBorderStyle Style, const char *Caption);
    ~SkinnedForm();
    SkinnedForm(const SkinnedForm &) = delete;
    SkinnedForm &operator=(const SkinnedForm &) = delete;

    HWND Wnd() const { return Form->WindowHandle(); }
    // The window's pixel at a point of the window (through the window DC).
    COLORREF Pixel(int X, int Y) const;
    // The cached frame's pixel.
    COLORREF CachePixel(int X, int Y) const;
    // Point of the window (window coordinates) in screen coordinates, packed
    // as an LPARAM.
    LPARAM ScreenPoint(int X, int Y) const;
    int HitTest(int X, int Y) const;

    TForm *Form = nullptr;
    TsSkinProvider *Provider = nullptr;
};

// Tells every form what the skin-change road tells them: after a new skin
// EK_NEWSKIN and EK_REFRESH, after switching off EK_REMOVESKIN.
void AnnounceNewSkin(TsSkinManager *Manager);
void AnnounceRemovedSkin(TsSkinManager *Manager);

// Pumps until the form's frame is painted.
void Settle();

} // namespace forms
