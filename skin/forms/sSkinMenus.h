// sSkinMenus: the menu painter that the skin manager owns. This holds its
// settings; hooking, measuring and painting of menu items build on them. The
// menu options the manager publishes (TekMenuSupport) are the manager's.
#pragma once
#include "Classes.h"
#include "Graphics.h"
#include "sMessages.h"
#include "sSkinManager.h"

// The 24-bit background of the popup menu being shown, as large as its window;
// nullptr while no skinned popup menu is open.
extern TBitmap *MenuBGBmp;

// The menu painter of a skin manager: every manager made while this unit is
// part of the program owns one (see MakeMenuPainter).
class TsSkinableMenus : public TsMenuPainter {
public:
    DECLARE_CLASSNAME(TsSkinableMenus)
    explicit TsSkinableMenus(TComponent *AOwner);
    ~TsSkinableMenus() override;

    void ForgetSkinMeasures() override { SkinBorderWidth = -1; }
    // Follows the manager: active while its skin is.
    void UpdateMenus() override;
    // MenuBGBmp.
    TBitmap *PopupBackground() const override;
    // The border itself comes with the painting of popup menus; nothing yet.
    void DrawWndBorder(HWND Wnd, TBitmap *Background) override;

    int Margin() const { return margin_; }
    void SetMargin(int Value) { margin_ = Value; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value) { bevelWidth_ = Value; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value) { borderWidth_ = Value; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value) { spacing_ = Value; }
    TFont *CaptionFont() const { return captionFont_.get(); }
    void SetCaptionFont(TFont *Value) { captionFont_->Assign(Value); }

    // Border width of popup menus taken from the skin; -1 asks for it to be
    // taken again from the next skin.
    int SkinBorderWidth = 0;
    // Menus are drawn by this painter.
    bool Active = false;
    TsSkinManager *Owner = nullptr;

    void SetActive(bool Value);

private:
    int margin_ = 3;
    int bevelWidth_ = 0;
    int borderWidth_ = 3;
    int spacing_ = 6;
    std::unique_ptr<TFont> captionFont_;
};

// Makes every skin manager made from now on own a TsSkinableMenus. Each unit
// that includes this header installs it before the program starts (and so
// also brings this unit into the program).
bool InstallMenuPainter();
inline const bool MenuPainterInstalled = InstallMenuPainter();
