// sVornicListBox: the skinned list box, built on the plain windowed control
// over the native LISTBOX window so that the skin owns its background, frame
// and scroll bars. It carries the whole list-box behaviour itself: items kept
// in the window (TListBoxStrings), owner-drawn and virtual styles, multiple
// selection, columns, tab stops, the start of a drag, and a search by typed
// text that forgets what was typed after a pause (AutoComplete,
// AutoCompleteDelay).
//
// Skinned, the background comes from the control's cached image (section
// "EDIT" unless another is named), the frame and scroll bars from an edit
// wrapper, and the items are drawn by the window (standard style) or by
// DrawItem (owner-drawn styles) in the colours the skin gave Color and
// Font.Color. A bound label may stand beside it. TsListBox publishes it.
#pragma once
#include <windows.h>
#include <memory>
#include "Classes.h"
#include "StdCtrls.h"
#include "ekSBUtils_Edits.h"
#include "sEdit.h"
#include "sPaintedControl.h"

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

// The program gives the text, the object or the index of the items of a
// virtual list box.
using TLBGetDataEvent = TEvent<void(TWinControl *Control, int Index, String &Data)>;
using TLBGetDataObjectEvent = TEvent<void(TWinControl *Control, int Index, TObject *&DataObject)>;
using TLBFindDataEvent = TEvent<int(TWinControl *Control, const String &FindString)>;

class TsVornicListBox;

// The items of a list box, kept in its window: every operation is a message
// to the window (the virtual styles ask the program instead). While the
// list has no window (before it is made and while it is made again) the
// items wait in a list of their own and go into the next window.
class TListBoxStrings : public TStrings {
public:
    DECLARE_CLASSNAME(TListBoxStrings)
    explicit TListBoxStrings(TsVornicListBox *ListBox) : listBox_(ListBox) {}

    // "Unable to insert a line" (EOutOfResources) when the window refuses it.
    int Add(const String &S) override;
    void Insert(int Index, const String &S) override;
    void Delete(int Index) override;
    void Clear() override;
    // Texts and data swapped; the current item moves with its text.
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;
    int IndexOf(const String &S) const override;

protected:
    friend class TsVornicListBox;
    String Get(int Index) const override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void Put(int Index, const String &S) override;
    void PutObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;

    HWND Window() const;
    bool Virtual() const;
    void MoveIntoWindow();
    void MoveOutOfWindow();

    TsVornicListBox *listBox_;
    TStringList waiting_;
};

class TsVornicListBox : public TsEditControl<TsPaintedControl<TWinControl>> {
    using Inherited = TsEditControl<TsPaintedControl<TWinControl>>;

public:
    DECLARE_CLASSNAME(TsVornicListBox)
    explicit TsVornicListBox(TComponent *AOwner);
    // The wrapper leaves first.
    ~TsVornicListBox() override;

