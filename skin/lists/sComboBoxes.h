// sComboBoxes: the library's own list controls and combo boxes, built on the
// plain windowed control so that the control, not the framework, decides how
// its face and its items are drawn.
//
//  - TsCustomListControl: the base of list-like controls: skin state
//    (section "COMBOBOX"), bound label, the item operations every list
//    control offers, and the skin news and state messages they share.
//  - TsCommonCombo: the combo machinery over a native COMBOBOX window: its
//    edit and list children and their messages, the notifications, the
//    drop-down and its height, the item operations over Items, the skinned
//    drop-down button, and the skin wrapper of a drop-down list that will
//    scroll (one that shows all its items keeps the platform's frame).
//
//  - TsCommonComboBox: the concrete owner-drawn combo box: its styles, its
//    items kept in the native window (TsComboBoxStrings), its skinned face
//    painted by itself with the current item drawn over it, typed text
//    completed, and a read-only mode.
//  - TsCustomComboBoxEx, TsComboBoxEx: the image combo box: items from a
//    collection (TsComboItems) with an image, an indent and data each.
#pragma once
#include <windows.h>
#include <memory>
#include "Classes.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "sEdit.h"
#include "sPaintedControl.h"

class TekComboListWnd;

// ---- Geometry -----------------------------------------------------------------

// Where the drop-down button of a list control Width x Height lies in its
// client area: ButtonWidth wide (0: no button), 2 pixels inside the top and
// bottom edges and the right edge, or the left edge for right-to-left
// alignment.
TRect ListControlButtonRect(int Width, int Height, int ButtonWidth, bool RightToLeft);
// The height the combo window takes while its list drops: ItemHeight times
// the rows shown (the items, at most DropDownCount, at least one), plus the
// control's Height and 2 pixels of the list's frame.
int DropDownWindowHeight(int ItemCount, int DropDownCount, int ItemHeight, int Height);

// ---- TsCustomListControl ----------------------------------------------------------

class TsCustomListControl : public TsEditControl<TsPaintedControl<TWinControl>> {
    using Inherited = TsEditControl<TsPaintedControl<TWinControl>>;

public:
    DECLARE_CLASSNAME(TsCustomListControl)
    explicit TsCustomListControl(TComponent *AOwner);

    // ---- the item operations of every list control
    virtual int GetCount() = 0;
    virtual int GetItemIndex() = 0;
    virtual void SetItemIndex(int Value) = 0;
    virtual void AddItem(const String &Item, TObject *AObject) = 0;
    virtual void Clear() = 0;
    virtual void ClearSelection() = 0;
    // Adds the selected item to Destination.
    virtual void CopySelection(TsCustomListControl *Destination) = 0;
    virtual void DeleteSelected() = 0;
    // CopySelection, then DeleteSelected.
    virtual void MoveSelection(TsCustomListControl *Destination);
    virtual void SelectAll() = 0;
    int ItemIndex() { return GetItemIndex(); }

    void Loaded() override;

protected:
    // The section's colours after a refresh, the window's own after the
    // skin went.
    void SkinChanged(int Command) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
};

// ---- TsCommonCombo ----------------------------------------------------------------

class TsCommonCombo : public TsCustomListControl {
    using Inherited = TsCustomListControl;

public:
    DECLARE_CLASSNAME(TsCommonCombo)
    explicit TsCommonCombo(TComponent *AOwner);
    ~TsCommonCombo() override;

    // ---- published
    // Limit of the edit's text; 0 none. A negative value is stored as 0.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    // The list shows at most this many items at once (14).
    int DropDownCount() const { return dropDownCount_; }
    virtual void SetDropDownCount(int Value) { dropDownCount_ = Value; }
    // The height of one item (16); positive values only; the window is made
    // again with it.
    int ItemHeight() const { return itemHeight_; }
    virtual void SetItemHeight(int Value);
    TStrings *Items() const { return items_.get(); }
    virtual void SetItems(TStrings *Value);
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TMeasureItemEvent OnMeasureItem;

