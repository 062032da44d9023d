// StdCtrls: labels, buttons, edits, memos, combo boxes, check boxes.
// Each windowed one is the native control of the matching system class,
// superclassed under its framework class name.
#pragma once
#include <memory>
#include "Controls.h"
#include "Menus.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
// Where a label's caption is cut with "..." when it does not fit.
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// ---- TLabel -------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TCustomLabel)
    explicit TCustomLabel(TComponent *AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    TEllipsisPosition EllipsisPosition() const { return ellipsisPosition_; }
    void SetEllipsisPosition(TEllipsisPosition Value);
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl *FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl *Value);
    void SetAutoSize(bool Value) override;

    // Draws (or with DT_CALCRECT measures) the caption in Rect.
    virtual void DoDrawText(TRect &Rect, UINT Flags);
    // Fits the size to the caption when AutoSize is on.
    virtual void AdjustBounds();
    void Paint() override;
    void Loaded() override;
    void Dispatch(TMessage &Message) override;
    virtual void CMDialogChar(TMessage &Message);
    // A new caption or font: repainted, and the size fitted again.
    void CMTextChanged(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // The caption as drawn ("&&" stays when ShowAccelChar is off).
    virtual String GetLabelText();

private:
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool wordWrap_ = false;
    TEllipsisPosition ellipsisPosition_ = epNone;
    bool showAccelChar_ = true;
    TWinControl *focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
public:
    DECLARE_CLASSNAME(TLabel)
    using TCustomLabel::TCustomLabel;
};

// ---- Buttons --------------------------------------------------------------------------

class TButtonControl : public TWinControl {
public:
    DECLARE_CLASSNAME(TButtonControl)
    explicit TButtonControl(TComponent *AOwner);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    // The checked state of a check box or radio button (a push button has
    // none); what an action's Checked reaches.
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    // While set, a change of the checked state does not click the control.
    bool ClicksDisabled() const { return clicksDisabled_; }
    void SetClicksDisabled(bool Value) { clicksDisabled_ = Value; }

    void Dispatch(TMessage &Message) override;
    // The button window's BN_ notifications, reflected by the parent.
    virtual void CNCommand(TMessage &Message);
    // A control's part, then the action's Checked (with CheckDefaults only
    // onto an unchecked control), without a click.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    // The styles a check box or radio button of this alignment and wrapping has.
    void CreateCheckParams(TCreateParams &Params, DWORD ButtonStyle, TAlignment Alignment);
    bool wordWrap_ = false;
    bool clicksDisabled_ = false;
};

// The link of a check box or radio button: besides a control's, the
// action's Checked, set without a click while the control shows the
// action's old value.
class TButtonActionLink : public TControlActionLink {
public:
    DECLARE_CLASSNAME(TButtonActionLink)
    explicit TButtonActionLink(TButtonControl *AClient) : TControlActionLink(AClient), button_(AClient) {}
    bool IsCheckedLinked() const override;
    void SetChecked(bool Value) override;

private:
    TButtonControl *button_;
};

class TButton : public TButtonControl {
public:
    DECLARE_CLASSNAME(TButton)
    explicit TButton(TComponent *AOwner);

    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // The button that Enter presses now (the focused button, else the default).
    bool Active() const { return active_; }

    void Click() override;
    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage &Message) override;
    void CMDialogKey(TMessage &Message) override;
    void CMDialogChar(TMessage &Message) override;
    void CMFocusChanged(TMessage &Message) override;

protected:
    // The window shows itself as the default button or not (BS_DEFPUSHBUTTON).
    virtual void SetButtonStyle(bool ADefault);

private:
    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
};

class TCustomCheckBox : public TButtonControl {
public:
    DECLARE_CLASSNAME(TCustomCheckBox)
    explicit TCustomCheckBox(TComponent *AOwner);

    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    bool GetChecked() const override { return Checked(); }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    virtual void Toggle();
    // The state changed: CM_CHANGED, then OnClick.
    void Click() override;

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage &Message) override;
    void CMDialogChar(TMessage &Message) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
public:
    DECLARE_CLASSNAME(TCheckBox)
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
public:
    DECLARE_CLASSNAME(TRadioButton)
    explicit TRadioButton(TComponent *AOwner);
    bool Checked() const { return checked_; }
    bool GetChecked() const override { return Checked(); }
    // Checking one radio button unchecks its siblings.
    void SetChecked(bool Value) override;
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage &Message) override;
    void CMDialogChar(TMessage &Message) override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TGroupBox : public TCustomControl {
public:
    DECLARE_CLASSNAME(TGroupBox)
    explicit TGroupBox(TComponent *AOwner);
    void AdjustClientRect(TRect &Rect) override;
    void Paint() override;
    void Dispatch(TMessage &Message) override;
};

// ---- Edits ----------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomEdit)
    explicit TCustomEdit(TComponent *AOwner);

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char Value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    bool Modified();
    void SetModified(bool Value);

    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    String SelText();
    void SetSelText(const String &Value);
    void SelectAll();
    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    bool CanUndo();

    TNotifyEvent OnChange;
    virtual void Change();

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;
    virtual void CNCommand(TMessage &Message);
    void CMEnter(TMessage &Message) override;

