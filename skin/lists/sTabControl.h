// sTabControl: the skinned tab control.
//
// TsCustomTabControl is the framework's tab control whose strip, tabs and
// frame are painted from the skin while a skin is active. The native control
// keeps laying the tabs out; the selection is the control's own (the native
// control is told of it, but never changes it by itself): a click on a tab,
// the arrow, Home and End keys and TabIndex select through CanChange and
// Change. The control keeps a copy of its tabs (the skin tabs) whose slots
// are the native rectangles with the rows in tab order from the outer edge
// in; the row of the selected tab moves whole next to the page and the rows
// it passes move out by one, so that each row keeps its tabs whichever tab
// is selected.
//
// When the tabs do not fit on one row the native scroller is replaced by a
// skinned up-down (TsUpDown). TsTabControl publishes it.
#pragma once
#include <memory>
#include <vector>
#include "ComCtrls.h"
#include "sContainerControl.h"
#include "sSkinTabs.h"

// One slot of the strip, and the tab that occupies it.
struct TsTabInfo {
    String Caption;
    int TabIndex = -1;
    int ImageIndex = -1;
    // The slot, in control coordinates.
    TRect R;
    int Width = 0;
    int Height = 0;
    // 1 next to the page, higher outward.
    int Row = 0;
    bool Placed = false;
};
using TsTabsArray = std::vector<TsTabInfo>;

// Gives each entry of Tabs (native rectangles, in tab order) its row: the
// rows are found by their leaders (an entry starting within 4 pixels of the
// strip's start edge), numbered from RowCount at the outer edge down to 1
// next to the page, and laid out one tab height (width for side tabs) apart
// from the control's edge (Width x Height) in that order; an entry joins the
// row whose leader starts within 2 pixels of it across the strip.
void PlaceTabRows(TsTabsArray &Tabs, TTabPosition Position, int RowCount, int Width, int Height);
// Moves the row Row (laid out by PlaceTabRows) next to the page, and the rows
// between it and the page one row outward: whole rows move across the strip,
// each tab keeping its place along it. The entries end ordered from the outer
// row in, so that the row next to the page holds the last entries.
void MoveTabRowLast(TsTabsArray &Tabs, int Row, TTabPosition Position);
// The tab after (before) Index among Count tabs, wrapping; Index when there
// are none.
int FindNextTab(int Index, int Count, bool GoForward);

class TsCustomTabControl : public TsContainerControl<TCustomTabControl> {
    using Inherited = TsContainerControl<TCustomTabControl>;

public:
    DECLARE_CLASSNAME(TsCustomTabControl)
    explicit TsCustomTabControl(TComponent *AOwner);
    ~TsCustomTabControl() override;

    // -1 when there are no tabs; a value that names no tab is refused.
    int GetTabIndex() override;
    void SetTabIndex(int Value) override;

    // ---- the skin layout
    // The selection is the control's own: it is skinned.
    bool OwnCalc() const;
    const TsTabsArray &SkinTabs() const { return skinTabs_; }
    // The slot of the selected tab, -1 for none.
    int ActiveTabIndex() const;
    // The slot of tab TabIndex, -1 for none.
    int ActualIndex(int TabIndex) const;
    // The tab whose slot holds (X, Y), -1 for none.
    int IndexOfSkinTab(int X, int Y) const;
    // The skin tab rectangle of slot Index (empty outside the array).
    TRect SkinTabRect(int Index) const;
    TRect TabsRect();
    TRect PageRect();
    void FillTabs();
    void UpdateTabRects();
    void RebuildTabs();

    // ---- the scroller
    TsUpDown *Scroller() const { return scroller_.UpDown(); }
    // Makes, places or frees the skinned scroller as the tabs need it.
    void CheckUpDown() { scroller_.Check(OwnCalc(), String()); }

    void Loaded() override;

protected:
    void PaintFace(const TCacheInfo &CI) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void SkinChanged(int Command) override;
    LRESULT SelChanging() override;
    void SelChanged() override;
    void TabsChanged() override;
    void Change() override;
    // Paints slot Index into the cache: State 1 the selected tab, 0 any other.
    virtual void DrawSkinTab(int Index, int State);
    // The strip's background and the tabs not selected, into the cache.
    virtual void DrawSkinTabs(const TCacheInfo &CI);

private:
    void KeySelect(Word Key);
    void ClickSelect(int X, int Y);
    void Scrolled(TObject *Sender);

    TsTabsArray skinTabs_;
    int ownIndex_ = -1;
    TsTabScroller scroller_{this};
    bool layoutChanging_ = false;
};

class TsTabControl : public TsCustomTabControl {
public:
    DECLARE_CLASSNAME(TsTabControl)
    using TsCustomTabControl::TsCustomTabControl;
};
