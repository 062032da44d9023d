// sSkinMenus: the menu painter that the skin manager owns and the menu options
// it publishes. This holds their settings; hooking, measuring and painting of
// menu items build on them.
#pragma once
#include "Classes.h"
#include "Graphics.h"
#include "sMessages.h"

class TsSkinManager;

// The 24-bit background of the popup menu being shown, as large as its window;
// nullptr while no skinned popup menu is open.
extern TBitmap *MenuBGBmp;

// The manager's published MenuSupport: options of popup menus.
class TekMenuSupport : public TPersistent {
public:
    DECLARE_CLASSNAME(TekMenuSupport)
    TekMenuSupport();
    ~TekMenuSupport() override;

    // Section of the icon column of popup menus.
    const String &IcoLineSkin() const { return icoLineSkin_; }
    void SetIcoLineSkin(const String &Value) { icoLineSkin_ = Value; }
    bool UseExtraLine() const { return useExtraLine_; }
    void SetUseExtraLine(bool Value) { useExtraLine_ = Value; }
    int ExtraLineWidth() const { return extraLineWidth_; }
    void SetExtraLineWidth(int Value) { extraLineWidth_ = Value; }
    TFont *ExtraLineFont() const { return extraLineFont_; }
    void SetExtraLineFont(TFont *Value) { extraLineFont_->Assign(Value); }

private:
    String icoLineSkin_;
    bool useExtraLine_ = false;
    int extraLineWidth_ = 32;
    TFont *extraLineFont_;
};

// The menu painter of a skin manager.
class TsSkinableMenus : public TPersistent {
public:
    DECLARE_CLASSNAME(TsSkinableMenus)
    explicit TsSkinableMenus(TComponent *AOwner);
    ~TsSkinableMenus() override;

    int Margin() const { return margin_; }
    void SetMargin(int Value) { margin_ = Value; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value) { bevelWidth_ = Value; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value) { borderWidth_ = Value; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value) { spacing_ = Value; }
    TFont *CaptionFont() const { return captionFont_; }
    void SetCaptionFont(TFont *Value) { captionFont_->Assign(Value); }

    // Border width of popup menus taken from the skin; -1 asks for it to be
    // taken again from the next skin.
    int SkinBorderWidth = 0;
    // Menus are drawn by this painter.
    bool Active = false;
    TsSkinManager *Owner = nullptr;

    void SetActive(bool Value);
    // Follows the manager: active while its skin is.
    void UpdateMenus();

private:
    int margin_ = 3;
    int bevelWidth_ = 0;
    int borderWidth_ = 3;
    int spacing_ = 6;
    TFont *captionFont_;
};