protected:
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool creating_ = false;
    int savedSelStart_ = 0, savedSelLength_ = 0;
    bool savedModified_ = false;
};

class TEdit : public TCustomEdit {
public:
    DECLARE_CLASSNAME(TEdit)
    using TCustomEdit::TCustomEdit;
};

class TCustomMemo;

// The lines of a memo, read from and written to its text.
class TMemoStrings : public TStrings {
public:
    DECLARE_CLASSNAME(TMemoStrings)
    explicit TMemoStrings(TCustomMemo *Memo) : memo_(Memo) {}
    void Insert(int Index, const String &S) override;
    void Delete(int Index) override;
    void Clear() override;
    String Text() const override;
    void SetText(const String &Value) override;

protected:
    String Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const String &S) override;

private:
    std::vector<String> Lines() const;
    void SetLines(const std::vector<String> &Lines);
    TCustomMemo *memo_;
};

class TCustomMemo : public TCustomEdit {
public:
    DECLARE_CLASSNAME(TCustomMemo)
    explicit TCustomMemo(TComponent *AOwner);
    ~TCustomMemo() override;

    TStrings *Lines() const { return lines_.get(); }
    void SetLines(TStrings *Value) { lines_->Assign(Value); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The caret's line and column.
    TPoint CaretPos();

    void CreateParams(TCreateParams &Params) override;
    void Dispatch(TMessage &Message) override;

private:
    std::unique_ptr<TMemoStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TMemo : public TCustomMemo {
public:
    DECLARE_CLASSNAME(TMemo)
    using TCustomMemo::TCustomMemo;
};

// ---- Combo boxes -----------------------------------------------------------------------

class TCustomComboBox;

// The items of a combo box: kept in memory and mirrored into the window, so
// they and their objects survive the window's re-creation.
class TComboBoxStrings : public TStringList {
public:
    DECLARE_CLASSNAME(TComboBoxStrings)
    explicit TComboBoxStrings(TCustomComboBox *Combo) : combo_(Combo) {}
    void Clear() override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;

protected:
    void InsertItem(int Index, const String &S, TObject *AObject) override;
    void Put(int Index, const String &S) override;
    void PutObject(int Index, TObject *AObject) override;

private:
    TCustomComboBox *combo_;
};

using TMeasureItemEvent = TEvent<void(TWinControl *Control, int Index, int &Height)>;
using TDrawItemEvent = TEvent<void(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State)>;

// The tallest item of a combo box (the system's own limit) and the most
// items its drop-down list shows at once.
constexpr int MaxComboItemHeight = 255;
constexpr int MaxDropDownCount = 1000;

class TCustomComboBox : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomComboBox)
    explicit TCustomComboBox(TComponent *AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle Value);
    TStrings *Items() const { return items_.get(); }
    void SetItems(TStrings *Value) { items_->Assign(Value); }
    void AddItem(const String &Item, TObject *AObject);
    void Clear();
    int ItemIndex();
    void SetItemIndex(int Value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    // The text of the edit part (the selected item's for a drop-down list).
    void SelectAll();
    // The native edit and list windows of the combo box (0 when it has none).
    HWND EditHandle() const { return editHandle_; }
    HWND ListHandle() const { return listHandle_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TMeasureItemEvent OnMeasureItem;
    // Paints an item of an owner-drawn box instead of the default painter.
    TDrawItemEvent OnDrawItem;
    // The canvas owner-drawn items are painted on: bound to the item's DC
    // while an item is drawn, without a handle otherwise.
    TCanvas *Canvas() const { return canvas_.get(); }
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;
    void Loaded() override;
    virtual void CNCommand(TMessage &Message);
    virtual void CNMeasureItem(TMessage &Message);
    // WM_DRAWITEM reflected back: the canvas takes the item's DC, DrawItem
    // paints a real item (an empty selection field is only filled) and a
    // focused one gets its focus rectangle.
    virtual void CNDrawItem(TMessage &Message);
    // Item Index of an owner-drawn box on Canvas: OnDrawItem when assigned,
    // else the item's text on the brush's colour.
    virtual void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State);

protected:
    friend class TComboBoxStrings;
    // Every message of the edit field and of a simple box's list window
    // comes here first (ComboWnd names which); the default raises the
    // control's key events for the field's keys and passes the message on
    // with CallComboProc.
    virtual void ComboWndProc(TMessage &Message, HWND ComboWnd);
    // The child window's own handling of a message.
    void CallComboProc(TMessage &Message, HWND ComboWnd);
    // The window's height includes the dropped-down list.
    int NativeHeight(int AHeight) const override;

private:
    std::unique_ptr<TComboBoxStrings> items_;
    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    bool sorted_ = false;
    int maxLength_ = 0;
    HWND editHandle_ = nullptr;
    HWND listHandle_ = nullptr;
    std::unique_ptr<TControlCanvas> canvas_;
    TWindowSubclass editSub_;
    TWindowSubclass listSub_;
    void EditWndProc(TMessage &Message) { ComboWndProc(Message, editHandle_); }
    void ListWndProc(TMessage &Message) { ComboWndProc(Message, listHandle_); }
};

class TComboBox : public TCustomComboBox {
public:
    DECLARE_CLASSNAME(TComboBox)
    using TCustomComboBox::TCustomComboBox;
};
