// ComCtrls: the common controls. The list view is the native "SysListView32";
// its columns and items are kept in memory (so Data and the texts survive the
// window's re-creation) and mirrored into the window as they change.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <unordered_set>
#include <vector>
#include "Controls.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "ComCtrls_Tabs.h"
#include "ComCtrls_UpDown.h"

class TCustomListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
// Registers the names of TToolButtonStyle once, however often it is called:
// from the tool bar's file for its buttons' Style, and from ComCtrls.cpp for a
// program that links the list views but not the tool bar and still reads a
// style by name (a skinned speed button's ButtonStyle).
const class TEnumInfo *RegisterToolButtonStyle();
enum TItemChange { ctText, ctImage, ctState };
enum TItemState { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
using TItemStates = TSet<TItemState>;
// The state of an item being custom drawn (tool buttons, list items).
enum TCustomDrawStateItem {
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate
};
using TCustomDrawState = TSet<TCustomDrawStateItem>;
// The stage of a whole control's custom drawing.
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
// What the window asks of an owner-data item it is about to show.
enum TItemRequest { irText, irImage, irParam, irState, irIndent };
using TItemRequests = TSet<TItemRequest>;
// How the window looks for an owner-data item (typing its first letters).
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };

// ---- Columns -----------------------------------------------------------------------------

class TListColumn : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TListColumn)
    explicit TListColumn(TCollection *Collection);

    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value);
    // The width the column has in the window (an auto-sized column's share).
    int Width();
    void SetWidth(int Value);
    // The column takes a share of the width the other columns leave.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    String GetDisplayName() const override { return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_; }
    void Assign(TPersistent *Source) override;

private:
    friend class TCustomListView;
    String caption_;
    int width_ = 50;
    bool autoSize_ = false;
    TAlignment alignment_ = taLeftJustify;
    int minWidth_ = 0;
    int maxWidth_ = 0;
    int imageIndex_ = -1;
};

class TListColumns : public TOwnedCollection {
public:
    DECLARE_CLASSNAME(TListColumns)
    explicit TListColumns(TCustomListView *AOwner);
    TListColumn *Add() { return static_cast<TListColumn *>(TCollection::Add()); }
    TListColumn *Items(int Index) const { return static_cast<TListColumn *>(TCollection::Items(Index)); }
    TListColumn *operator[](int Index) const { return Items(Index); }
    TCustomListView *Owner() const { return listView_; }

protected:
    void Update(TCollectionItem *Item) override;
    void Notify(TCollectionItem *Item, TCollectionNotification Action) override;

private:
    TCustomListView *listView_;
};

// ---- Items --------------------------------------------------------------------------------

class TListItem;

// The texts of an item's further columns.
class TSubItems : public TStringList {
public:
    DECLARE_CLASSNAME(TSubItems)
    explicit TSubItems(TListItem *Owner) : owner_(Owner) {}

protected:
    void Changed() override;

private:
    TListItem *owner_;
};

class TListItem : public TPersistent {
public:
    DECLARE_CLASSNAME(TListItem)
    explicit TListItem(TListItems *AOwner);
    ~TListItem() override;

    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value);
    void *Data() const { return data_; }
    void SetData(void *Value) { data_ = Value; }
    TStrings *SubItems() const { return subItems_.get(); }
    void SetSubItems(TStrings *Value) { subItems_->Assign(Value); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    int Index() const;
    TListItems *Owner() const { return owner_; }
    TCustomListView *ListView() const;
    void Delete();
    void MakeVisible(bool PartialOK);
    void Update();
    TRect DisplayRect() const;
    void Assign(TPersistent *Source) override;

private:
    friend class TListItems;
    friend class TCustomListView;
    friend class TSubItems;
    void SubItemsChanged();
    // Empties an owner-data list's stand-in item before it is fetched as Index.
    void ResetForFetch(int Index);
    // One LVIS_ state bit: the list view's while it has a window, else the field kept for it.
    bool ItemState(UINT Mask, bool Kept) const;
    void SetItemState(UINT Mask, bool &Kept, bool Value);
    TListItems *owner_;
    String caption_;
    void *data_ = nullptr;
    std::unique_ptr<TSubItems> subItems_;
    int imageIndex_ = -1;
    bool selected_ = false;
    bool focused_ = false;
    bool checked_ = false;
    // The index an owner-data list's stand-in item stands for (-1 for a kept item).
    int ownerIndex_ = -1;
};

