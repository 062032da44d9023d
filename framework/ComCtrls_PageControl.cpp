// ComCtrls: the page control and its tab sheets. Each sheet whose TabVisible
// is set has a tab, in page order; the selected tab's sheet is the active
// page, shown over the page area while the others are hidden.
#include <algorithm>
#include "ComCtrls_Tabs.h"
#include "Forms.h"
#include "TypInfo.h"

// ---- TTabSheet ----------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csNoDesignVisible};
    // A sheet starts hidden; ChangeActivePage shows it once it becomes the active page.
    visible_ = false;
    SetAlign(alClient);
}

// A sheet that dies before its page control takes itself off the list. When the control dies
// first, its destructor has already cleared pageControl_, so nothing is called here.
TTabSheet::~TTabSheet()
{
    if (pageControl_)
        pageControl_->RemovePage(this);
}

// The old control lets go before the parent changes, and the new one takes the sheet only after it
// has become the parent. pageControl_ itself is written by RemovePage and InsertPage, which keep
// it in step with the pages_ list. A null Value leaves the sheet without page control and parent.
void TTabSheet::SetPageControl(TPageControl *Value)
{
    if (pageControl_ == Value)
        return;
    if (pageControl_)
        pageControl_->RemovePage(this);
    SetParent(Value);
    if (Value)
        Value->InsertPage(this);
}

// A page control must take the sheet through SetPageControl, or the sheet would be its child
// without being in pages_. Any other parent, null included, fails the cast and goes the ordinary
// way.
void TTabSheet::SetParentComponent(TComponent *Value)
{
    if (auto *pc = dynamic_cast<TPageControl *>(Value))
        SetPageControl(pc);
    else
        TWinControl::SetParentComponent(Value);
}

int TTabSheet::PageIndex() const
{
    if (!pageControl_)
        return -1;
    const auto &pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    if (pageControl_)
        pageControl_->MovePage(this, Value);
}

// Counts the showing tabs ahead of this sheet, so it differs from PageIndex once an earlier page
// has no tab. With pages A, B (no tab) and C, C has PageIndex 2 but TabIndex 1. A sheet whose
// tabShowing_ is false gets -1, so callers set that flag before asking for a new tab's place and
// ask before clearing it.
int TTabSheet::TabIndex() const
{
    if (!tabShowing_ || !pageControl_)
        return -1;
    int index = 0;
    for (TTabSheet *page : pageControl_->pages_) {
        if (page == this)
            return index;
        if (page->tabShowing_)
            ++index;
    }
    return -1;
}

// tabVisible_ is what the program wants, tabShowing_ whether the tab exists now. UpdateTab brings
// the second in line with the first; without a page control the wish waits until InsertPage.
void TTabSheet::SetTabVisible(bool Value)
{
    if (tabVisible_ == Value)
        return;
    tabVisible_ = Value;
    if (pageControl_)
        pageControl_->UpdateTab(this);
}

void TTabSheet::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    if (pageControl_)
        pageControl_->UpdateTab(this);
}

void TTabSheet::SetHighlighted(bool Value)
{
    if (highlighted_ == Value)
        return;
    highlighted_ = Value;
    if (pageControl_ && tabShowing_ && pageControl_->HandleAllocated())
        SendMessageA(pageControl_->WindowHandle(), TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()),
                     MAKELPARAM(Value ? 1 : 0, 0));
}

void TTabSheet::CMTextChanged(TMessage &Message)
{
    // The inherited handling comes first; then the tab, which holds its own copy of the caption,
    // is given the new one.
    TWinControl::CMTextChanged(Message);
    if (pageControl_ && tabShowing_)
        pageControl_->UpdateTab(this);
}

// ---- TPageControl ----------------------------------------------------------------------

TPageControl::TPageControl(TComponent *AOwner) : TCustomTabControl(AOwner)
{
    controlStyle_ = {csDoubleClicks, csOpaque};
}

