// sBitBtn: the skinned glyph button.
// The framework's glyph button painted from its skin section ("BUTTON"
// unless another is named), with its glyph taken from Glyph or from an
// image list, its own placement of glyph and caption (Layout, Alignment,
// Margin, Spacing), glyph dimming (Grayed, Blend, DisabledGlyphKind), the
// cross-fade between states and the window region cut to the border image.
// It presses, clicks and keeps the default highlight as the push button
// does. Without an active skin it is the framework's glyph button, and an
// image-list image is copied into its Glyph for the framework to paint.
#pragma once
#include <windows.h>
#include "Buttons.h"
#include "ImgList.h"
#include "sGlyphButtonBase.h"
#include "sPushButtonBase.h"

class TsBitBtn : public TsGlyphButtonBase<TsPushButtonBase<TBitBtn>> {
    using Inherited = TsGlyphButtonBase<TsPushButtonBase<TBitBtn>>;

public:
    DECLARE_CLASSNAME(TsBitBtn)
    explicit TsBitBtn(TComponent *AOwner);

    // ---- published
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value);

    // ---- state and layout
    TSize TextRectSize();
    TRect CaptionRect();
    TRect ImgRect();
    void DrawCaption();

    void AfterConstruction() override;
    void Loaded() override;
    // An action with an image gives the button that image as its glyph;
    // then the face is built again.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void CacheBuilt() override;
    bool CacheStale() override;
    void SkinChanged(int Command) override;
    void GlyphSettingsChanged() override { SkinData()->Invalidate(); }
    void FaceSettingChanged() override { SkinData()->Invalidate(); }
    // Disabled, or bound to an action that is.
    bool LooksDisabled() override;

private:
    int paintedSpacing_ = 4;
    bool showFocus_ = true;
};