class TListItems : public TPersistent {
public:
    DECLARE_CLASSNAME(TListItems)
    explicit TListItems(TCustomListView *AOwner) : owner_(AOwner) {}
    ~TListItems() override;

    // The items kept, or the count an owner-data list was given.
    int Count() const;
    // An owner-data list has no items of its own: it tells the window how many
    // there are, and each one is fetched when it is shown (OwnerDataFetch).
    void SetCount(int Value);
    // In an owner-data list: one stand-in item, fetched anew for Index at each
    // call (valid until the next call).
    TListItem *Item(int Index) const;
    TListItem *operator[](int Index) const { return Item(Index); }
    TListItem *Add();
    TListItem *Insert(int Index);
    // Puts Item (made for this list) at Index (-1: at the end).
    TListItem *AddItem(TListItem *Item, int Index = -1);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem *Value) const;
    void BeginUpdate();
    void EndUpdate();
    TCustomListView *Owner() const { return owner_; }
    void Assign(TPersistent *Source) override;

private:
    friend class TCustomListView;
    // The stand-in item filled for Index by the list's OwnerDataFetch.
    TListItem *FetchedItem(int Index) const;
    TCustomListView *owner_;
    std::vector<TListItem *> items_;
    int updateCount_ = 0;
    int ownerCount_ = 0;
    mutable std::unique_ptr<TListItem> standIn_;
};

// ---- The list view -----------------------------------------------------------------------

using TLVChangeEvent = TEvent<void(TObject *Sender, TListItem *Item, TItemChange Change)>;
using TLVSelectItemEvent = TEvent<void(TObject *Sender, TListItem *Item, bool Selected)>;
using TLVDeletedEvent = TEvent<void(TObject *Sender, TListItem *Item)>;
using TLVColumnClickEvent = TEvent<void(TObject *Sender, TListColumn *Column)>;
using TLVEditedEvent = TEvent<void(TObject *Sender, TListItem *Item, String &S)>;
using TLVEditingEvent = TEvent<void(TObject *Sender, TListItem *Item, bool &AllowEdit)>;
// An owner-data item to fill: its Index says which.
using TLVOwnerDataEvent = TEvent<void(TObject *Sender, TListItem *Item)>;
using TLVOwnerDataFindEvent =
    TEvent<void(TObject *Sender, TItemFind Find, const String &FindString, const TPoint &FindPosition,
                void *FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int &Index)>;
// The list view is about to paint (or has painted) its whole client area
// ARect; clearing DefaultDraw keeps the control from painting that stage.
using TLVAdvancedCustomDrawEvent =
    TEvent<void(TCustomListView *Sender, const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw)>;