    // False removes the drop-down button (zero width); a change repaints.
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool Value);

    // ---- the item operations over Items and the window
    int GetCount() override { return GetItemCount(); }
    // The index assigned while loading, else the window's selection.
    int GetItemIndex() override;
    void SetItemIndex(int Value) override;
    void AddItem(const String &Item, TObject *AObject) override;
    void Clear() override;
    void ClearSelection() override { SetItemIndex(-1); }
    void CopySelection(TsCustomListControl *Destination) override;
    void DeleteSelected() override;
    // The whole text of the edit selected.
    void SelectAll() override;
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);

    // The height of one item as the window counts it.
    virtual int GetItemHt() = 0;
    virtual int GetItemCount() = 0;
    // The drop-down button in client coordinates.
    TRect ButtonRect();
    // The button into the cache: normal, hot (active) or pressed while the
    // list is dropped down.
    virtual void PaintButton();
    // The window with the input focus is the edit child or the list child.
    bool Focused() override;

    // The native children (nullptr when the style has none).
    HWND EditHandle() const { return editHandle_; }
    HWND ListHandle() const { return listHandle_; }
    // The skin wrapper of the drop-down list; nullptr while it has none.
    TekComboListWnd *ListWnd() const { return listWnd_.get(); }
    // The item canvas: bound to an item's DC while the item is drawn.
    TCanvas *Canvas() const { return canvas_.get(); }

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;

protected:
    // Items is made by the concrete class (its own list class).
    void SetItemsObject(std::unique_ptr<TStrings> Value) { items_ = std::move(Value); }

    // OnMeasureItem for the item Index of a variable-height box.
    virtual void MeasureItem(int Index, int &Height);
    // The window takes the height its list needs before the list drops.
    virtual void AdjustDropDown();
    // The messages of the edit child and the list child of a simple box;
    // what is not finished here goes on to the child's own procedure (Child).
    virtual void ComboWndProc(TMessage &Message, HWND ComboWnd, TWindowSubclass &Child);
    // The edit's margins for what the box draws beside its text; nothing here.
    virtual void UpdateMargins() {}

    virtual void Change();
    virtual void Select();
    virtual void DropDown() { OnDropDown(this); }
    virtual void CloseUp() { OnCloseUp(this); }

    void CreateWnd() override;
    void DestroyWindowHandle() override;

    virtual void CNCommand(TMessage &Message);
    virtual void CNMeasureItem(TMessage &Message);
    bool SkinCommand(TMessage &Message) override;

    // The children are subclassed (the concrete class finds them once the
    // window exists); the drop handle is the window whose height sets the
    // drop-down's.
    void SubclassEdit(HWND Edit);
    void SubclassList(HWND List);
    HWND dropHandle_ = nullptr;
    int saveIndex_ = -1;

private:
    void EditWndProc(TMessage &Message);
    void ListWndProc(TMessage &Message);
    // A child window died with the box's window.
    void ChildDestroyed(TWindowSubclass *Subclass);
    // The first colour request of a list that will scroll wraps it.
    void WrapListOnce(HWND List);
    // Lets go of the list's wrapper; the list keeps its thin frame.
    void ReleaseList();
    // A control colour message from a child: the control's colours.
    void AnswerCtlColor(TMessage &Message);
    // OnClick; an exception goes to the application's handler.
    void ClickGuarded();

    std::unique_ptr<TControlCanvas> canvas_;
    std::unique_ptr<TStrings> items_;
    int maxLength_ = 0;
    int dropDownCount_ = 14;
    int storedIndex_ = -1;
    int itemHeight_ = 16;
    bool showButton_ = true;
    HWND wrappedList_ = nullptr;
    std::unique_ptr<TekComboListWnd> listWnd_;
    HWND editHandle_ = nullptr;
    HWND listHandle_ = nullptr;
    TWindowSubclass editSub_;
    TWindowSubclass listSub_;
    bool droppingDown_ = false;
    bool focusChanged_ = false;
    bool isFocused_ = false;
};

// ---- TsCommonComboBox ----------------------------------------------------------------

class TsCommonComboBox;

// The items of a TsCommonComboBox, kept in its native window: every
// operation is a message to the window. While the box has no window (before
// it is made and while it is made again) the items wait in a list of their
// own and go into the next window.
class TsCustomComboBoxStrings : public TStrings {
public:
    DECLARE_CLASSNAME(TsCustomComboBoxStrings)
    explicit TsCustomComboBoxStrings(TsCommonComboBox *Combo) : combo_(Combo) {}

