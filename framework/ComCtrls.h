// ComCtrls: the common controls. The list view is the native "SysListView32";
// its columns and items are kept in memory (so Data and the texts survive the
// window's re-creation) and mirrored into the window as they change.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include "Controls.h"
#include "ImgList.h"
#include "StdCtrls.h"

class TCustomListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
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
};

class TListItems : public TPersistent {
public:
    DECLARE_CLASSNAME(TListItems)
    explicit TListItems(TCustomListView *AOwner) : owner_(AOwner) {}
    ~TListItems() override;

    int Count() const { return static_cast<int>(items_.size()); }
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
    TCustomListView *owner_;
    std::vector<TListItem *> items_;
    int updateCount_ = 0;
};

// ---- The list view -----------------------------------------------------------------------

using TLVChangeEvent = TEvent<void(TObject *Sender, TListItem *Item, TItemChange Change)>;
using TLVSelectItemEvent = TEvent<void(TObject *Sender, TListItem *Item, bool Selected)>;
using TLVDeletedEvent = TEvent<void(TObject *Sender, TListItem *Item)>;
using TLVColumnClickEvent = TEvent<void(TObject *Sender, TListColumn *Column)>;
using TLVEditedEvent = TEvent<void(TObject *Sender, TListItem *Item, String &S)>;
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

    TLVChangeEvent OnChange;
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
    void ApplyColors();
    virtual void Delete(TListItem *Item);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void ImageListChange(TObject *Sender);
    void ApplyImageLists();
    // The first item in a state (LVNI_SELECTED, LVNI_FOCUSED): the window's
    // answer, or while there is none the state the items keep in Kept.
    TListItem *FirstItemIn(UINT State, bool TListItem::*Kept) const;
    // The answer to the list view's NM_CUSTOMDRAW.
    LRESULT CustomDrawNotify(const NMLVCUSTOMDRAW &Info);

private:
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
};

class TListView : public TCustomListView {
public:
    DECLARE_CLASSNAME(TListView)
    using TCustomListView::TCustomListView;
};
