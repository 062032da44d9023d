// sGlyphUtils: the glyph of a button that lies inside an edit or a combo
// box. TsGlyphMode holds the settings (a user bitmap or the owner's default
// glyph, how an idle glyph is dimmed, the button's hint); the default
// glyphs are the program's bitmap resources "SF", "SR", "SD", "SE" and "SC",
// three frames side by side (normal, hot, pressed) with the picture in the
// upper half and its opacity mask in the lower half.
#pragma once
#include <functional>
#include <memory>
#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"

// The resource that holds the default glyph of a glyph name ("BTN_OPENFILE"
// -> "SF", "BTN_OPENFOLDER" -> "SR", "BTN_DATE" -> "SD", "BTN_ELLIPSIS" ->
// "SE", "BTN_CALC" -> "SC"; names compared exactly); nullptr for any other.
const char *DefaultGlyphResource(const String &Name);
// The default glyph bitmap of a glyph name, loaded from the program's
// resources at its first use and kept until the program ends; nullptr for an
// unknown name or a program that does not carry the resource.
TBitmap *GetResBmp(const String &Name);

// The weight (0..255) of an idle glyph over the button's background for a
// Blend of 0..100: Blend x 2.56 rounded, at most 255, so that 100 keeps the
// glyph whole instead of wrapping round to nothing.
int GlyphBlendAlpha(int Blend);

// Repaints the button of an owner that is not an edit with a button (the
// skinned combo box sets it when it takes its glyph from a TsGlyphMode);
// unset, the owner is invalidated.
extern std::function<void(TWinControl *Owner)> GlyphOwnerRepaint;

class TsGlyphMode : public TPersistent {
public:
    DECLARE_CLASSNAME(TsGlyphMode)
    explicit TsGlyphMode(TWinControl *Owner);
    ~TsGlyphMode() override;

    TWinControl *Owner() const { return owner_; }

    // ---- published
    // Weight of the glyph while the owner is neither active nor hot, 0..100
    // (0: not dimmed); a value outside is clamped.
    int Blend() const { return blend_; }
    void SetBlend(int Value);
    // Grey glyph while the owner is neither active nor hot.
    bool Grayed() const { return grayed_; }
    void SetGrayed(bool Value);
    // The owner's default glyph instead of Glyph.
    bool UseDefaultGlyph() const { return useDefaultGlyph_; }
    void SetUseDefaultGlyph(bool Value);
    // The user glyph: three frames side by side, picture over mask. Setting
    // it also turns UseDefaultGlyph off.
    TBitmap *Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap *Value);
    // The button's hint: the button's own in an edit, else the owner's.
    String Hint() const;
    void SetHint(const String &Value);

    // ---- the glyph in use
    // The bitmap the button paints: Glyph when it is chosen and not empty,
    // else the owner's default glyph (nullptr when there is none).
    TBitmap *Bitmap() const;
    // One frame's width: 0 for an owner that shows no button glyph; the
    // default glyph's when it is used; else the user glyph's when it is not
    // empty; else 16.
    int Width() const;
    // One frame's height: half the default glyph's when it is used, else
    // half the user glyph's.
    int Height() const;
    // Sizes an edit's button to the glyph in use (2 pixels wider than a
    // frame, 0 when there is no frame width); true when the glyph has a
    // width.
    bool AssignDefaultBitmap();
    // The button repainted at its new size (an edit's), or the combo box's
    // button repainted.
    void Invalidate();

    void Assign(TPersistent *Source) override;

private:
    // EK_REFRESH performed on the owner.
    void RefreshOwner();

    TWinControl *owner_;
    int blend_ = 0;
    bool grayed_ = false;
    bool useDefaultGlyph_ = true;
    std::unique_ptr<TBitmap> glyph_;
};
