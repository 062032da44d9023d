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
#include "sPushButtonBase.h"
#include "sThirdParty.h"

class TsBitBtn : public TsPushButtonBase<TBitBtn> {
public:
    DECLARE_CLASSNAME(TsBitBtn)
    explicit TsBitBtn(TComponent *AOwner);

    // ---- published
    TsDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
    void SetDisabledGlyphKind(TsDisabledGlyphKind Value);
    // The glyph is drawn grey while the button is not hot.
    bool Grayed() const { return grayed_; }
    void SetGrayed(bool Value);
    // Per cent of the face kept under the glyph while the button is not hot
    // (0..100).
    int Blend() const { return blend_; }
    void SetBlend(int Value);
    // Stored only: neither caption nor glyph moves by it.
    int TextOffset() const { return textOffset_; }
    void SetTextOffset(int Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool Value);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value);
    // Where the glyph-and-caption block sits across the button.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // Caption and glyph lie over the border image (true) or under it.
    bool DrawOverBorder() const { return drawOverBorder_; }
    void SetDrawOverBorder(bool Value);
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment Value);
    // Called with the cached face at the end of each build.
    TBmpPaintEvent OnPaint;

    // ---- state and layout
    int GlyphWidth();
    int GlyphHeight();
    // Margin + 3, or 0 for an automatic margin (Margin < 0).
    int GenMargin() const { return Margin() < 0 ? 0 : Margin() + 3; }
    TSize TextRectSize();
    TRect CaptionRect();
    TRect ImgRect();
    void DrawCaption();

    void AfterConstruction() override;
    void Loaded() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMFocusChanged(TMessage &Message) override;

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void CacheBuilt() override;
    bool CacheStale() override;
    void SkinChanged(int Command) override;
    void GlyphSettingsChanged() override { SkinData()->Invalidate(); }

private:
    bool HasImages() { return GetImageCount(images_) > 0; }
    // Unskinned with an image list: the image becomes the two-state Glyph.
    void CopyListGlyph();

    int paintedSpacing_ = 4;
    TsDisabledGlyphKind disabledGlyphKind_ = {dgBlended};
    bool grayed_ = false;
    int blend_ = 0;
    int textOffset_ = 0;
    int imageIndex_ = -1;
    TCustomImageList *images_ = nullptr;
    bool showCaption_ = true;
    bool showFocus_ = true;
    TAlignment alignment_ = taCenter;
    bool drawOverBorder_ = true;
    TAlignment textAlignment_ = taCenter;
};
