// ComCtrls: the tool bar over the native tool bar (ToolbarWindow32). Its
// buttons are TToolButton controls on the bar (windowless, so a form
// description holds them as the bar's children); the bar hands them to the
// window as its buttons, in the order of their Left, and reads back where
// the window laid each out. The window draws them, with the bar's images
// and hot images, captions under or beside them (ShowCaptions, List),
// flat or raised, drop-down arrows, and the bar's edges; a program (or a
// skin) may paint the bar and each button itself through the window's
// custom draw (OnAdvancedCustomDraw, OnAdvancedCustomDrawButton).
//
// Wine's tool bar sends NM_CUSTOMDRAW as Windows does: CDDS_PREPAINT once
// per paint, then, when asked for with CDRF_NOTIFYITEMDRAW, CDDS_ITEMPREPAINT
// for each button with the button's data in lItemlParam and its state in
// uItemState (CDIS_HOT while the mouse is over it, CDIS_SELECTED while it
// is pressed, CDIS_CHECKED, CDIS_DISABLED); CDRF_SKIPDEFAULT for a button
// leaves it wholly to the handler, TBCDRF_NOEDGES keeps its frame away.
#pragma once
#include <vector>
#include "ComCtrls.h"
#include "Controls.h"
#include "ImgList.h"

class TToolBar;
class TPopupMenu;

// Sent (performed) to the tool bar when a button's drop-down menu has
// closed; LParam the button.
constexpr UINT CM_DROPDOWNCLOSED = CM_BASE + 0x70;

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };
enum TTBCustomDrawFlag { tbNoEdges, tbHiliteHotTrack, tbNoOffset, tbNoMark, tbNoEtchedEffect };
using TTBCustomDrawFlags = TSet<TTBCustomDrawFlag>;

class TToolButton : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TToolButton)
    explicit TToolButton(TComponent *AOwner);
    ~TToolButton() override;

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    // Checked (a tbsCheck button) or held down.
    bool Down() const { return down_; }
    void SetDown(bool Value);
    TPopupMenu *DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu *Value);
    // The bar holding the button, or nullptr.
    TToolBar *ToolBar() const;
    // The button's place among the bar's buttons (-1 off a bar).
    int Index() const;

    void SetParent(TWinControl *AParent) override;
    void Dispatch(TMessage &Message) override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    friend class TToolBar;
    void Changed();
    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
    bool down_ = false;
    TPopupMenu *dropdownMenu_ = nullptr;
};

using TTBAdvancedCustomDrawEvent =
    TEvent<void(TToolBar *Sender, const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw)>;
using TTBAdvancedCustomDrawBtnEvent =
    TEvent<void(TToolBar *Sender, TToolButton *Button, TCustomDrawState State, TCustomDrawStage Stage,
                TTBCustomDrawFlags &Flags, bool &DefaultDraw)>;

class TToolBar : public TWinControl {
public:
    DECLARE_CLASSNAME(TToolBar)
    explicit TToolBar(TComponent *AOwner);
    ~TToolBar() override;

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TToolButton *Buttons(int Index) const;
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int Value);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool Value);
    // Captions beside the images rather than under them.
    bool List() const { return list_; }
    void SetList(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    TCustomImageList *HotImages() const { return hotImages_; }
    void SetHotImages(TCustomImageList *Value);
    TEdgeBorders EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders Value);
    TEdgeStyle EdgeInner() const { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle Value);
    TEdgeStyle EdgeOuter() const { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle Value);
    TCanvas *Canvas() const { return canvas_.get(); }

    TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

    // The button's rectangle as the window laid it out (client coordinates).
    TRect ButtonRect(int Index) const;
    // Hands the buttons to the window again and reads back their places.
    void RecreateButtons();

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage &Message) override;
    void AdjustClientRect(TRect &Rect) override;
    void Loaded() override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // The window's width of the edges the bar draws around its client area.
    int EdgeWidth(TEdgeBorder Side) const;

private:
    friend class TToolButton;
    void InsertButton(TToolButton *Button);
    void RemoveButton(TToolButton *Button);
    void UpdateButtonBounds();
    LRESULT CustomDrawNotify(NMCUSTOMDRAW *Draw);
    void DropDown(TToolButton *Button);
    void WMNCCalcSize(TMessage &Message) override;
    void WMNCPaint(TMessage &Message) override;

    std::vector<TToolButton *> buttons_;
    std::unique_ptr<TControlCanvas> canvas_;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool showCaptions_ = false;
    bool list_ = false;
    bool flat_ = false;
    TCustomImageList *images_ = nullptr;
    TCustomImageList *hotImages_ = nullptr;
    TEdgeBorders edgeBorders_ = {ebTop};
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
    int updating_ = 0;
};
