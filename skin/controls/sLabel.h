// sLabel: the library's text labels. A label is a windowless framework label
// without skin state of its own; it takes the skin's look in three ways
// only: its font colour from the skin's global font colour, an optional skin
// section painted behind its text (SkinSection), and, when disabled, a text
// colour mixed with its parent's colour. It hears of skin changes as the
// library's message passed on by its parent.
//
//   TsCustomLabel  the common part: section, skin font colour, disabled text
//   TsLabel        can keep its own font colour (UseSkinColor)
//   TsEditLabel    the label a bound label shows beside its control
//   TsWebLabel     opens an address when clicked; a font of its own under the mouse
//   TsLabelFX      a soft drop shadow under the text (TsShadow) and its colour (TsKind)
//   TsStickyLabel  keeps itself beside another control and drags it along
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "StdCtrls.h"
#include "sCommonData.h"

enum TsShadowMode { smNone, smCustom, smSkin1 };
enum TsKindType { ktStandard, ktCustom, ktSkin };
// The side of the attached control on which a sticky label sits.
enum TAlignTo { altLeft, altTop, altBottom, altRight };

// ---------------------------------------------------------------------------

class TsCustomLabel : public TCustomLabel {
public:
    DECLARE_CLASSNAME(TsCustomLabel)
    explicit TsCustomLabel(TComponent *AOwner);

    // The section painted behind the text; empty for none.
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value);

    // The font the next paint copies into Font: Font itself, in the skin's
    // global font colour while the default manager's skin is active.
    virtual TFont *GetCurrentFont();

    void Paint() override;
    // Disabled under an active skin: the text once, in 40 % of the font
    // colour and 60 % of the parent's colour.
    void DoDrawText(TRect &Rect, UINT Flags) override;
    void WndProc(TMessage &Message) override;

protected:
    // The text as DoDrawText draws it, with the flags it adds: a blank stands
    // in for an empty text being measured and for a lone accelerator mark.
    String DrawnText(UINT &Flags);
    // The colour GetCurrentFont takes from the skin; clFuchsia when no active
    // skin of the default manager gives one.
    static TColor SkinFontColor();

private:
    String skinSection_;
};

// What a label beside another control, or a plain skinned label, can do
// about the skin's font colour.
class TsLabel : public TsCustomLabel, public TsSkinColorLabel {
public:
    DECLARE_CLASSNAME(TsLabel)
    explicit TsLabel(TComponent *AOwner);

    // Take the skin's global font colour (default True).
    bool UseSkinColor() const override { return useSkinColor_; }
    void SetUseSkinColor(bool Value) override { useSkinColor_ = Value; }

    TFont *GetCurrentFont() override;
    void WndProc(TMessage &Message) override;

private:
    bool useSkinColor_ = true;
};

// The label a TsBoundLabel makes beside its control; it tells the bound label
// when it goes, so that the bound label never refers to a freed label.
class TsEditLabel : public TsLabel {
public:
    DECLARE_CLASSNAME(TsEditLabel)
    explicit TsEditLabel(TComponent *AOwner, TsBoundLabel *BoundLabel = nullptr);
    ~TsEditLabel() override;
    TsBoundLabel *BoundLabel() const { return boundLabel_; }

private:
    TsBoundLabel *boundLabel_;
};

// ---------------------------------------------------------------------------

class TsWebLabel : public TsCustomLabel {
public:
    DECLARE_CLASSNAME(TsWebLabel)
    explicit TsWebLabel(TComponent *AOwner);
    ~TsWebLabel() override;

    // The font shown while the mouse is away (published as Font).
    TFont *NormalFont() const { return normalFont_.get(); }
    void SetNormalFont(TFont *Value);
    // The font shown while the mouse is over the label.
    TFont *HoverFont() const { return hoverFont_.get(); }
    void SetHoverFont(TFont *Value) { hoverFont_->Assign(Value); }
    // The address opened by a click; nothing happens while it is empty.
    String URL;
    TsWindowShowMode ShowMode = soDefault;
    bool Hovered() const { return hovered_; }

    // The hover font under the mouse, else the normal font; never the skin's colour.
    TFont *GetCurrentFont() override;
    void Loaded() override;
    void Dispatch(TMessage &Message) override;
    // A click opens the address through the shell.
    void WMLButtonDown(TMessage &Message) override;
    void CMMouseEnter(TMessage &Message) override;
    void CMMouseLeave(TMessage &Message) override;

private:
    // Hover on or off: the label takes the font of the new state.
    void HoverChanged(bool Value);

    std::unique_ptr<TFont> normalFont_;
    std::unique_ptr<TFont> hoverFont_;
    bool hovered_ = false;
};

// ---------------------------------------------------------------------------

class TsLabelFX;

// The shadow of a TsLabelFX: its own blur, distance and colour, used as they
// are (smCustom), in place of the skin's shadow when the skin has none
// (smSkin1), or not at all (smNone).
class TsShadow : public TPersistent {
public:
    DECLARE_CLASSNAME(TsShadow)
    TsShadow(TComponent *AOwner, TControl *Control);

