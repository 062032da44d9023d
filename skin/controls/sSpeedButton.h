// sSpeedButton: the skinned speed button.
// The framework's windowless speed button painted from its skin section
// ("SPEEDBUTTON" unless another is named) on the canvas its parent hands it:
// its glyph from Glyph or an image list, its own placement of glyph and
// caption, an optional drop-down part with an arrow that opens a menu,
// separator and divider styles, and a cross-fade between states that it
// paints itself from an animation timer. TsTimerSpeedButton is the narrow
// button of the calendars and spin edits. Without an active skin it is the
// framework's speed button, with an image-list image copied into its Glyph.
#pragma once
#include <windows.h>
#include "Buttons.h"
#include "ComCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "sCommonData.h"
#include "sGlyphButtonBase.h"
#include "sPaintedGraphicControl.h"

class TsSpeedButton : public TsGlyphButtonBase<TsPaintedGraphicControl<TSpeedButton>> {
    using Inherited = TsGlyphButtonBase<TsPaintedGraphicControl<TSpeedButton>>;

public:
    DECLARE_CLASSNAME(TsSpeedButton)
    explicit TsSpeedButton(TComponent *AOwner);
    ~TsSpeedButton() override;

    // Width of the drop-down part of a tbsDropDown button.
    static constexpr int DropDownArrowWidth = 16;
    int ArrowWidth() const { return buttonStyle_ == tbsDropDown ? DropDownArrowWidth : 0; }

    // ---- published
    TToolButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TToolButtonStyle Value);
    TPopupMenu *DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu *Value);
    // ---- state, layout and drawing
    int CurrentState() override;
    virtual TSize TextRectSize();
    virtual TRect CaptionRect();
    virtual TRect ImgRect();
    virtual void DoDrawText(TRect &R, UINT Flags);
    virtual void DrawCaption();
    virtual void DrawGlyph();
    void PrepareCache() override;
    // The drop-down menu is open.
    bool MenuDropped() const { return menuDropped_; }

    void Notification(TComponent *AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // An action with an image gives the button that image as its glyph;
    // then the face is built again.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    bool FaceChanged() override;
    void GlyphSettingsChanged() override;
    void FaceSettingChanged() override { Rebuild(); }
    // A new text alignment is painted with the face as it is.
    void TextAlignmentChanged() override { Repaint(); }
    // Unskinned with an image list: the image becomes the two-state Glyph.
    void UpdateGlyph();

private:
    // The background behind the button: the parent's image or colour.
    void PaintParentBackground(const TCacheInfo &CI);
    void PaintDropDown(TCacheInfo CI);
    // Opens the drop-down menu under the button; returns when it closes.
    void DropDown();

    int paintedNumGlyphs_ = 1;
    int paintedSpacing_ = 4;
    bool paintedDown_ = false;
    TToolButtonStyle buttonStyle_ = tbsButton;
    TPopupMenu *dropdownMenu_ = nullptr;
    bool menuDropped_ = false;
};

// The narrow speed button of the calendars and spin edits.
class TsTimerSpeedButton : public TsSpeedButton {
public:
    DECLARE_CLASSNAME(TsTimerSpeedButton)
    explicit TsTimerSpeedButton(TComponent *AOwner);
    bool AllowTimer() const { return allowTimer_; }
    void SetAllowTimer(bool Value) { allowTimer_ = Value; }

private:
    bool allowTimer_ = true;
};
