// sSkinMenus: the menu painter that the skin manager owns. This holds its
// settings; hooking, measuring and painting of menu items build on them. The
// menu options the manager publishes (TekMenuSupport) are the manager's.
#pragma once
#include "Classes.h"
#include "Graphics.h"
#include "Menus.h"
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

class TsSkinProvider;
class TCustomForm;

// The skin provider of the MDI main form, read by its children's providers
// and by the menu painter; nullptr when there is none.
extern TsSkinProvider *MDISkinProvider;

// The system menu of a form that carries a skin provider: while a skin is
// active it stands in for the platform's window menu. Its items send the
// window commands to the form; which of them show and which are enabled
// follows the form's border, icons and state (UpdateItems). The caption
// buttons of the skinned frame ask it the same questions.
class TsSystemMenu : public TPopupMenu {
public:
    DECLARE_CLASSNAME(TsSystemMenu)
    explicit TsSystemMenu(TComponent *AOwner);

    TsSkinProvider *Provider = nullptr;
    TCustomForm *Form = nullptr;
    TMenuItem *ItemRestore = nullptr, *ItemMove = nullptr, *ItemSize = nullptr;
    TMenuItem *ItemMinimize = nullptr, *ItemMaximize = nullptr, *ItemClose = nullptr;

    void UpdateItems();
    // The skin submenu ("SkinSelectItem") at the top, one item per stored skin.
    void MakeSkinItems();

    bool VisibleRestore() const;
    bool VisibleSize() const;
    bool VisibleMin() const;
    bool VisibleMax() const;
    bool VisibleClose() const;
    bool EnabledRestore() const;
    bool EnabledMove() const;
    bool EnabledSize() const;
    bool EnabledMin() const;
    bool EnabledMax() const;

    void RestoreClick(TObject *Sender);
    void MoveClick(TObject *Sender);
    void SizeClick(TObject *Sender);
    void MinClick(TObject *Sender);
    void MaxClick(TObject *Sender);
    void CloseClick(TObject *Sender);
    void SkinSelect(TObject *Sender);

private:
    TMenuItem *AddItem(const char *Name, const char *Caption, void (TsSystemMenu::*Click)(TObject *));
    void SendCommand(WPARAM Command);
    bool Iconic() const;
};

// Makes every skin manager made from now on own a TsSkinableMenus. Each unit
// that includes this header installs it before the program starts (and so
// also brings this unit into the program).
bool InstallMenuPainter();
inline const bool MenuPainterInstalled = InstallMenuPainter();
