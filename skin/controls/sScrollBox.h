// sScrollBox: the skinned scroll box. Its face ("PANEL_LOW" unless another
// section is named) covers the whole window: the border strips are copied
// from the cache in the non-client area and the inside, from the frame's
// width on, in the client area, around the child windows and under the
// windowless children; the children take their background from the cache
// at that offset. Its scroll bars are drawn and driven by a scroll wrapper.
// A scroll holds the box's drawing until every child has moved, then
// redraws frame, client and children at once.
#pragma once
#include <memory>
#include "Forms_ScrollBox.h"
#include "ekSBUtils.h"
#include "sContainerControl.h"
#include "sThirdParty.h"

class TsScrollBox : public TsContainerControl<TScrollBox> {
    using Inherited = TsContainerControl<TScrollBox>;

public:
    DECLARE_CLASSNAME(TsScrollBox)
    explicit TsScrollBox(TComponent *AOwner);
    ~TsScrollBox() override;

    // Called with the cached image after each rebuild.
    TBmpPaintEvent OnPaint;
    TNotifyEvent OnBeforeScroll;
    TNotifyEvent OnAfterScroll;
    // The canvas of the client area.
    TCanvas *Canvas() const { return canvas_.get(); }
    // The frame's width: 2 for a single border. BorderWidth lies inside the
    // client area (the inset of aligned children), under the face as the
    // rest of it.
    int FrameWidth() const;
    // The scroll wrapper; nullptr while unskinned.
    TekScrollWnd *ScrollWnd() const { return scroll_.Wnd.get(); }

    void ScrollBy(int DeltaX, int DeltaY) override;
    void Loaded() override;
    void WndProc(TMessage &Message) override;

protected:
    TPoint ChildCacheOffset() override { return TPoint(FrameWidth(), FrameWidth()); }
    void PaintFace(const TCacheInfo &CI) override;
    void CacheBuilt() override;
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    void SkinChanged(int Command) override;
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;

private:
    // The frame strips (and the skinned bars) into DC, the window's own
    // when nullptr.
    void PaintFrame(HDC DC);
    // The bars read their information again and are painted.
    void ShowBars();
    // After a paint on screen: EK_PARENTUPDATED to the child windows in
    // view, their hold cleared (EK_SETUPDATING off) for those out of view.
    void TellChildrenPainted();

    std::unique_ptr<TControlCanvas> canvas_;
    TekOwnedScrollWnd<TekScrollWnd> scroll_{""};
};

// Scrolls Box so that Control (a control inside it) shows.
void SkinScrollInView(TControl *Control, TsScrollBox *Box);