    int BlurCount() const { return blurCount_; }
    void SetBlurCount(int Value);
    int Distance() const { return distance_; }
    void SetDistance(int Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TsShadowMode Mode() const { return mode_; }
    void SetMode(TsShadowMode Value);

    // The shadow colour's components as last painted (or set).
    int R = 0, G = 0, B = 0;
    void SplitColor(TColor Value);

private:
    TControl *control_;
    int blurCount_ = 4;
    int distance_ = 1;
    TColor color_ = 0;
    TsShadowMode mode_ = smSkin1;
};

// The text colour of a TsLabelFX: the label's font colour (ktStandard), its
// own Color (ktCustom), or the first contour colour of the skin's global
// section, else its own Color (ktSkin).
class TsKind : public TPersistent {
public:
    DECLARE_CLASSNAME(TsKind)
    explicit TsKind(TControl *Control);

    TsKindType KindType() const { return kindType_; }
    void SetKindType(TsKindType Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);

private:
    TControl *control_;
    TsKindType kindType_ = ktSkin;
    TColor color_ = 0xFFFFFF;
};

// The effective shadow of one paint.
struct TsFXShadow {
    TColor Color = 0;
    int Blur = 0;
    int Distance = 0;
};

// How far text and shadow reach out of the text's own box: the lead margin
// (0 or negative, left and top) and the trail margin (0 or positive, right
// and bottom) of a shadow of Blur pixels cast Distance pixels.
struct TsFXMargins {
    int Lead = 0;
    int Trail = 0;
};
TsFXMargins ShadowMargins(int Blur, int Distance);

// The shadow's strength over a W x H mask (true where the text is): Passes
// rounds of stamping the text at full strength and averaging every cell with
// its four neighbours in place (rows top down, cells left to right), cells
// outside the grid counting 0. Grid must hold at least (W + 2) x (H + 2)
// bytes; the result is its inner W x H cells at row stride W + 2 from
// offset W + 3.
void BlurShadowGrid(std::uint8_t *Grid, const std::vector<bool> &Mask, int W, int H, int Passes);

// The part of Rect one paint of a shadowed label works on: what can show of
// it (Visible) widened by the reach of a shadow of Blur passes cast Distance
// away (text just outside casts its shadow inside), cut to Rect. Empty when
// nothing of Rect shows. However large the label's text makes it, the work
// is that of what shows.
TRect ShadowWorkRect(const TRect &Rect, const TRect &Visible, int Blur, int Distance);

class TsLabelFX : public TsCustomLabel {
public:
    DECLARE_CLASSNAME(TsLabelFX)
    explicit TsLabelFX(TComponent *AOwner);
    ~TsLabelFX() override;

    TsShadow *Shadow() const { return shadow_.get(); }
    TsKind *Kind() const { return kind_.get(); }
    // The margins of the last measurement with a shadow.
    TsFXMargins Margins() const { return margins_; }

    // The shadow of this paint: the skin's or the label's own (or none), its
    // blur taken into 0..MaxShadowBlur and its distance into
    // -MaxShadowOffset..MaxShadowOffset.
    TsFXShadow EffectiveShadow() const;
    // The colour the text is drawn in over its shadow.
    TColor TextColor() const;

    void DoDrawText(TRect &Rect, UINT Flags) override;

private:
    // Paints the blurred shadow and the text over it onto the canvas.
    void PaintShadowed(const TRect &Rect, const String &Text, UINT Flags, const TsFXShadow &S);

    std::unique_ptr<TsShadow> shadow_;
    std::unique_ptr<TsKind> kind_;
    std::unique_ptr<TBitmap> work_;
    std::vector<std::uint8_t> buffer_;
    TsFXMargins margins_;
};

// ---------------------------------------------------------------------------

// Where the control M of size MSize goes on side Side of the reference
// rectangle Ref, Gap pixels away: beside it centred vertically (left, right)
// or above or below it, left edges aligned (top, bottom).
TPoint StickyPosition(const TRect &Ref, TSize MSize, TAlignTo Side, int Gap);
// The side opposite Side.
TAlignTo OppositeSide(TAlignTo Side);

class TsStickyLabel : public TsLabel {
public:
    DECLARE_CLASSNAME(TsStickyLabel)
    explicit TsStickyLabel(TComponent *AOwner);
    ~TsStickyLabel() override;

    // The control the label keeps beside; nullptr for none. The label stands
    // on the control's messages while attached and follows its moves, size,
    // visibility and enabling.
    TWinControl *AttachTo() const { return attachTo_; }
    void SetAttachTo(TWinControl *Value);
    TAlignTo AlignTo() const { return alignTo_; }
    void SetAlignTo(TAlignTo Value);
    int Gap() const { return gap_; }
    void SetGap(int Value);

    // Force: the label moves beside the control; otherwise the control moves
    // to the label's other side (the label was moved).
    void Adjust(bool Force);
    void WndProc(TMessage &Message) override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    // Runs for every message of the attached control before its own handling.
    void NewWinProc(TMessage &Message);
    void ControlDestroyed(TControlHook *Hook);
    bool CanReact() const;

    TWinControl *attachTo_ = nullptr;
    TAlignTo alignTo_ = altLeft;
    int gap_ = 2;
    TControlHook hook_;
    bool busy_ = false;
};
