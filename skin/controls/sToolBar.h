// sToolBar: the skinned tool bar. The native bar keeps laying its buttons
// out and reporting their states; the skin paints through the bar's custom
// draw: the bar's face ("TOOLBAR") from the cache over the client area and
// the edges in the non-client area, and each button into a bitmap of its
// own from "TOOLBUTTON" (background and frame by state, caption, image,
// drop-down part, the disabled look), copied onto the bar. A bar that is
// not Flat tracks the hot button itself.
//
// A custom-draw handler the program set is kept: the skin's handlers stand
// in front of it while the skin is on (it still runs, after the skin's
// painting, and may draw over it) and it is put back when the skin goes.
#pragma once
#include "ComCtrls_ToolBar.h"
#include "sContainerControl.h"

class TsToolBar : public TsContainerControl<TToolBar> {
    using Inherited = TsContainerControl<TToolBar>;

public:
    DECLARE_CLASSNAME(TsToolBar)
    explicit TsToolBar(TComponent *AOwner);

    // How a disabled button's face is dimmed.
    TsDisabledKind BtnDisabledKind() const { return btnDisabledKind_; }
    void SetBtnDisabledKind(TsDisabledKind Value);
    // The button under the mouse as the bar tracks it (-1: none; a Flat bar
    // leaves it to the window).
    int HotIndex() const { return hotIndex_; }
    // The button whose drop-down menu is open, or nullptr.
    TToolButton *DroppedButton() const { return dropped_; }
    // The index of the first button at P (client coordinates) that can be
    // pressed; -1 over separators, dividers, text buttons and empty space.
    int IndexByMouse(TPoint P) const;
    // Repaints one button now, outside the window's own painting.
    void RepaintButton(int Index);
    // The skin's handlers in front of the program's while skinned, the
    // program's back while not.
    void UpdateEvents();
    // Where the client area starts in the face.
    TPoint ClientOffset() const;

    void AfterConstruction() override;
    void Loaded() override;

protected:
    // A popup menu put on the bar's form while the bar is skinned is handed to
    // the default manager's menu painter (one taken away, back from it), so
    // that a menu made at run time shows the skin's look too.
    void Notification(TComponent *AComponent, TOperation Operation) override;
    TPoint ChildCacheOffset() override { return ClientOffset(); }
    void PaintFace(const TCacheInfo &CI) override;
    void SkinChanged(int Command) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;

private:
    void OurAdvancedCustomDraw(TToolBar *Sender, const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw);
    void OurAdvancedCustomDrawButton(TToolBar *Sender, TToolButton *Button, TCustomDrawState State,
                                     TCustomDrawStage Stage, TTBCustomDrawFlags &Flags, bool &DefaultDraw);
    // The button's face in State onto DC at its place.
    void PaintButton(TToolButton *Button, TCustomDrawState State, HDC DC);
    void PaintEdges(HDC DC);
    void SetHot(int Index);

    TsDisabledKind btnDisabledKind_ = {dkBlended};
    int hotIndex_ = -1;
    TToolButton *dropped_ = nullptr;
    // The program's own handlers while the skin's stand in front.
    TTBAdvancedCustomDrawEvent userDraw_;
    TTBAdvancedCustomDrawBtnEvent userDrawButton_;
};
