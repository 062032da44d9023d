// ComCtrls: the tab controls over the native "SysTabControl32": the tab
// control base (its tabs, their texts and images, the selection and the
// styles of the strip), the tab control that publishes it, and the page
// control whose tabs are its tab sheets.
//
// The native control lays the tabs out, paints them, selects them by the
// mouse and the arrow keys and scrolls them with its own up-down when they do
// not fit on one row; it asks before it changes the selection (TCN_SELCHANGING,
// answered by CanChange) and tells after (TCN_SELCHANGE, Change). The tab texts
// live in the window while it exists and in memory while it does not, so
// they survive the window's re-creation.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include "Classes.h"
#include "Controls.h"
#include "ImgList.h"

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
// What lies at a point of a control that shows items (the tab controls'
// GetHitTestInfoAt).
enum THitTest {
    htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
    htOnStateIcon, htToLeft, htToRight
};
using THitTests = TSet<THitTest>;

class TCustomTabControl;
class TPageControl;
class TTabSheet;

using TTabChangingEvent = TEvent<void(TObject *Sender, bool &AllowChange)>;
using TDrawTabEvent = TEvent<void(TCustomTabControl *Control, int TabIndex, const TRect &Rect, bool Active)>;
using TTabGetImageEvent = TEvent<void(TObject *Sender, int TabIndex, int &ImageIndex)>;

// The texts of a tab control's tabs, with an object per tab. They are kept
// in memory and mirrored into the window (so they survive its re-creation and
// are read without a trip to the window); an index out of range, or a window
// that refuses an operation, raises EListError.
class TTabStrings : public TStrings {
public:
    DECLARE_CLASSNAME(TTabStrings)
    explicit TTabStrings(TCustomTabControl *Owner) : owner_(Owner) {}

    void Insert(int Index, const String &S) override;
    void Delete(int Index) override;
    void Clear() override;
    TCustomTabControl *Owner() const { return owner_; }

protected:
    String Get(int Index) const override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void Put(int Index, const String &S) override;
    void PutObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;

private:
    friend class TCustomTabControl;
    struct TTab {
        String Text;
        TObject *Object = nullptr;
    };
    // The window of the tab control, nullptr while there is none.
    HWND Window() const;
    // Puts tab Index into the window (TCM_INSERTITEMA); false when refused.
    bool InsertIntoWindow(HWND Wnd, int Index);
    // The window takes tab Index's text and image again.
    bool UpdateWindowItem(HWND Wnd, int Index);
    void Changed();
    TCustomTabControl *owner_;
    std::vector<TTab> tabs_;
};

class TCustomTabControl : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomTabControl)
    explicit TCustomTabControl(TComponent *AOwner);
    ~TCustomTabControl() override;

    // ---- the strip
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value);
    TCustomImageList *Images() const { return images_; }
    virtual void SetImages(TCustomImageList *Value);
    // Several rows of tabs instead of one row scrolled by the native up-down.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    // The tabs are drawn by DrawTab (OnDrawTab).
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value);
    bool RaggedRight() const { return raggedRight_; }
    void SetRaggedRight(bool Value);
    // The rows that are not selected move to the opposite side (sets MultiLine).
    bool ScrollOpposite() const { return scrollOpposite_; }
    void SetScrollOpposite(bool Value);
    // Buttons styles go only with tabs on top; tabs on the left or right
    // only with the tab style (EInvalidOperation otherwise).
    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle Value);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition Value);
    // A fixed tab size (0: as the text needs); negative raises EInvalidOperation.
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int Value);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int Value);

    // ---- the tabs and the selection
    TStrings *Tabs() const { return tabs_.get(); }
    void SetTabs(TStrings *Value) { tabs_->Assign(Value); }
    // The selected tab, -1 for none.
    int TabIndex() { return GetTabIndex(); }
    virtual int GetTabIndex();
    virtual void SetTabIndex(int Value);
    // The canvas that DrawTab paints on.
    TCanvas *Canvas() const { return canvas_.get(); }

    // ---- geometry and queries
    // The client rectangle without the strip (where the pages go).
    TRect DisplayRect();
    // The native rectangle of tab Index (empty while there is no window).
    TRect TabRect(int Index);
    int RowCount();
    // The tab at a client point, -1 for none.
    int IndexOfTabAt(int X, int Y);
    THitTests GetHitTestInfoAt(int X, int Y);
    // Scrolls the strip by Delta tabs through the native up-down.
    void ScrollTabs(int Delta);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;
    TTabGetImageEvent OnGetImageIndex;

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;
    void AdjustClientRect(TRect &Rect) override;
    void Loaded() override;

    // Asked before the selection changes: OnChanging.
    virtual bool CanChange();
    // After the selection changed: OnChange.
    virtual void Change();
    virtual bool CanShowTab(int TabIndex) { return true; }
    // The image of a tab: its index, changed by OnGetImageIndex.
    virtual int GetImageIndex(int TabIndex);
    // Paints one owner-drawn tab on Canvas: OnDrawTab, else the rectangle filled.
    virtual void DrawTab(int TabIndex, const TRect &Rect, bool Active);
    // Hands every tab its image again.
    void UpdateTabImages();