    void Delete(int Index) override;
    // The box keeps its text across the clearing.
    void Clear() override;
    // Whole text, without case.
    int IndexOf(const String &S) const override;
    void Insert(int Index, const String &S) override;

protected:
    friend class TsCommonComboBox;
    String Get(int Index) const override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void PutObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;
    // The window, nullptr while the box has none.
    HWND Window() const;
    // The items move into a new window, or out of a window that goes.
    void MoveIntoWindow();
    void MoveOutOfWindow();

    TsCommonComboBox *combo_;
    TStringList waiting_;
};

// The item list of the owner-drawn box: adds and inserts items.
class TsComboBoxStrings : public TsCustomComboBoxStrings {
public:
    DECLARE_CLASSNAME(TsComboBoxStrings)
    using TsCustomComboBoxStrings::TsCustomComboBoxStrings;
    // "Unable to insert a line" (EOutOfResources) when the window refuses it.
    int Add(const String &S) override;
};

class TsCommonComboBox : public TsCommonCombo {
    using Inherited = TsCommonCombo;

public:
    DECLARE_CLASSNAME(TsCommonComboBox)
    explicit TsCommonComboBox(TComponent *AOwner);
    ~TsCommonComboBox() override;

    // ---- published
    // Typed keys pick the first item that begins with the text typed so far.
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool Value) { autoComplete_ = Value; }
    // Typing opens the list.
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool Value) { autoDropDown_ = Value; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TComboBoxStyle Style() const { return style_; }
    virtual void SetStyle(TComboBoxStyle Value);
    // The box refuses the keys, clicks and notices that would change its
    // selection or open its list; a click only focuses it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TDrawItemEvent OnDrawItem;

    String SelText();
    void SetSelText(const String &Value);
    // Typed-text completion: the first item beginning with S (without case)
    // is selected; False when none (and for an empty S, which selects nothing).
    bool SelectItem(const String &S);

    int GetItemHt() override;
    int GetItemCount() override { return Items()->Count(); }

    // An item drawn without a skin, on the item canvas.
    virtual void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State);
    // An item drawn with the skin: the program's OnDrawItem, when it has
    // one; else the selection field of a box without an edit shows the
    // item's text.
    virtual void DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State);

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;
    // Drops an invalidation that taking the section's colour would cause
    // while the box is being painted.
    void Invalidate() override;

protected:
    void CreateParams(TCreateParams &Params) override;
    // The new window takes the items (FillNewWindow), then the index set
    // while there was none.
    void CreateWnd() override;
    // The items that wait for a new window go into it.
    virtual void FillNewWindow();
    void DestroyWnd() override;
    void KeyPress(char &Key) override;

    // The face: the section in state 0 or 1 over the parent, its corners
    // blended, the button.
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    // The whole face, the current item drawn over it.
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    void SkinChanged(int Command) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void CNDrawItem(TMessage &Message);
    // The current item's Text in the closed box's selection field: T's left,
    // top and bottom edges, its right edge short of the button; highlighted
    // while the box has the focus, else in the section's colours.
    void DrawFieldText(TRect T, const String &Text, TOwnerDrawState State);

private:
    // The section's hot colour is the box's colour while it is skinned
    // (its list and its items take it), unless it keeps its own.
    void TakeFaceColor();
    // Unskinned with a bevel: the bevel and a flat button over the native
    // frame, the item left as the window drew it.
    void PaintBevel();
    // The canvas's colours for an item in State, skinned or not.
    void PrepareItemCanvas(TOwnerDrawState State, bool Skinned);

    bool autoComplete_ = true;
    bool autoDropDown_ = false;
    DWORD lastKeyTime_ = 0;
    String filter_;
    TEditCharCase charCase_ = ecNormal;
    bool sorted_ = false;
    TComboBoxStyle style_ = csDropDown;
    bool readOnly_ = false;
    bool takingColor_ = false;
};

// ---- TsCustomComboBoxEx ---------------------------------------------------------------

class TsCustomComboBoxEx;