TPageControl::~TPageControl()
{
    // The sheets go with the control's children; they must not call back.
    for (TTabSheet *page : pages_)
        page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

TTabSheet *TPageControl::Pages(int Index) const
{
    if (Index < 0 || Index >= PageCount())
        throw EListError(String("List index out of bounds (").append(std::to_string(Index)).append(")"));
    return pages_[static_cast<size_t>(Index)];
}

// The reverse of TTabSheet::TabIndex. The count drops only at pages that have a tab: for tab 1 of
// A, B (no tab) and C, A takes it from 1 to 0, B is passed over and C is returned. An index past
// the last tab gives null.
TTabSheet *TPageControl::PageForTab(int TabIndex) const
{
    if (TabIndex < 0)
        return nullptr;
    for (TTabSheet *page : pages_)
        if (page->tabShowing_ && TabIndex-- == 0)
            return page;
    return nullptr;
}

void TPageControl::InsertPage(TTabSheet *Page)
{
    // The list entry and the back pointer must both stand before UpdateTab, because it asks the
    // page for its TabIndex, which needs them.
    pages_.push_back(Page);
    Page->pageControl_ = this;
    UpdateTab(Page);
}

void TPageControl::RemovePage(TTabSheet *Page)
{
    // The successor is looked up while Page is still in the list, since the search starts from its
    // position. At design time pages without a tab qualify too. The search can come round to Page
    // itself, which then counts as no successor.
    TTabSheet *next = FindNextPage(Page, true, !ComponentState().Contains(csDesigning));
    if (next == Page)
        next = nullptr;
    if (Page->tabShowing_) {
        // The index is read before the flag is cleared, as TabIndex answers -1 afterwards.
        const int index = Page->TabIndex();
        Page->tabShowing_ = false;
        if (!ComponentState().Contains(csDestroying))
            Tabs()->Delete(index);
    }
    Page->pageControl_ = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), Page), pages_.end());
    // Clearing activePage_ first keeps ChangeActivePage from touching the page that has just left.
    if (activePage_ == Page)
        activePage_ = nullptr;
    // If another page was active it stays so, and the call only selects its tab again, whose index
    // may have dropped by one. Otherwise the successor becomes active.
    if (!ComponentState().Contains(csDestroying))
        SetActivePage(activePage_ ? activePage_ : next);
}

// NewIndex is the position after the move and is clamped to the list: with three pages, 5 becomes
// 2. Moving A to 2 in A, B, C first leaves B, C and then gives B, C, A. A showing tab is deleted
// and inserted again at its new place by UpdateTab.
void TPageControl::MovePage(TTabSheet *Page, int NewIndex)
{
    const int old = Page->PageIndex();
    NewIndex = std::clamp(NewIndex, 0, PageCount() - 1);
    if (old < 0 || old == NewIndex)
        return;
    TTabSheet *active = activePage_;
    const bool showing = Page->tabShowing_;
    if (showing) {
        const int index = Page->TabIndex();
        Page->tabShowing_ = false;
        Tabs()->Delete(index);
    }
    pages_.erase(pages_.begin() + old);
    pages_.insert(pages_.begin() + NewIndex, Page);
    if (showing)
        UpdateTab(Page);
    // The selection follows the page, not the number, since the active page's tab may have
    // shifted.
    if (active)
        SetTabIndex(active->TabIndex());
}

// Brings the tab in line with tabVisible_: it inserts a missing tab, deletes one no longer wanted,
// or rewrites the caption of one that stays. A page that neither has nor wants a tab is left
// alone.
void TPageControl::UpdateTab(TTabSheet *Page)
{
    const bool wanted = Page->tabVisible_;
    if (wanted && !Page->tabShowing_) {
        // Set before the insertion, because TabIndex would otherwise answer -1 instead of the new
        // tab's place.
        Page->tabShowing_ = true;
        Tabs()->InsertObject(Page->TabIndex(), Page->Caption(), Page);
        // A tab inserted ahead of the active page's moves that one along, so it is selected again
        // by its new index.
        if (activePage_)
            SetTabIndex(activePage_->TabIndex());
        else
            UpdateActivePage();
    } else if (!wanted && Page->tabShowing_) {
        const int index = Page->TabIndex();
        Page->tabShowing_ = false;
        Tabs()->Delete(index);
        // A page whose tab goes cannot stay the one shown: the next page with
        // a tab takes its place.
        if (Page == activePage_) {
            // tabVisible_ is already false here, so the search passes over Page and gives null
            // when no other page wants a tab. Then no page stays active.
            TTabSheet *next = FindNextPage(Page, true, true);
            SetActivePage(next != Page ? next : nullptr);
        } else if (activePage_) {
            SetTabIndex(activePage_->TabIndex());
        }
    } else if (Page->tabShowing_) {
        Tabs()->SetStrings(Page->TabIndex(), Page->Caption());
    }
}

void TPageControl::UpdateTabs()
{
    for (TTabSheet *page : pages_)
        if (page->tabShowing_)
            Tabs()->SetStrings(page->TabIndex(), page->Caption());
}

// The native tab number is turned into a page first, because pages without a tab make the two
// numberings differ. With no page the tab number itself is the image. OnGetImageIndex has the last
// word.
int TPageControl::GetImageIndex(int TabIndex)
{
    TTabSheet *page = PageForTab(TabIndex);
    int index = page ? page->ImageIndex() : TabIndex;
    OnGetImageIndex(this, TabIndex, index);
    return index;
}

