// sStatusBar: the skinned status bar. Its whole face is drawn from the skin
// into the cached image: the bar from its section ("STATUSBAR"), each panel
// from the section's "STATUSPANELMASK" image or, without one, separated by
// the "DIVIDER" section, the texts in the section's colours (shortened with
// "..." to their panels), owner-drawn panels by OnDrawPanel on the cache's
// canvas, and the size grip from the skin's "GRIPIMAGE".
#pragma once
#include "ComCtrls_StatusBar.h"
#include "sContainerControl.h"

class TsStatusBar : public TsContainerControl<TStatusBar> {
    using Inherited = TsContainerControl<TStatusBar>;

public:
    DECLARE_CLASSNAME(TsStatusBar)
    explicit TsStatusBar(TComponent *AOwner);

    // The sum of (Width + 1) of the panels before Index.
    int PanelOffset(int Index) const;
    // Where panel Index is drawn in the face: from its offset to its
    // offset + Width + 1, the last one to the bar's end.
    TRect PanelRect(int Index) const;
    // Where the client area starts in the window, and so in the face, which
    // covers the whole window: the width of the non-client border, whose
    // strips are painted from the face. (This framework keeps BorderWidth
    // inside the client area, as the inset of aligned children.)
    TPoint ClientOffset() const;

protected:
    TPoint ChildCacheOffset() override { return ClientOffset(); }
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    void SkinChanged(int Command) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;

private:
    // The panel's background (mask or divider), then OnDrawPanel for an
    // owner-drawn panel, else its text (Text without a panel: the simple text).
    void PaintPanel(TStatusPanel *Panel, const String &Text, const TRect &Rect, bool Last);
    void PaintDivider(const TRect &Rect);
    void PaintGrip();
};
