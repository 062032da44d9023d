// sGlyphButtonBase: the glyph settings the glyph button and the speed button
// share: where the glyph comes from (Glyph, or an image list and its index),
// how it is dimmed (DisabledGlyphKind, Grayed, Blend) and where caption and
// glyph sit (ShowCaption, Alignment, TextAlignment, TextOffset,
// DrawOverBorder). A change of a setting goes to the button's
// FaceSettingChanged. While the button is unskinned an image-list image is
// copied into its Glyph, for the framework button to paint.
#pragma once
#include <algorithm>
#include "ActnList.h"
#include "ImgList.h"
#include "sThirdParty.h"

template <class TBase> class TsGlyphButtonBase : public TBase {
public:
    using TBase::TBase;

    // ---- published
    TsDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
    void SetDisabledGlyphKind(TsDisabledGlyphKind Value)
    {
        if (Value == disabledGlyphKind_)
            return;
        disabledGlyphKind_ = Value;
        if (!this->SkinData()->Skinned() && HasImages())
            CopyListGlyph();
        FaceSettingChanged();
    }
    // The glyph is drawn grey while the button is not hot.
    bool Grayed() const { return grayed_; }
    void SetGrayed(bool Value) { Change(grayed_, Value); }
    // Per cent of the face kept under the glyph while the button is not hot
    // (0..100).
    int Blend() const { return blend_; }
    void SetBlend(int Value) { Change(blend_, std::clamp(Value, 0, 100)); }
    int TextOffset() const { return textOffset_; }
    void SetTextOffset(int Value) { Change(textOffset_, Value); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value)
    {
        if (Value == imageIndex_)
            return;
        imageIndex_ = Value;
        if (images_)
            CopyListGlyph();
        FaceSettingChanged();
    }
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value)
    {
        if (Value == images_)
            return;
        if (images_)
            images_->RemoveFreeNotification(this);
        images_ = Value;
        if (images_) {
            images_->FreeNotification(this);
            CopyListGlyph();
        }
        FaceSettingChanged();
    }
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool Value) { Change(showCaption_, Value); }
    // Where the glyph-and-caption block sits across the button.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { Change(alignment_, Value); }
    // Caption and glyph lie over the border image (true) or under it.
    bool DrawOverBorder() const { return drawOverBorder_; }
    void SetDrawOverBorder(bool Value) { Change(drawOverBorder_, Value); }
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment Value)
    {
        if (Value == textAlignment_)
            return;
        textAlignment_ = Value;
        TextAlignmentChanged();
    }
    // Called with the cached face at the end of each build.
    TBmpPaintEvent OnPaint;

    // ---- layout
    virtual int GlyphWidth() { return int(GlyphSize().cx); }
    virtual int GlyphHeight() { return int(GlyphSize().cy); }
    // Margin + 3, or 0 for an automatic margin (Margin < 0).
    int GenMargin() const { return this->Margin() < 0 ? 0 : this->Margin() + 3; }

    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        TBase::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == images_)
            SetImages(nullptr);
    }

protected:
    // A setting that changes the face changed.
    virtual void FaceSettingChanged() = 0;
    virtual void TextAlignmentChanged() { FaceSettingChanged(); }

    bool HasImages() { return GetImageCount(images_) > 0; }
    // Sender is an action with an image of its list: the action's handling
    // is to give that image to the glyph, which is emptied first (the
    // framework fills an empty glyph only).
    static bool ActionHasImage(TObject *Sender)
    {
        auto *action = dynamic_cast<TCustomAction *>(Sender);
        return action && action->ActionList() && GetImageCount(action->ActionList()->Images()) > 0 &&
               action->ImageIndex() > -1;
    }
    // Unskinned with an image list: the image becomes the two-state Glyph.
    void CopyListGlyph()
    {
        int n = this->NumGlyphs();
        CopyGlyph(this, this->SkinData(), imageIndex_, images_, this->Glyph(), disabledGlyphKind_, n);
        this->SetNumGlyphs(n);
    }
    // One image of the glyph: of Glyph, else of the list.
    TSize GlyphSize() { return ButtonGlyphSize(this->Glyph(), this->NumGlyphs(), images_, imageIndex_); }
    // What the face draws its glyph from.
    TsButtonGlyph GlyphToDraw()
    {
        TsButtonGlyph g;
        g.Glyph = this->Glyph();
        g.NumGlyphs = this->NumGlyphs();
        g.Images = images_;
        g.ImageIndex = imageIndex_;
        g.Enabled = this->Enabled();
        g.Grayed = grayed_;
        g.DisabledGlyphKind = disabledGlyphKind_;
        g.Blend = blend_;
        return g;
    }
    // The glyph's place on the button with the caption measured as Text.
    TsGlyphPlace GlyphPlace(TSize Text, bool Pressed)
    {
        TsGlyphPlace p;
        p.Width = this->Width();
        p.Height = this->Height();
        p.Glyph = TSize(GlyphWidth(), GlyphHeight());
        p.Text = Text;
        p.Margin = GenMargin();
        p.Spacing = this->Spacing();
        p.Captioned = showCaption_ && !this->Caption().empty();
        p.Layout = this->Layout();
        p.Alignment = alignment_;
        p.Pressed = Pressed;
        return p;
    }

    TsDisabledGlyphKind disabledGlyphKind_ = {dgBlended};
    bool grayed_ = false;
    int blend_ = 0;
    int textOffset_ = 0;
    int imageIndex_ = -1;
    TCustomImageList *images_ = nullptr;
    bool showCaption_ = true;
    TAlignment alignment_ = taCenter;
    bool drawOverBorder_ = true;
    TAlignment textAlignment_ = taCenter;

private:
    template <class T> void Change(T &Field, T Value)
    {
        if (Value == Field)
            return;
        Field = Value;
        FaceSettingChanged();
    }
};