    // ---- published
    TStrings *Items() const { return items_.get(); }
    // A virtual style becomes its plain partner first.
    void SetItems(TStrings *Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // 0: one column scrolling vertically; more: that many columns side by side.
    int Columns() const { return columns_; }
    void SetColumns(int Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool Value);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int Value);
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool Value) { autoComplete_ = Value; }
    // False keeps the scroll bar shown, disabled, on a list that fits.
    bool AutoHideScroll() const { return autoHideScroll_; }
    void SetAutoHideScroll(bool Value);
    // Milliseconds after which typed text starts a new search (500).
    int AutoCompleteDelay() const { return autoCompleteDelay_; }
    void SetAutoCompleteDelay(int Value) { autoCompleteDelay_ = Value; }
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // After each vertical scroll of the list.
    TNotifyEvent OnVScroll;
    TLBFindDataEvent OnDataFind;
    TLBGetDataEvent OnData;
    TLBGetDataObjectEvent OnDataObject;

    // ---- items and selection
    // The stored count of a virtual style, else the items'.
    int Count();
    // Virtual styles only: "Listbox (Name) style must be virtual in order to
    // set Count" otherwise, "Error setting Name.Count" when refused.
    void SetCount(int Value);
    int ItemIndex();
    void SetItemIndex(int Value);
    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    int SelCount();
    int TopIndex();
    void SetTopIndex(int Value);
    int ScrollWidth();
    void SetScrollWidth(int Value);
    void Clear();
    void ClearSelection();
    void DeleteSelected();
    // The item under P (client coordinates): -1 outside the client area,
    // and below the last item -1 when Existing, else the count.
    int ItemAtPos(TPoint P, bool Existing);
    // Item Index's rectangle; for the count, the place after the last item.
    TRect ItemRect(int Index);
    // How many rows of ItemHeight the control shows.
    int VisibleRows();
    // Item Index drawn again through the control's own drawing.
    void RepaintItem(int Index);
    // The edit wrapper that draws the frame and the scroll bars; nullptr
    // while unskinned.
    TekEditWnd *ScrollWnd() const { return scroll_.Wnd.get(); }
    TCanvas *Canvas() const { return canvas_.get(); }

    void Loaded() override;
    void WndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void KeyPress(char &Key) override;

    // The owner-drawn item's height (OnMeasureItem).
    virtual void MeasureItem(int Index, int &Height);
    // An owner-drawn item on the canvas (OnDrawItem, else its text).
    virtual void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State);

    int DoFindData(const String &S);
    String DoGetData(int Index);
    TObject *DoGetDataObject(int Index);
    bool VirtualStyle() const { return style_ == lbVirtual || style_ == lbVirtualOwnerDraw; }
    bool OwnerDrawn() const { return style_ != lbStandard && style_ != lbVirtual; }

    // The background of the client area: the section over the parent, in
    // the active state when focused or under the mouse (dimmed when disabled).
    void PaintFace(const TCacheInfo &CI) override;
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    bool WaitsForParent() override { return SkinData()->GetUpdating(); }
    void ParentUpdated() override;

    virtual void CNCommand(TMessage &Message);
    virtual void CNDrawItem(TMessage &Message);
    virtual void CNMeasureItem(TMessage &Message);
    void WMEraseBkgnd(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;
    void CMEnabledChanged(TMessage &Message) override;
    // With DragMode dmAutomatic a press begins a drag: after the list's own
    // press handling, unless Shift or Ctrl extends a multiple selection;
    // instead of it on a selected item of a multiple selection (unless Shift
    // alone extends the selection), so that the selection is dragged whole.
    void WMLButtonDown(TMessage &Message) override;
    // A drag that came to nothing: the list gets a press and a release at
    // the pointer, when the pointer is over it (the click a press on a
    // selected item held back).
    void DragCanceled() override;

private:
    // The section's colour and first font colour, unless kept.
    void TakeColors();
    void SetColumnWidth();
    // LB_GETTEXT and LB_GETTEXTLEN of a virtual style, answered from OnData.
    bool AnswerVirtualText(TMessage &Message);
    // Remembers the top item before a message that may scroll.
    void RaiseVScrollAfter(TMessage &Message);

    std::unique_ptr<TListBoxStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    TekOwnedScrollWnd<TekEditWnd> scroll_;
    int count_ = 0;
    int savedCount_ = -1;
    int savedTopIndex_ = 0;
    int savedItemIndex_ = -1;
    String search_;
    DWORD lastKeyTime_ = 0;
    TBorderStyle borderStyle_ = bsSingle;
    int columns_ = 0;
    int itemHeight_ = 16;
    TListBoxStyle style_ = lbStandard;
    bool integralHeight_ = false;
    bool multiSelect_ = false;
    bool sorted_ = false;
    bool extendedSelect_ = true;
    int tabWidth_ = 0;
    bool autoComplete_ = true;
    bool autoHideScroll_ = true;
    int autoCompleteDelay_ = 500;
};

class TsListBox : public TsVornicListBox {
public:
    DECLARE_CLASSNAME(TsListBox)
    using TsVornicListBox::TsVornicListBox;
};
