// sCustomComboEdit: the skinned edit with a button inside its right edge,
// and the popup window (calculator, calendar) that a descendant may drop
// below or above it. The button is a TsEditButton: a flat speed button
// whose picture is the edit's own face under the glyph of the edit's
// TsGlyphMode. The text keeps clear of the button (the edit window is
// multi-line so that it honours a formatting rectangle); the button acts on
// a click and on ClickKey (Alt+Down), unless the edit is read-only.
#pragma once
#include <windows.h>
#include <memory>
#include "Menus.h"
#include "sGlyphUtils.h"
#include "sConst.h"
#include "sMaskEdit.h"
#include "sSpeedButton.h"

// Where the top-left corner of a popup of size Popup goes for an edit whose
// screen rectangle is Edit, inside the virtual screen Screen (all monitors;
// its left and top are negative when a monitor lies left of or above the
// primary one): below the edit, or above it when it would leave the screen
// below and there is more room above; right edges aligned (pwaRight) or
// left edges (pwaLeft), the other alignment when the first would leave the
// screen; finally kept inside the screen horizontally.
TPoint PopupWindowPlace(const TRect &Edit, TSize Popup, TPopupWindowAlign Align, const TRect &Screen);
// The virtual screen's rectangle (SM_XVIRTUALSCREEN .. SM_CYVIRTUALSCREEN).
TRect VirtualScreenRect();

class TsCustomComboEdit;

class TsEditButton : public TsSpeedButton {
    using Inherited = TsSpeedButton;

public:
    DECLARE_CLASSNAME(TsEditButton)
    // Owner is the edit the button belongs to.
    explicit TsEditButton(TComponent *AOwner);

    TsCustomComboEdit *Edit() const { return edit_; }
    // The mouse is over the button.
    bool HasMouse() const;

    int GlyphWidth() override;
    int GlyphHeight() override;
    // The edit's face under the button (at the button's place in the edit's
    // cached image; the edit's colour while the edit window paints its client
    // area itself, the edit being active), the glyph drawn on it.
    void PrepareCache() override;
    // The glyph's frame of the current state over the face: pressed, hot
    // (mouse over the button) or normal; an idle glyph greyed or blended by
    // the glyph settings, a disabled edit's dimmed.
    void DrawGlyph() override;
    void Paint() override;
    // The unskinned look: the hot (or pressed) frame centred on the
    // framework's button face.
    void DrawStandardGlyph();
    // The button's face into DC at P: built from the edit's face when the
    // edit is skinned, else painted as an unskinned button.
    void PaintTo(HDC DC, TPoint P);

private:
    TBitmap *GlyphPicture(std::unique_ptr<TBitmap> &Converted);

    TsCustomComboEdit *edit_;
};

class TsCustomComboEdit : public TsMaskEdit {
    using Inherited = TsMaskEdit;

public:
    DECLARE_CLASSNAME(TsCustomComboEdit)
    explicit TsCustomComboEdit(TComponent *AOwner);
    ~TsCustomComboEdit() override;

    TsEditButton *Button() const { return button_; }

    // ---- published
    // The keystroke that acts like a click on the button (Alt+Down).
    TShortCut ClickKey() const { return clickKey_; }
    void SetClickKey(TShortCut Value) { clickKey_ = Value; }
    // The edit's own read-only flag; the window is read-only when it is set
    // or DirectInput is off.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    // Whether text may be typed, pasted or cut (the button works either way).
    bool DirectInput() const { return directInput_; }
    void SetDirectInput(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TPopupWindowAlign PopupAlign() const { return popupAlign_; }
    void SetPopupAlign(TPopupWindowAlign Value) { popupAlign_ = Value; }
    TsGlyphMode *GlyphMode() const { return glyphMode_.get(); }
    int PopupWidth() const { return popupWidth_; }
    void SetPopupWidth(int Value) { popupWidth_ = Value; }
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool Value);
    // Raised first by every click of the button.
    TNotifyEvent OnButtonClick;

    // The name of the glyph the button shows by default ("BTN_ELLIPSIS", ...).
    const String &DefaultGlyphName() const { return defaultGlyphName_; }
    // Whether this kind of edit shows a glyph on its button at all.
    virtual bool ShowsButtonGlyph() const { return true; }
    // The popup window, nullptr for an edit without one.
    TWinControl *PopupWindow() const { return popupWindow_; }
    // The popup window exists and is shown.
    bool DroppedDown() const;

    virtual bool GetReadOnly() { return readOnly_; }
    // Shows the popup window at its place by the edit (PopupWindowPlace),
    // topmost: only for an edit with a popup that is not read-only and not
    // already dropped down.
    virtual void PopupWindowShow();
    virtual void PopupWindowClose();
    // Selects the whole text when there is any.
    virtual void SelectAll();
    // OnButtonClick, then the popup closed when it is down, else the edit
    // focused and the popup shown. Descendants run their dialogs here.
    virtual void ButtonClick();
    // The button's click: ButtonClick unless the edit is read-only.
    void EditButtonClick(TObject *Sender);
    void DoClick() { EditButtonClick(this); }

    void SetEditRect() override;
    void PaintBorder(HDC DC) override;
    void PaintText() override;
    bool IsActive() override;
    void Invalidate() override;
    void Loaded() override;
    void Change() override;
    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void WndProc(TMessage &Message) override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    bool SkinnedWndProc(TMessage &Message) override;
    void SetDefaultGlyphName(const String &Name) { defaultGlyphName_ = Name; }
    void SetPopupWindow(TWinControl *Popup) { popupWindow_ = Popup; }
    // The window's read-only state from ReadOnly and DirectInput.
    void UpdateWindowReadOnly();

private:
    // The button painted over the window's DC at its place in the window.
    void PaintButtonOver(HDC DC);
    void FollowMessage(TMessage &Message);
    // A control that took the mode or the focus closes the popup unless it
    // is the edit, the button, the popup or inside the popup.
    bool KeepsPopup(TControl *Control) const;
    // Gives the window its text rectangle (left of the button); OnlyIfChanged
    // skips the message when the window already has that rectangle.
    void SendEditRect(bool OnlyIfChanged);

    TsEditButton *button_ = nullptr;
    std::unique_ptr<TsGlyphMode> glyphMode_;
    TShortCut clickKey_ = scAlt | VK_DOWN;
    bool readOnly_ = false;
    bool directInput_ = true;
    TAlignment alignment_ = taLeftJustify;
    TPopupWindowAlign popupAlign_ = pwaRight;
    int popupWidth_ = 197;
    bool showButton_ = true;
    String defaultGlyphName_;
    TWinControl *popupWindow_ = nullptr;
    // The text rectangle last given to the window; unknown (sentRectKnown_
    // false) when the window may have reset its own since.
    RECT sentRect_{};
    bool sentRectKnown_ = false;
};