// One item of an image combo box.
class TsComboItem : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsComboItem)
    explicit TsComboItem(TCollection *Collection) : TCollectionItem(Collection) {}

    // ---- published
    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value);
    // Image shown for the selected list item; -1: ImageIndex.
    int SelectedImageIndex() const { return selectedImageIndex_; }
    void SetSelectedImageIndex(int Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    // Kept only; nothing draws it.
    int OverlayImageIndex() const { return overlayImageIndex_; }
    void SetOverlayImageIndex(int Value) { overlayImageIndex_ = Value; }
    // The indent level in the list, 16 pixels each (the name is the one form
    // descriptions carry); -1 none.
    int Indend() const { return indend_; }
    void SetIndend(int Value);
    // The program's own data.
    void *Data() const { return data_; }
    void SetData(void *Value) { data_ = Value; }

    String GetDisplayName() const override;
    void Assign(TPersistent *Source) override;

private:
    String caption_;
    int selectedImageIndex_ = -1;
    int imageIndex_ = -1;
    int overlayImageIndex_ = -1;
    int indend_ = -1;
    void *data_ = nullptr;
};

// The items of an image combo box; any change reaches the box's list.
class TsComboItems : public TCollection {
public:
    DECLARE_CLASSNAME(TsComboItems)
    explicit TsComboItems(TsCustomComboBoxEx *Owner);
    ~TsComboItems() override;

    TsComboItem *Add() { return static_cast<TsComboItem *>(TCollection::Add()); }
    TsComboItem *AddItem(const String &Caption, int ImageIndex, int SelectedImageIndex, int OverlayImageIndex,
                         int Indent, void *Data);
    TsComboItem *Items(int Index) const { return static_cast<TsComboItem *>(TCollection::Items(Index)); }
    void SetItems(int Index, TsComboItem *Value) { TCollection::SetItems(Index, Value); }
    TPersistent *GetOwner() override;

protected:
    void Update(TCollectionItem *Item) override;

private:
    TsCustomComboBoxEx *owner_;
};

class TsCustomComboBoxEx : public TsCommonComboBox {
    using Inherited = TsCommonComboBox;

public:
    DECLARE_CLASSNAME(TsCustomComboBoxEx)
    explicit TsCustomComboBoxEx(TComponent *AOwner);
    ~TsCustomComboBoxEx() override;

    // ---- published
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    TsComboItems *ItemsEx() const { return itemsEx_.get(); }
    void SetItemsEx(TsComboItems *Value) { itemsEx_->Assign(Value); }

    // The window's list made again from the captions of ItemsEx (the
    // selection kept where it can be); pending while there is no window.
    void UpdateList();
    void Clear() override;
    // The item at ItemIndex; nullptr when none.
    TsComboItem *GetSelectedItem();
    // The image of Item in State: SelectedImageIndex for a selected list
    // item that has one, else ImageIndex; -1 without images or item.
    int CurrentImage(TsComboItem *Item, TOwnerDrawState State) const;
    // Where Item's image goes: centred vertically in the control, as far
    // from the left edge as from the top, moved 16 pixels right per indent
    // level for a list item. Empty without images or item.
    TRect ImgRect(TsComboItem *Item, TOwnerDrawState State);

    void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) override;
    void DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State) override;

protected:
    friend class TsComboItems;
    void CreateWnd() override;
    // The captions of ItemsEx, when they changed while there was no window.
    void FillNewWindow() override;
    void UpdateMargins() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void ImageListChange(TObject *Sender);
    // The list gained one item at its end, or changed otherwise.
    void ItemsChanged(TCollectionItem *Item);
    // The text of item Index vertically centred in T.
    void DrawCaption(int Index, const TRect &T);

    std::unique_ptr<TChangeLink> imageLink_;
    TCustomImageList *images_ = nullptr;
    std::unique_ptr<TsComboItems> itemsEx_;
    bool updatePending_ = false;
};

class TsComboBoxEx : public TsCustomComboBoxEx {
public:
    DECLARE_CLASSNAME(TsComboBoxEx)
    using TsCustomComboBoxEx::TsCustomComboBoxEx;
};

// ---- TsCustomColorBox -------------------------------------------------------------------

// The colour groups and options of a colour box.
enum TsColorBoxStyles {
    cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault, cbCustomColor, cbPrettyNames
};
using TsColorBoxStyle = TSet<TsColorBoxStyles>;