class TCustomListView : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomListView)
    explicit TCustomListView(TComponent *AOwner);
    ~TCustomListView() override;

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle Value);
    TListColumns *Columns() const { return columns_.get(); }
    void SetColumns(TListColumns *Value) { columns_->Assign(Value); }
    TListItems *Items() const { return items_.get(); }
    void SetItems(TListItems *Value) { items_->Assign(Value); }
    // Adds an item with this caption and Data.
    void AddItem(const String &Item, void *AObject);
    // Deletes every selected item.
    void DeleteSelected();
    void Clear() { items_->Clear(); }
    TListItem *Selected() const;
    void SetSelected(TListItem *Value);
    TListItem *ItemFocused() const;
    void SetItemFocused(TListItem *Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    int SelCount() const;
    void SelectAll();
    void ClearSelection();
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool Value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool Value);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool Value);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool Value);
    // The column titles are buttons that report clicks (else flat titles).
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool Value);
    // The user can drag the column titles into another order.
    bool FullDrag() const { return fullDrag_; }
    void SetFullDrag(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // The images beside the items in report, list and small-icon style, and
    // in icon style (not owned).
    TCustomImageList *SmallImages() const { return smallImages_; }
    void SetSmallImages(TCustomImageList *Value);
    TCustomImageList *LargeImages() const { return largeImages_; }
    void SetLargeImages(TCustomImageList *Value);
    HWND HeaderHandle() const;
    // The item at a client position (nullptr when none).
    TListItem *GetItemAt(int X, int Y) const;
    // Items are not kept but fetched from the program when shown
    // (Items()->SetCount, OnData, OnDataFind).
    bool OwnerData() const { return ownerData_; }
    void SetOwnerData(bool Value);
    // A label is being edited in place.
    bool IsEditing() const;

    TLVChangeEvent OnChange;
    TLVEditingEvent OnEditing;
    TLVOwnerDataEvent OnData;
    TLVOwnerDataFindEvent OnDataFind;
    TLVSelectItemEvent OnSelectItem;
    TLVDeletedEvent OnDeletion;
    TLVColumnClickEvent OnColumnClick;
    TLVEditedEvent OnEdited;
    TLVAdvancedCustomDrawEvent OnAdvancedCustomDraw;

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;
    virtual void CNNotify(TMessage &Message);
    void WMSize(TMessage &Message) override;
    void CMColorChanged(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;

    // One stage of the custom drawing of the whole control (NM_CUSTOMDRAW):
    // by default OnAdvancedCustomDraw. False keeps the control from
    // painting the stage.
    virtual bool CustomDraw(const TRect &ARect, TCustomDrawStage Stage);
    // Whether the window is to be told of the post-paint stage too.
    virtual bool WantsPostPaint() const { return OnAdvancedCustomDraw.Assigned(); }

    // Fills Item (its Index says which) with what Request asks; by default
    // OnData. False when nothing was filled.
    virtual bool OwnerDataFetch(TListItem *Item, TItemRequests Request);
    // The index of the item a search of the window finds, -1 when none; by
    // default OnDataFind.
    virtual int OwnerDataFind(TItemFind Find, const String &FindString, const TPoint &FindPosition,
                              void *FindData, int StartIndex, TSearchDirection Direction, bool Wrap);
    // Whether the label of Item may be edited: by default OnEditing.
    virtual bool CanEdit(TListItem *Item);
    // An in-place edit ended with a text (Item.pszText, nullptr when it was
    // cancelled) for the item Item.iItem: by default OnEdited may change the
    // text, which becomes the item's caption (an owner-data list keeps none).
    virtual void Edit(const LVITEMA &Item);

    // The window mirror of the columns and items.
    void UpdateColumns();
    void DoAutoSize();

protected:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    void InsertItemWindow(TListItem *Item, int Index);
    void UpdateItemWindow(TListItem *Item);
    void SetExtendedStyles();
    // Gives the window the background (Color) and the text colour (the
    // font's): each change sends only what it changes.
    void ApplyColors(bool Background = true, bool Text = true);
    virtual void Delete(TListItem *Item);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void ImageListChange(TObject *Sender);
    void ApplyImageLists();
    // One state bit of every item at once (LVM_SETITEMSTATE for item -1).
    void SetAllItemsState(UINT Mask, bool Value);
    // The first item in a state (LVNI_SELECTED, LVNI_FOCUSED): the window's
    // answer, or while there is none the state the items keep in Kept.
    TListItem *FirstItemIn(UINT State, bool TListItem::*Kept) const;
    // The answer to the list view's NM_CUSTOMDRAW.
    LRESULT CustomDrawNotify(const NMLVCUSTOMDRAW &Info);

private:
    // LVN_GETDISPINFO and LVN_ODFINDITEM of an owner-data list: the program's
    // answer, or nothing when it raised (the exception goes to the application).
    // The wide search (its layout is the ANSI one's) carries UTF-16 text.
    void OwnerDataDispInfo(NMLVDISPINFOA &Info);
    LRESULT OwnerDataFindItem(const NMLVFINDITEMA &Info, bool Wide);
    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool hideSelection_ = true;
    bool multiSelect_ = false;
    bool gridLines_ = false;
    bool showColumnHeaders_ = true;
    bool checkboxes_ = false;
    bool columnClick_ = true;
    bool fullDrag_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    TCustomImageList *smallImages_ = nullptr;
    TCustomImageList *largeImages_ = nullptr;
    std::unique_ptr<TChangeLink> smallLink_;
    std::unique_ptr<TChangeLink> largeLink_;
    bool autoSizing_ = false;
    bool filling_ = false;
    bool ownerData_ = false;
};

class TListView : public TCustomListView {
public:
    DECLARE_CLASSNAME(TListView)
    using TCustomListView::TCustomListView;
};

// ---- The tree view -------------------------------------------------------------------------
//
// The native "SysTreeView32". Its nodes live in memory (TTreeNode, each owning
// its children), so texts, Data, images and the expanded and selected states
// survive the window's re-creation; each node is mirrored into the window as
// one item whose lParam is the node. The window asks for a node's images
// when it draws it (I_IMAGECALLBACK), which lets OnGetImageIndex and
// OnGetSelectedIndex choose them late.

class TCustomTreeView;
class TTreeNode;
class TTreeNodes;

// Orders two nodes: negative when Node1 comes first.
using TTVCompare = int (*)(TTreeNode *Node1, TTreeNode *Node2, LPARAM Data);

class TTreeNode : public TPersistent {
public:
    DECLARE_CLASSNAME(TTreeNode)
    explicit TTreeNode(TTreeNodes *AOwner);
    ~TTreeNode() override;

    const String &Text() const { return text_; }
    void SetText(const String &Value);
    void *Data() const { return data_; }
    void SetData(void *Value) { data_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int Value);
    // The overlay image drawn over the node's image (-1: none).
    int OverlayIndex() const { return overlayIndex_; }
    void SetOverlayIndex(int Value);
    // The node shows an expand button (set by itself when a child comes).
    bool HasChildren() const { return hasChildren_; }
    void SetHasChildren(bool Value);
    bool Expanded() const;
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);

    TTreeNode *Parent() const { return parent_; }
    // The children.
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode *Item(int Index) const;
    TTreeNode *operator[](int Index) const { return Item(Index); }
    TTreeNode *GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode *GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TTreeNode *getNextSibling() const;
    TTreeNode *getPrevSibling() const;
    TTreeNode *GetNextSibling() const { return getNextSibling(); }
    TTreeNode *GetPrevSibling() const { return getPrevSibling(); }
    // The next node in the order the tree lists them (depth first), whether
    // expanded or not; nullptr after the last one.
    TTreeNode *GetNext() const;
    TTreeNode *GetPrev() const;
    // The position among the siblings, the depth (0 for a top node) and the
    // position in the whole tree's order.
    int Index() const;
    int Level() const;
    int AbsoluteIndex() const;
    bool HasAsParent(const TTreeNode *Value) const;
    TTreeNodes *Owner() const { return owner_; }
    TCustomTreeView *TreeView() const;
    HTREEITEM ItemId() const { return itemId_; }

    void Delete();
    void DeleteChildren();
    // Sorts the children (and theirs with Recurse) by text, or by Compare.
    bool AlphaSort(bool Recurse = false);
    bool CustomSort(TTVCompare Compare, LPARAM Data, bool Recurse = false);
    // Scrolls the tree (expanding the ancestors) until the node is in view.
    void MakeVisible();
    // The node's rectangle in the tree's client area: its text only, or its
    // whole row; empty while it is not shown.
    TRect DisplayRect(bool TextOnly) const;
    // Starts editing the text in place; false when the tree refuses.
    bool EditText();
    bool IsVisible() const;
    void Assign(TPersistent *Source) override;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    friend int TTreeNodeSortKey(const TTreeNode *Node);
    // The item's state bit: the window's while it has one, else Kept.
    bool ItemState(UINT Mask, bool Kept) const;
    void UpdateWindow(UINT Mask);
    void ExpandItem(bool Expand, bool Recurse);

    TTreeNodes *owner_;
    TTreeNode *parent_ = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    HTREEITEM itemId_ = nullptr;
    String text_;
    void *data_ = nullptr;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    int overlayIndex_ = -1;
    bool hasChildren_ = false;
    // The states kept while there is no window.
    bool expanded_ = false;
    bool deleting_ = false;
    // The node's place among its siblings while the window's order is sorted.
    int sortKey_ = 0;
};