// A page of another control is ignored. The page changes first and the tab selection follows; null
// deselects every tab. A page without a tab can be active too: its TabIndex is -1, so it is shown
// with no tab selected.
void TPageControl::SetActivePage(TTabSheet *Page)
{
    if (Page && Page->pageControl_ != this)
        return;
    ChangeActivePage(Page);
    if (!Page)
        SetTabIndex(-1);
    else if (Page == activePage_)
        SetTabIndex(Page->TabIndex());
}

// An index out of range means no active page, where Pages would throw.
void TPageControl::SetActivePageIndex(int Value)
{
    SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::ChangeActivePage(TTabSheet *Page)
{
    if (activePage_ == Page)
        return;
    // The focus does not stay on a control of a page that is going away.
    TCustomForm *form = ::GetParentForm(this);
    const bool focusInside = form && activePage_ && form->ActiveControl() &&
                             activePage_->ContainsControl(form->ActiveControl());
    // The new page is in front and visible before the old one is hidden, so the page area is not
    // bare in between. The focus also moves to the page control while the old page is still
    // visible.
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    TTabSheet *old = activePage_;
    activePage_ = Page;
    if (focusInside && CanFocus())
        SetFocus();
    if (old)
        old->SetVisible(false);
}

// Goes from the selected tab to the page, the opposite way to SetActivePage. With no tab selected
// the active page stays.
void TPageControl::UpdateActivePage()
{
    const int index = TabIndex();
    if (index >= 0)
        SetActivePage(PageForTab(index));
}

void TPageControl::Change()
{
    // The page is switched before the inherited Change runs, so what that calls already finds the
    // new page active.
    if (TabIndex() >= 0)
        UpdateActivePage();
    TCustomTabControl::Change();
}

// Walks the list in a circle from the page beside CurPage and looks at CurPage last, so it may
// return CurPage itself. Of three pages, forward from 2 gives (2 + 1) % 3 = 0, and backward from 0
// gives (0 + 3 - 1) % 3 = 2. Null means that no page qualifies.
TTabSheet *TPageControl::FindNextPage(TTabSheet *CurPage, bool GoForward, bool CheckTabVisible)
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), CurPage);
    // For a page not in the list, null included, the start is chosen so that the first step lands
    // on page 0 going forward and on the last page going backward.
    const int start = it == pages_.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet *page = pages_[static_cast<size_t>(i)];
        if (!CheckTabVisible || page->TabVisible())
            return page;
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    TTabSheet *page = FindNextPage(activePage_, GoForward, CheckTabVisible);
    // CanChange is asked only when there is a different page to go to, and before anything has
    // changed.
    if (page && page != activePage_ && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

void TPageControl::CMDialogKey(TMessage &Message)
{
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab back, but only while the focus is on the control or
    // a window inside it. The key counts as handled even if no other page can be chosen.
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (Message.WParam == VK_TAB && shift.Contains(ssCtrl) && HandleAllocated() &&
        (Focused() || IsChild(WindowHandle(), GetFocus()))) {
        SelectNextPage(!shift.Contains(ssShift));
        Message.Result = 1;
        return;
    }
    TCustomTabControl::CMDialogKey(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto registeredTabSheet = RegisterClassInfo<TTabSheet, TWinControl>("TTabSheet")
    .String("Caption", [](TTabSheet &s) { return s.Caption(); }, [](TTabSheet &s, const String &v) { s.SetCaption(v); })
    .Bool("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted, false)
    .Int("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, 0)
    .Range(-1, 0xFFFF)
    .Int("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, -1).Stored(false)
    .Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
    // The page control places and shows its sheets.
    .Int("Left", &TTabSheet::Left, &TTabSheet::SetLeft).Stored(false)
    .Int("Top", &TTabSheet::Top, &TTabSheet::SetTop).Stored(false)
    .Int("Width", &TTabSheet::Width, &TTabSheet::SetWidth).Stored(false)
    .Int("Height", &TTabSheet::Height, &TTabSheet::SetHeight).Stored(false)
    .Bool("Visible", &TTabSheet::Visible, &TTabSheet::SetVisible, true).Stored(false);

// TabIndex is not stored, as the selected tab follows from ActivePage.
const auto registeredPageControl = RegisterClassInfo<TPageControl, TCustomTabControl>("TPageControl")
    .Object("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
    .Int("TabIndex", &TCustomTabControl::GetTabIndex, &TCustomTabControl::SetTabIndex, -1).Stored(false);
} // namespace
