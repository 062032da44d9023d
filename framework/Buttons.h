// Buttons: the glyph button (a push button with a bitmap beside its caption)
// and the speed button (a windowless button that can stay down, alone or
// as one of a group), and where a glyph sits beside a caption.
#pragma once
#include <memory>
#include "Graphics.h"
#include "StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// The image of an action bound to a glyph or speed button: an empty Glyph
// takes image ImageIndex of the action list's Images (one image, on a
// transparent fuchsia ground). Nothing when the glyph has a picture or the
// action has no image.
void CopyActionImage(TBitmap *Glyph, TBasicAction *Action);

// What the glyph and speed buttons share: a glyph of NumGlyphs images side
// by side (up, disabled, down, exclusive), placed by Layout, Margin and
// Spacing.
class TButtonGlyphSettings {
public:
    TButtonGlyphSettings();
    TBitmap *Glyph() const { return glyph_.get(); }
    int NumGlyphs() const { return numGlyphs_; }
    TButtonLayout Layout() const { return layout_; }
    int Margin() const { return margin_; }
    int Spacing() const { return spacing_; }

protected:
    // Draws the glyph and caption of an unskinned face on DC inside Client.
    void PaintContents(HDC DC, TRect Client, const String &Caption, TFont *Font, TButtonState State,
                       bool Pressed) const;

    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
};

// A push button with a glyph; its face is drawn by the button itself
// (owner-drawn) unless a subclass takes the painting over.
class TBitBtn : public TButton, public TButtonGlyphSettings {
public:
    DECLARE_CLASSNAME(TBitBtn)
    explicit TBitBtn(TComponent *AOwner);

    void SetGlyph(TBitmap *Value);
    void SetNumGlyphs(int Value);
    void SetLayout(TButtonLayout Value);
    void SetMargin(int Value);
    void SetSpacing(int Value);
    TBitBtnKind Kind() const { return kind_; }
    // A kind other than bkCustom gives the button its usual caption and
    // modal result (and Default for OK, Cancel for Cancel and Close).
    void SetKind(TBitBtnKind Value);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle Value) { style_ = Value; }

    void CreateParams(TCreateParams &Params) override;
    void Dispatch(TMessage &Message) override;
    // The control's part, then an empty glyph takes the action's image.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    // The owner-drawn face (WM_DRAWITEM reflected to the button).
    virtual void CNDrawItem(TMessage &Message);
    // The glyph or its placement changed: the face is drawn again.
    virtual void GlyphSettingsChanged() { Invalidate(); }
    // The face draws the default button's frame itself: a change of it is
    // painted again, and the window stays owner-drawn (BM_SETSTYLE would make
    // it a plain push button that draws itself).
    void SetButtonStyle(bool ADefault) override;

private:
    void GlyphChanged(TObject *Sender) { GlyphSettingsChanged(); }
    TBitBtnKind kind_ = bkCustom;
    TButtonStyle style_ = bsAutoDetect;
    bool shownDefault_ = false;
};

// A windowless button: pressed, it clicks when released over it; with a
// GroupIndex it stays down, and pressing it lets the other buttons of its
// group on the same parent up (AllowAllUp lets the down one go up too).
class TSpeedButton : public TGraphicControl, public TButtonGlyphSettings {
public:
    DECLARE_CLASSNAME(TSpeedButton)
    explicit TSpeedButton(TComponent *AOwner);

    void SetGlyph(TBitmap *Value);
    void SetNumGlyphs(int Value);
    void SetLayout(TButtonLayout Value);
    void SetMargin(int Value);
    void SetSpacing(int Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // The painted state: up, disabled, held down, or latched down.
    TButtonState State() const { return state_; }
    void SetState(TButtonState Value) { state_ = Value; }

    void Click() override;
    void Paint() override;
    void Dispatch(TMessage &Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage &Message) override;
    void CMMouseLeave(TMessage &Message) override;
    void CMEnabledChanged(TMessage &Message) override;
    // The control's part; a button outside a group takes the action's
    // GroupIndex; in a group it is down while the action is checked; an
    // empty glyph takes the action's image.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    // Another button of the group went down (LParam): this one goes up.
    virtual void CMButtonPressed(TMessage &Message);
    // The glyph or its placement changed: the face is drawn again.
    virtual void GlyphSettingsChanged() { Invalidate(); }
    void GlyphChanged(TObject *Sender) { GlyphSettingsChanged(); }
    // Tells the other buttons of the group on the parent that this one is down.
    void UpdateExclusive();

    TButtonState state_ = bsUp;
    bool dragging_ = false;

private:
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    bool flat_ = false;
    bool transparent_ = true;
};

// The link of a speed button: besides a control's, the action's GroupIndex
// and, for a button of a group that may be all up, its checked state as the
// button's Down.
class TSpeedButtonActionLink : public TControlActionLink {
public:
    DECLARE_CLASSNAME(TSpeedButtonActionLink)
    explicit TSpeedButtonActionLink(TSpeedButton *AClient) : TControlActionLink(AClient), button_(AClient) {}
    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

private:
    TSpeedButton *button_;
};