class TTreeNodes : public TPersistent {
public:
    DECLARE_CLASSNAME(TTreeNodes)
    explicit TTreeNodes(TCustomTreeView *AOwner) : owner_(AOwner) {}
    ~TTreeNodes() override;

    // Every node of the tree.
    int Count() const { return count_; }
    // The Index-th node in the tree's order (depth first).
    TTreeNode *Item(int Index) const;
    TTreeNode *operator[](int Index) const { return Item(Index); }
    TTreeNode *GetFirstNode() const { return top_.empty() ? nullptr : top_.front().get(); }
    // A node after the last sibling of Sibling (at the top without one).
    TTreeNode *Add(TTreeNode *Sibling, const String &S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode *AddObject(TTreeNode *Sibling, const String &S, void *Ptr);
    TTreeNode *AddFirst(TTreeNode *Sibling, const String &S) { return AddObjectFirst(Sibling, S, nullptr); }
    TTreeNode *AddObjectFirst(TTreeNode *Sibling, const String &S, void *Ptr);
    // A node after the last child of Parent (at the top without one).
    TTreeNode *AddChild(TTreeNode *Parent, const String &S) { return AddChildObject(Parent, S, nullptr); }
    TTreeNode *AddChildObject(TTreeNode *Parent, const String &S, void *Ptr);
    TTreeNode *AddChildFirst(TTreeNode *Parent, const String &S) { return AddChildObjectFirst(Parent, S, nullptr); }
    TTreeNode *AddChildObjectFirst(TTreeNode *Parent, const String &S, void *Ptr);
    // A node just before Sibling (at the end of the top without one).
    TTreeNode *Insert(TTreeNode *Sibling, const String &S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode *InsertObject(TTreeNode *Sibling, const String &S, void *Ptr);
    // Deletes the node with its children; the tree's OnDeletion hears of each.
    void Delete(TTreeNode *Node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }
    TCustomTreeView *Owner() const { return owner_; }
    // The node of a window item (nullptr when none).
    TTreeNode *GetNode(HTREEITEM ItemId) const;
    void Assign(TPersistent *Source) override;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    // Puts a new node into Siblings (the children of Parent, or the top) at Index.
    TTreeNode *InternalAdd(TTreeNode *Parent, int Index, const String &S, void *Ptr);
    std::vector<std::unique_ptr<TTreeNode>> &SiblingsOf(TTreeNode *Parent) { return Parent ? Parent->children_ : top_; }
    TCustomTreeView *owner_;
    std::vector<std::unique_ptr<TTreeNode>> top_;
    // The nodes alive, to trust an item's lParam only when it is one of them.
    std::unordered_set<const TTreeNode *> live_;
    int count_ = 0;
    int updateCount_ = 0;
};

using TTVChangedEvent = TEvent<void(TObject *Sender, TTreeNode *Node)>;
using TTVExpandedEvent = TEvent<void(TObject *Sender, TTreeNode *Node)>;
using TTVChangingEvent = TEvent<void(TObject *Sender, TTreeNode *Node, bool &AllowChange)>;
using TTVExpandingEvent = TEvent<void(TObject *Sender, TTreeNode *Node, bool &AllowExpansion)>;
using TTVCollapsingEvent = TEvent<void(TObject *Sender, TTreeNode *Node, bool &AllowCollapse)>;
using TTVEditingEvent = TEvent<void(TObject *Sender, TTreeNode *Node, bool &AllowEdit)>;
using TTVEditedEvent = TEvent<void(TObject *Sender, TTreeNode *Node, String &S)>;
using TTVCompareEvent = TEvent<void(TObject *Sender, TTreeNode *Node1, TTreeNode *Node2, int Data, int &Compare)>;

// For a scope, a tree's own notifications are not asked or told again (the
// program, not the user, expands or selects): Count is the tree's
// manualNotify_.
class TManualNotify {
public:
    explicit TManualNotify(int &Count) : count_(Count) { ++count_; }
    ~TManualNotify() { --count_; }
    TManualNotify(const TManualNotify &) = delete;
    TManualNotify &operator=(const TManualNotify &) = delete;

private:
    int &count_;
};

class TCustomTreeView : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomTreeView)
    explicit TCustomTreeView(TComponent *AOwner);
    ~TCustomTreeView() override;