// The name a colour box shows for a colour identifier: with Pretty the
// identifier without a leading "cl" and with a space before every capital
// letter but the first ("clMoneyGreen" gives "Money Green"), else the
// identifier as it stands.
String ColorBoxDisplayName(const String &Ident, bool Pretty);
// The colour a swatch is framed with: black on a light colour (any of its
// red, green and blue bytes above 192), else white on a selected item, else
// the colour itself.
TColor ColorBoxFrameColor(TColor Color, TOwnerDrawState State);
// The frame of a swatch drawn on Field: ColorBoxFrameColor, unless neither
// that frame nor the swatch stands out from the field (3 : 1, as the parts
// of controls must; a black swatch on the black list of a dark skin): then
// Ink, the colour the item's name is written in, so the swatch keeps an edge.
TColor ColorBoxFrameOn(TColor Color, TOwnerDrawState State, TColor Field, TColor Ink);

// An owner-drawn combo box whose items are colours: a framed swatch and the
// colour's name each, taken from the framework's named colours and filtered
// by the groups of Style; "None" (clNone) and "Default" (clDefault) are
// listed with cbIncludeNone and cbIncludeDefault whatever the groups (among
// the system colours, else after the others). With cbCustomColor the first
// item, "Custom...",
// holds a colour the user picks in the library's colour dialog (one dialog
// shared by every colour box).
class TsCustomColorBox : public TsCommonComboBox {
    using Inherited = TsCommonComboBox;

public:
    DECLARE_CLASSNAME(TsCustomColorBox)
    explicit TsCustomColorBox(TComponent *AOwner);

    // ---- published
    // The colour groups and options; a change builds the list again (keeping
    // the selected colour) and disables a box left without groups. (The
    // combo style, always csOwnerDrawFixed, is TsCommonComboBox::Style.)
    TsColorBoxStyle Style() const { return colorStyle_; }
    using Inherited::SetStyle;
    void SetStyle(TsColorBoxStyle Value);
    // The selected colour: clNone when nothing is selected. Set: the first
    // item of that colour; with cbCustomColor a colour in no item becomes
    // the custom colour; a real black item wins over a black custom item.
    TColor Selected();
    void SetSelected(TColor Value);
    // The edit part shows the name beside a square swatch; False: the swatch
    // fills it.
    bool ShowColorName() const { return showColorName_; }
    void SetShowColorName(bool Value);
    // The swatch's extra inset in the edit part (skinned), at most half the
    // box's height.
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    // What the swatches of clDefault and clNone show.
    TColor DefaultColorColor() const { return defaultColorColor_; }
    void SetDefaultColorColor(TColor Value);
    TColor NoneColorColor() const { return noneColorColor_; }
    void SetNoneColorColor(TColor Value);

    // The list built anew from the named colours (pending without a window).
    void PopulateList();
    // Adds the colour identifier (or number) AName as an item.
    void ColorCallBack(const String &AName);
    // The colour of item Index; clNone for a negative index.
    TColor GetColor(int Index);
    String GetColorName(int Index);
    // The shared colour dialog for the custom item, shown with its colour;
    // True when confirmed (the item then has the new colour).
    virtual bool PickCustomColor();
    // The swatch of the skinned drawing inside SourceRect.
    TRect ColorRect(const TRect &SourceRect, TOwnerDrawState State);

    void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) override;
    void DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State) override;

protected:
    void CreateWnd() override;
    void CloseUp() override;
    void Select() override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;

private:
    // What the swatch of item Index shows.
    TColor SwatchColor(int Index);
    bool HasCustom() const { return colorStyle_.Contains(cbCustomColor); }

    TsColorBoxStyle colorStyle_ = {cbStandardColors, cbExtendedColors, cbSystemColors};
    bool populatePending_ = false;
    bool listSelected_ = false;
    TColor defaultColorColor_ = clBlack;
    TColor noneColorColor_ = clBlack;
    TColor selected_ = clBlack;
    bool showColorName_ = true;
    int margin_ = 0;
};

class TsColorBox : public TsCustomColorBox {
public:
    DECLARE_CLASSNAME(TsColorBox)
    using TsCustomColorBox::TsCustomColorBox;
};