protected:
    friend class TTabStrings;
    // The tab list changed (a tab added, removed, renamed or the list cleared).
    virtual void TabsChanged();
    // The string list's update state: while updating, TabsChanged waits.
    virtual void TabsUpdating(bool Updating);
    bool UpdatingTabs() const { return updatingTabs_; }
    // TCN_SELCHANGING: 0 lets the native control change the selection.
    virtual LRESULT SelChanging();
    // TCN_SELCHANGE.
    virtual void SelChanged();
    virtual void CNNotify(TMessage &Message);
    virtual void CNDrawItem(TMessage &Message);
    void CMDialogChar(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;
    virtual void CMTabStopChanged(TMessage &Message);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void ImageListChange(TObject *Sender);
    // TCM_SETITEMSIZE with the fixed size.
    void UpdateTabSize();
    // MultiLine without recreating the window; false with tabs on a side
    // raises EListError.
    void InternalSetMultiLine(bool Value);

private:
    std::unique_ptr<TTabStrings> tabs_;
    std::unique_ptr<TControlCanvas> canvas_;
    std::unique_ptr<TChangeLink> imageLink_;
    TCustomImageList *images_ = nullptr;
    // The selection kept while there is no window.
    int savedTabIndex_ = -1;
    bool hotTrack_ = false;
    bool multiLine_ = false;
    bool multiSelect_ = false;
    bool ownerDraw_ = false;
    bool raggedRight_ = false;
    bool scrollOpposite_ = false;
    TTabStyle style_ = tsTabs;
    TTabPosition tabPosition_ = tpTop;
    short tabHeight_ = 0;
    short tabWidth_ = 0;
    bool updatingTabs_ = false;
};

class TTabControl : public TCustomTabControl {
public:
    DECLARE_CLASSNAME(TTabControl)
    using TCustomTabControl::TCustomTabControl;
};

// ---- The page control --------------------------------------------------------------------

// One page of a page control: a container shown while its tab is selected.
// Its Caption is its tab's text; a page whose TabVisible is false has no tab.
class TTabSheet : public TWinControl {
public:
    DECLARE_CLASSNAME(TTabSheet)
    explicit TTabSheet(TComponent *AOwner);
    ~TTabSheet() override;

    TPageControl *PageControl() const { return pageControl_; }
    virtual void SetPageControl(TPageControl *Value);
    // The place among the page control's pages.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The place of its tab among the tabs; -1 while it has none.
    int TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool Value);

    // A sheet read inside a page control belongs to it.
    void SetParentComponent(TComponent *Value) override;
    // A new caption is the tab's new text.
    void CMTextChanged(TMessage &Message) override;

private:
    friend class TPageControl;
    TPageControl *pageControl_ = nullptr;
    bool tabVisible_ = true;
    bool tabShowing_ = false;
    int imageIndex_ = 0;
    bool highlighted_ = false;
};

class TPageControl : public TCustomTabControl {
public:
    DECLARE_CLASSNAME(TPageControl)
    explicit TPageControl(TComponent *AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet *Pages(int Index) const;
    TTabSheet *ActivePage() const { return activePage_; }
    virtual void SetActivePage(TTabSheet *Page);
    int ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }
    void SetActivePageIndex(int Value);
    // The next page before or after CurPage (wrapping), with a visible tab
    // when CheckTabVisible; nullptr when none.
    TTabSheet *FindNextPage(TTabSheet *CurPage, bool GoForward, bool CheckTabVisible);
    // Selects the next page as a click on its tab would (CanChange asked).
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // The page shown for tab TabIndex (nullptr for none).
    TTabSheet *PageForTab(int TabIndex) const;

    int GetImageIndex(int TabIndex) override;

protected:
    friend class TTabSheet;
    // The native selection changed: the page of the selected tab becomes active.
    virtual void UpdateActivePage();
    void Change() override;
    void CMDialogKey(TMessage &Message) override;
    // Shows Page and hides the one shown before; the focus follows.
    void ChangeActivePage(TTabSheet *Page);
    void InsertPage(TTabSheet *Page);
    void RemovePage(TTabSheet *Page);
    void MovePage(TTabSheet *Page, int NewIndex);
    // Puts the page's tab into the strip, takes it out or renews its text
    // and image, as its TabVisible says.
    void UpdateTab(TTabSheet *Page);
    // Rebuilds every tab from the pages.
    void UpdateTabs();

private:
    std::vector<TTabSheet *> pages_;
    TTabSheet *activePage_ = nullptr;
};