    TTreeNodes *Items() const { return items_.get(); }
    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *Value);
    // The first node in view.
    TTreeNode *TopItem() const;
    void SetTopItem(TTreeNode *Value);
    // The node at a client point (on its row), nullptr when none.
    TTreeNode *GetNodeAt(int X, int Y) const;
    bool IsEditing() const;
    void FullExpand();
    void FullCollapse();
    // Sorts the top nodes (and with Recurse every level) by OnCompare, else by text.
    bool AlphaSort(bool Recurse = true);
    bool CustomSort(TTVCompare Compare, LPARAM Data, bool Recurse = true);

    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    int Indent() const;
    void SetIndent(int Value);
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool Value);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool Value);
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    // A right click selects the node under the mouse first.
    bool RightClickSelect() const { return rightClickSelect_; }
    void SetRightClickSelect(bool Value) { rightClickSelect_ = Value; }
    // Selecting a node by the keyboard or the mouse expands it.
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool Value);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool Value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;
    TTVCompareEvent OnCompare;

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;
    virtual void CNNotify(TMessage &Message);
    void WMRButtonDown(TMessage &Message) override;
    void CMColorChanged(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;

    // What the tree asks before and tells after each change; derived trees
    // add their own work and call these for the events.
    virtual bool CanChange(TTreeNode *Node);
    virtual void Change(TTreeNode *Node);
    virtual bool CanExpand(TTreeNode *Node);
    virtual void Expand(TTreeNode *Node);
    virtual bool CanCollapse(TTreeNode *Node);
    virtual void Collapse(TTreeNode *Node);
    virtual bool CanEdit(TTreeNode *Node);
    // The text typed into the in-place edit (Item.pszText; nullptr when the
    // edit was cancelled): OnEdited, then the node's text.
    virtual void Edit(const TVITEMA &Item);
    // A node is about to go (with its children gone already).
    virtual void Delete(TTreeNode *Node);
    // Let the node's images be chosen just before they are drawn.
    virtual void GetImageIndex(TTreeNode *Node);
    virtual void GetSelectedIndex(TTreeNode *Node);

protected:
    friend class TTreeNode;
    friend class TTreeNodes;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // The window item of Node, after its previous sibling's, and its
    // children's (expanded as the node was when the window went).
    void InsertNodeWindow(TTreeNode *Node);
    void ApplyStyle(DWORD Bit, bool On);
    void ApplyColors();
    void ApplyImages();
    void ImageListChange(TObject *Sender);
    // The window's item order of Node's children (the top with nullptr)
    // brought in line with the nodes' order.
    void SortWindowChildren(TTreeNode *Parent);
    // The node of a notification's item.
    TTreeNode *NodeOf(const TVITEMA &Item) const;
    // The answer to the tree's NM_CUSTOMDRAW.
    LRESULT CustomDrawNotify(NMTVCUSTOMDRAW &Info);
    // Messages the tree sends itself while the program (not the user)
    // expands, collapses or selects: their notifications are not asked again.
    int manualNotify_ = 0;

private:
    // A label edit has begun and not yet ended.
    bool labelEditOpen_ = false;
    std::unique_ptr<TTreeNodes> items_;
    TCustomImageList *images_ = nullptr;
    std::unique_ptr<TChangeLink> imageLink_;
    // Kept while there is no window.
    TTreeNode *selected_ = nullptr;
    TTreeNode *topItem_ = nullptr;
    int indent_ = 19;
    bool indentSet_ = false;
    bool showRoot_ = true;
    bool showButtons_ = true;
    bool showLines_ = true;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool rightClickSelect_ = false;
    bool autoExpand_ = false;
    bool rowSelect_ = false;
    bool hotTrack_ = false;
    TBorderStyle borderStyle_ = bsSingle;
};

class TTreeView : public TCustomTreeView {
public:
    DECLARE_CLASSNAME(TTreeView)
    using TCustomTreeView::TCustomTreeView;
};
