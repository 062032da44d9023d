// sRadioButton: the skinned radio button, the check box's twin (sCheckBox):
// the same glyph sources but the image list, layout, auto size, pressed
// state and ReadOnly, with the skin's "RADIOCHECKED" and "RADIOUNCHECKED"
// images ("RADIOBUTTON" section unless another is named). A completed click
// or space press checks it; the framework clears the other radio buttons of
// its parent. Its changes of state cross-fade when the window is told its
// check (BM_SETCHECK). Without a skin it is the framework's radio button.
#pragma once
#include "sCheckBox.h"

class TsRadioButton : public TsCheckControl<TRadioButton> {
    using Inherited = TsCheckControl<TRadioButton>;

public:
    DECLARE_CLASSNAME(TsRadioButton)
    explicit TsRadioButton(TComponent *AOwner);

    // The skin image of a checked or unchecked button; -1 when none.
    int GlyphMaskIndex(bool Checked);
    // With AutoSize on, WordWrap goes off again.
    void Invalidate() override;

protected:
    bool Marked() override { return Checked(); }
    int SkinGlyphIndex() override { return GlyphMaskIndex(Checked()); }
    int SizingSkinGlyphIndex() override { return GlyphMaskIndex(Checked()); }
    // The skin's glyph shows only for a button whose section the skin has.
    bool SkinGlyphAllowed() override;
    void Complete() override;
    int WindowCheckState() override { return Checked() ? BST_CHECKED : BST_UNCHECKED; }
    // The whole face at every paint, not only the part to repaint.
    painted_detail::TFaceTarget FaceTarget() const override
    {
        return painted_detail::TFaceTarget::ValidatedWindow;
    }
    // A button that waited for its parent paints at once.
    void ParentUpdated() override { OurPaintHandler(nullptr); }
    bool UnskinnedMessage(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;

private:
    // A BM_SETCHECK is being handled: the one that setting Checked sends
    // meanwhile changes nothing more.
    bool settingCheck_ = false;
};
