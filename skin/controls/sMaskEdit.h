// sMaskEdit: the skinned masked edit.
// While it is neither focused nor under the mouse the whole window (frame,
// background and text with the mask's literals) is copied from its cached
// face; the active edit lets the standard window paint its client area in
// the section's colours, inside the skinned frame. Section "EDIT" unless
// another is named. Without a skin it is the framework's masked edit.
#pragma once
#include "Mask.h"
#include "sEdit.h"

// How far a masked edit's text lies inside its cached face: Ctl3D + 2 with
// a border, 0 without.
int MaskEditTextInset(bool Bordered, bool Ctl3D);

class TsMaskEdit : public TsEditControl<TsPaintedControl<TMaskEdit>> {
    using Inherited = TsEditControl<TsPaintedControl<TMaskEdit>>;

public:
    DECLARE_CLASSNAME(TsMaskEdit)
    explicit TsMaskEdit(TComponent *AOwner);

    // Where the edit's text goes in its window (nothing here; the edits
    // with a button keep the text clear of their button).
    virtual void SetEditRect() {}
    // The skinned frame into DC (the window's own DC when nullptr): the
    // cache's border strips, as wide as the window's border. Nothing without
    // a visible parent, without a border, or while painting is held.
    virtual void PaintBorder(HDC DC);
    // The text, literals included, into the cache in the section's colours.
    virtual void PaintText();
    // The standard window paints the client area: focused or under the mouse.
    virtual bool IsActive();

    // No change is announced while the edit is being read.
    void Change() override;

protected:
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override { PaintText(); }
    void SkinChanged(int Command) override;
    bool CacheStale() override { return SkinData()->BGChanged; }
    // The face goes to the whole window, frame included, the update region
    // validated; its corners show the parent's background as it is now.
    painted_detail::TFaceTarget FaceTarget() const override { return painted_detail::TFaceTarget::ValidatedWindow; }
    void AfterCacheReady() override { UpdateCorners(SkinData(), 0); }
    // The edit held its painting: the face and the frame paint now.
    bool WaitsForParent() override { return SkinData()->FUpdating; }
    void ParentUpdated() override;

private:
    void Print(TMessage &Message);
};
