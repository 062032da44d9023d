// Controls: the control classes and their message model.
//
// Every control has a chain of hooks (TControlHook) that layers above put on
// it and take off in any order, and below them a replaceable WindowProc (an
// event bound to its virtual WndProc by default). Perform and the window
// procedure hand a message to the top hook (PerformMessage); WndProc does the
// generic work (mouse enter and leave, hints, graphic children) and Dispatch
// sends each message to the one small named handler of its number; what no
// handler takes reaches DefaultHandler, which for a windowed control is the
// native class procedure (DefWndProc). Native windows, the framework's and
// foreign ones, are subclassed through one stack per window (TWindowSubclass).
//
// A windowed control's window class is the control's class name ("TButton");
// a control that wraps a system class superclasses it ("TButton" over
// "BUTTON"). The window is attached to its control from its very first
// message, so WindowProc sees WM_NCCREATE and WM_CREATE as well.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <vector>
#include "ActnList.h"
#include "Classes.h"
#include "Graphics.h"
#include "Messages.h"
#include "System.h"
#include "Types.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TControlActionLink;

// ---- Enumerations and sets ---------------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
    csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
    csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector,
    csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground, csPannable,
    csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleItem>;

// The states of a control. csCreating is the component state's element (the
// same name in both sets); TControlState accepts it beside its own items.
enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
    csControlCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking,
    csDesignerHide, csPanning, csRecreating, csAligning, csGlassPaint, csPrintClient
};
class TControlState : public TSet<TControlStateItem> {
public:
    using TSet<TControlStateItem>::TSet;
    using TSet<TControlStateItem>::Contains;
    using TSet<TControlStateItem>::Include;
    using TSet<TControlStateItem>::Exclude;
    TControlState(TSet<TControlStateItem> s) : TSet<TControlStateItem>(s) {}
    // csCreating (a component state name) stands for the control's creation.
    bool Contains(TComponentStateItem) const { return Contains(csControlCreating); }
    TControlState &Include(TComponentStateItem) { Include(csControlCreating); return *this; }
    TControlState &Exclude(TComponentStateItem) { Exclude(csControlCreating); return *this; }
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
// Border of a form; controls use the first two (TBorderStyle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
// What the input method does while a windowed control has the focus: nothing
// (imDontCare), disabled, closed, open, or open in one of its conversion
// modes (alphanumeric, half or full width; hiragana; katakana, half or full
// width; Chinese; hangul, half or full width).
enum TImeMode {
    imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel,
    imHanguel
};
// Where a drag stands towards the control asked whether it takes it: the
// pointer came over it, moves over it, or leaves it (also when the button is
// released over it: then its answer decides whether it gets the drop).
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
// An arrow with a small sheet: a drag over a control that takes it.
constexpr TCursor crDrag = -12;
// A crossed circle with a small sheet: a drag over a place that refuses it.
constexpr TCursor crNoDrop = -13;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// The names form descriptions give the cursors (crDefault, crDrag, ...), for
// `.Idents(&CursorIdents)` after a published cursor property.
struct TIdentMapInfo;
extern const TIdentMapInfo CursorIdents;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;
constexpr TModalResult mrClose = mrYesToAll + 1;

// ---- Bounds ----------------------------------------------------------------------

// Positions and sizes of controls lie within -MaxControlExtent..MaxControlExtent
// (16,777,216 pixels), so sums and differences of a few of them never
// overflow. SetBounds clamps to that range; the setters of the published
// bounds (Left, Top, Width, Height, ClientWidth, ClientHeight) refuse a value
// outside it, so a form description holding one fails to read, naming the
// property.
constexpr int MaxControlExtent = 1 << 24;
// Value when it lies in the range; else EInvalidOperation naming Property.
int CheckControlExtent(std::int64_t Value, const char *Property);
// Value brought into the range.
int ClampControlExtent(std::int64_t Value);

// ---- Events --------------------------------------------------------------------

using TMouseEvent = TEvent<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject *Sender, Word &Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject *Sender, char &Key)>;
using TContextPopupEvent = TEvent<void(TObject *Sender, TPoint MousePos, bool &Handled)>;
using TMouseWheelEvent = TEvent<void(TObject *Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool &Handled)>;
using TCanResizeEvent = TEvent<void(TObject *Sender, int &NewWidth, int &NewHeight, bool &Resize)>;
using TConstrainedResizeEvent = TEvent<void(TObject *Sender, int &MinWidth, int &MinHeight, int &MaxWidth, int &MaxHeight)>;
class TDragObject;
// Source: the control being dragged (or the drag object a control's
// OnStartDrag made); X, Y: the pointer in the target's client coordinates.
using TDragOverEvent = TEvent<void(TObject *Sender, TObject *Source, int X, int Y, TDragState State, bool &Accept)>;
using TDragDropEvent = TEvent<void(TObject *Sender, TObject *Source, int X, int Y)>;
// DragObject comes in empty: a handler may give one of its own (it stays
// the handler's), else the control drags itself.
using TStartDragEvent = TEvent<void(TObject *Sender, TDragObject *&DragObject)>;
// Target: the control that took the drop, nullptr when the drag was
// cancelled or refused (X and Y are 0 then).
using TEndDragEvent = TEvent<void(TObject *Sender, TObject *Target, int X, int Y)>;

// The shift state of a key or mouse message (its key data or button flags).
TShiftState KeysToShiftState(WORD Keys);
TShiftState KeyDataToShiftState(LPARAM KeyData);
// The shift state of the keyboard now.
TShiftState GetShiftState();

// ---- Size constraints -------------------------------------------------------------

// Minimum and maximum width and height of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    DECLARE_CLASSNAME(TSizeConstraints)
    explicit TSizeConstraints(class TControl *Control) : control_(Control) {}
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);
    TControl *Control() const { return control_; }
    void Assign(TPersistent *Source) override;
    TPersistent *GetOwner() override;
    TNotifyEvent OnChange;

private:
    void Change();
    // Sets Limit (one of Min, Max) to Value, clamped at 0.
    void SetLimit(int &Limit, int Value, int &Min, int &Max);
    TControl *control_;
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

// ---- Window creation parameters -------------------------------------------------

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void *Param = nullptr;
    WNDCLASSA WindowClass = {};
    String WinClassName;
};

// ---- Hooks on a control's messages and on a native window ----------------------

class THookChain;

// One place in a chain of message handlers that several layers stand on at
// once (the skin of a form, the wrapper of a window, a label bound to an
// edit): each is put on top when it arrives and taken out from wherever it
// stands when it leaves, and the others go on working. A hook belongs to
// whoever installs it; the chain only points at it. Its handler sees a message
// before everything below it and passes it on with CallNext, or answers it
// alone (Message.Result) by not passing it on.
//
// The chain stays sound while hooks come and go in the middle of a message:
// a hook removed while a message is on its way passes that message on to
// what was below it, and one installed meanwhile sees only later messages.
// When the thing hooked goes away first, every hook is taken out and told;
// from then on it is not installed, CallNext does nothing and Remove has
// nothing to do, so a hook that outlives what it hooked never reaches into
// freed memory. UI thread only.
class TMessageHook {
public:
    TMessageHook(const TMessageHook &) = delete;
    TMessageHook &operator=(const TMessageHook &) = delete;
    // Removes the hook.
    virtual ~TMessageHook();

    bool Installed() const { return chain_ != nullptr; }
    // Takes the hook out of its chain, wherever it stands.
    void Remove();
    // Hands Message to what lies below this hook: the next hook down, and at
    // the bottom the hooked thing's own handling; its answer is left in
    // Message.Result. Called from the hook's handler (any number of times);
    // outside of it the message goes to what lies below the hook now.
    void CallNext(TMessage &Message);

protected:
    TMessageHook() = default;
    // Puts the hook on top of Chain with Proc as its handler (taking it out
    // of the chain it stood in first).
    void Attach(THookChain *Chain, TWndMethod Proc);
    THookChain *Chain() const { return chain_; }
    // The hooked thing is going away: the hook is out of the chain already.
    virtual void ChainDestroyed() {}

private:
    friend class THookChain;
    THookChain *chain_ = nullptr;
    TWndMethod proc_;
    TMessageHook *below_ = nullptr;
};

// A hook on a framework control: it sees what the control gets, from Perform
// and from its window, before the hooks installed earlier and before the
// control's WindowProc. It is how a layer "replaces a control's WindowProc
// and keeps the old one": Install, CallNext for the old one, and Remove to
// put it back. A hook cannot be installed on a control that is being
// destroyed.
class TControlHook : public TMessageHook {
public:
    using TControlDestroyedEvent = TEvent<void(TControlHook *Hook)>;
    TControlHook() = default;

    void Install(TControl *Control, TWndMethod Proc);
    // The control hooked; nullptr when not installed.
    TControl *Control() const;
    // The control is being destroyed (its destructor has begun; the hook is
    // out of its chain already and Control() is nullptr).
    TControlDestroyedEvent OnControlDestroyed;

protected:
    void ChainDestroyed() override { OnControlDestroyed(this); }
};

// A subclass of a native window (any window of the thread, a framework
// control's or a foreign one). Every subclass the program makes goes through
// one stack per window: each entry removes only itself, the window gets its
// procedure back when the last entry leaves, and the stack's own records are
// not freed while a message still runs through them. At the bottom of the
// stack is the window procedure that was in place when the first entry came
// (for a framework control: the framework's procedure, so its WindowProc and
// hooks still see every message). Messages pass in their ANSI form.
class TWindowSubclass : public TMessageHook {
public:
    using TWindowDestroyedEvent = TEvent<void(TWindowSubclass *Subclass)>;
    TWindowSubclass() = default;

    // Subclasses Wnd; false (and nothing installed) when Wnd is not a window
    // of this thread.
    bool Install(HWND Wnd, TWndMethod Proc);
    // The window subclassed; nullptr when not installed.
    HWND Window() const;
    // The window is destroyed: told after WM_NCDESTROY has passed through
    // the stack (the entry is out of it already and Window() is nullptr).
    TWindowDestroyedEvent OnWindowDestroyed;

protected:
    void ChainDestroyed() override { OnWindowDestroyed(this); }
};

// ---- TControl -------------------------------------------------------------------------

class TControl : public TComponent {
public:
    DECLARE_CLASSNAME(TControl)
    explicit TControl(TComponent *AOwner);
    ~TControl() override;

    TControl *AsControl() override { return this; }
    const TControl *AsControl() const override { return this; }
    // The control as a windowed control, nullptr for a control without a
    // window of its own: the type test asked at every message and paint,
    // without the cost of a dynamic_cast.
    virtual TWinControl *AsWinControl() { return nullptr; }
    virtual const TWinControl *AsWinControl() const { return nullptr; }

    // -- the message model
    // The replaceable handler at the bottom of the control's hooks; bound to
    // WndProc until someone puts another there (and maybe chains to the old
    // one). A layer that stands on the control beside others installs a
    // TControlHook instead, which leaves and comes in any order.
    TWndMethod WindowProc;
    // Hands a message record to the control as Perform and the window
    // procedure do: through the installed hooks, top first, then WindowProc.
    // Unlike Perform the caller keeps the record, with what the handlers
    // wrote into it (an answer left in LParam as well as Result).
    void PerformMessage(TMessage &Message);
    virtual void WndProc(TMessage &Message);
    // Sends one message to the handler of its number (or DefaultHandler).
    virtual void Dispatch(TMessage &Message);
    virtual void DefaultHandler(TMessage &Message);
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

    // -- parent and geometry
    TWinControl *Parent() const { return parent_; }
    virtual void SetParent(TWinControl *AParent);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int Value) { SetBounds(CheckControlExtent(Value, "Left"), top_, width_, height_); }
    void SetTop(int Value) { SetBounds(left_, CheckControlExtent(Value, "Top"), width_, height_); }
    void SetWidth(int Value) { SetBounds(left_, top_, CheckControlExtent(Value, "Width"), height_); }
    void SetHeight(int Value) { SetBounds(left_, top_, width_, CheckControlExtent(Value, "Height")); }
    // Values outside +-MaxControlExtent are clamped into it.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect &R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    virtual void SetClientWidth(int Value);
    virtual void SetClientHeight(int Value);
    void SetClientSize(int W, int H) { SetClientWidth(W); SetClientHeight(H); }
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint &Point);
    TPoint ScreenToClient(const TPoint &Point);
    TPoint ClientToParent(const TPoint &Point, TWinControl *AParent = nullptr);
    TPoint ParentToClient(const TPoint &Point, TWinControl *AParent = nullptr);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints *Constraints() const { return constraints_.get(); }
    void SetConstraints(TSizeConstraints *Value) { constraints_->Assign(Value); }
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool Value);
    // Lets the control fit its size to its content (AutoSize).
    virtual void AdjustSize();
    virtual bool CanAutoSize(int &NewWidth, int &NewHeight) { return false; }
    virtual bool CanResize(int &NewWidth, int &NewHeight);

    // -- visibility, enabling, text
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool Value);
    void Show();
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents (for a windowed control: its window
    // is on screen).
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    String Caption() { return GetText(); }
    void SetCaption(const String &Value) { SetText(Value); }
    String Text() { return GetText(); }
    void SetText(const String &Value);
    // The text through WM_GETTEXT (the window's text for a windowed control).
    String GetText();

    // -- right to left
    // A BiDiMode other than bdLeftToRight takes effect only where the
    // system's locale lays out right to left (SysLocale.MiddleEast).
    // ParentBiDiMode: the control takes its parent's mode (and keeps taking
    // it); setting BiDiMode turns it off. A change is announced with
    // CM_BIDIMODECHANGED, and a windowed control passes it on to the
    // children that follow it (CM_PARENTBIDIMODECHANGED).
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value);
    // Text placed from the right (bdRightToLeft on such a locale).
    bool UseRightToLeftAlignment() const;
    // Text read from right to left (any right-to-left mode on such a locale).
    bool UseRightToLeftReading() const;
    // The vertical scroll bar on the left (bdRightToLeft, bdRightToLeftNoAlign).
    bool UseRightToLeftScrollBar() const;
    bool IsRightToLeft() const;
    // Flags of a DrawText for the control's mode: with right-to-left
    // alignment a left-aligned text is placed from the right and a
    // right-aligned one from the left (centred stays centred); with
    // right-to-left reading DT_RTLREADING is added.
    UINT DrawTextBiDiModeFlags(UINT Flags) const;
    // DT_RTLREADING with right-to-left reading, else 0.
    UINT DrawTextBiDiModeFlagsReadingOnly() const;

    // -- colour and font (inherited from the parent while Parent* is set)
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    TFont *Font() const { return font_.get(); }
    void SetFont(TFont *Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);

    // -- hints and menus
    const String &Hint() const { return hint_; }
    void SetHint(const String &Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    TPopupMenu *PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu *Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }

    // -- the action the control is bound to
    // nullptr when none. The control shows the action's caption, enabled
    // state, hint, visibility and help context, and its click runs the
    // action (OnClick takes the action's OnExecute): when bound, and again
    // at every change of the action.
    TBasicAction *Action() const;
    void SetAction(TBasicAction *Value);
    TControlActionLink *ActionLink() const { return actionLink_.get(); }
    // The action is updated (its OnUpdate, through its list and the
    // application); then the control gets CM_ACTIONUPDATE with the action.
    virtual void InitiateAction();
    // The action changed (CheckDefaults while the action is still being
    // read: then only the control's properties at their defaults follow it).
    virtual void ActionChange(TObject *Sender, bool CheckDefaults);

    // -- style and state
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
    TControlState ControlState() const { return controlState_; }
    void SetControlState(TControlState Value) { controlState_ = Value; }
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);
    // The mouse is over this control: set by the control's own handling of
    // CM_MOUSEENTER (so a handler that runs before it still sees it clear on
    // a first entry) and cleared by its handling of CM_MOUSELEAVE.
    bool MouseInControl() const { return mouseInControl_; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind Value) { dragKind_ = Value; }
    bool IsControl() const { return false; }

    // -- drag and drop (Controls_Drag.cpp)
    // A drag holds the mouse in a window of its own until the button is
    // released (a drop where the pointer is) or Escape is pressed or the
    // capture is taken away (cancelled); meanwhile the control under the
    // pointer, windowed or windowless, is asked whether it takes the drag
    // (DragOver) and the pointer shows the answer. With DragMode dmAutomatic
    // a left press begins the drag by itself (Mouse's DragImmediate and
    // DragThreshold).
    //
    // The cursor over a control that takes the drag (crDrag); over one that
    // refuses it the pointer shows crNoDrop.
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    // Begins dragging the control (nothing while any drag runs): OnStartDrag,
    // then the mouse is held. Immediate: the drag is on at once; otherwise
    // it comes on only once the pointer has moved Threshold pixels from
    // where it is now, across or down (a negative Threshold: the system's
    // drag distance, SM_CXDRAG across and SM_CYDRAG down), and a release
    // before that cancels it. A control that holds the left button down
    // hears it released first.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // This control's drag runs (until its OnEndDrag has been told).
    bool Dragging() const;
    // Ends this control's drag: dropped where the pointer is, or cancelled.
    void EndDrag(bool Drop);
    // A drag was dropped on the control (OnDragDrop).
    virtual void DragDrop(TObject *Source, int X, int Y);
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // -- painting
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    // -- mouse and keyboard behaviour
    virtual void Click();
    // Tells the control its value changed (CM_CHANGED, LParam the control).
    void Changed();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    // Where the control's popup menu shows up for WM_CONTEXTMENU.
    virtual void DoContextPopup(TPoint MousePos, bool &Handled);

    void Loaded() override;
    void ReadState(TReader *Reader) override;
    // Streaming: a control is read inside its parent.
    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override;
    void SetParentComponent(TComponent *Value) override;

    // The control's part in the hint machinery: the hint shown for it.
    virtual String GetHint() const { return hint_; }
    // True when hints are on for this control (its own ShowHint or, with
    // ParentShowHint, its parent's).
    bool EffectiveShowHint() const;

    // -- events
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;

    // -- message handlers (one per message number; overriders call the base)
    virtual void WMLButtonDown(TMessage &Message);
    virtual void WMLButtonUp(TMessage &Message);
    virtual void WMLButtonDblClk(TMessage &Message);
    virtual void WMRButtonDown(TMessage &Message);
    virtual void WMRButtonUp(TMessage &Message);
    virtual void WMMButtonDown(TMessage &Message);
    virtual void WMMButtonUp(TMessage &Message);
    virtual void WMMouseMove(TMessage &Message);
    virtual void WMCancelMode(TMessage &Message);
    virtual void WMContextMenu(TMessage &Message);
    virtual void CMEnabledChanged(TMessage &Message);
    virtual void CMVisibleChanged(TMessage &Message);
    virtual void CMFontChanged(TMessage &Message);
    virtual void CMColorChanged(TMessage &Message);
    virtual void CMParentFontChanged(TMessage &Message);
    virtual void CMParentColorChanged(TMessage &Message);
    virtual void CMParentShowHintChanged(TMessage &Message);
    virtual void CMBiDiModeChanged(TMessage &Message);
    virtual void CMParentBiDiModeChanged(TMessage &Message);
    virtual void CMTextChanged(TMessage &Message);
    virtual void CMMouseEnter(TMessage &Message);
    virtual void CMMouseLeave(TMessage &Message);
    virtual void CMHitTest(TMessage &Message);
    virtual void CMHintShow(TMessage &Message);
    virtual void CMMouseWheel(TMessage &Message);
    // Tells the focused control of each form up the chain that Sender takes
    // the mouse (CM_CANCELMODE), so drop-downs and the like close.
    void SendCancelMode(TControl *Sender);
    // OnMouseWheel; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    TMouseWheelEvent OnMouseWheel;

protected:
    // -- the drag's calls on the control dragged and the control asked
    friend class TDragObject;
    friend class TDragControlObject;
    friend class TDragOperation;
    // OnStartDrag.
    virtual void DoStartDrag(TDragObject *&DragObject);
    // Whether the control takes what is dragged over it: Accept comes in
    // False; a control with an OnDragOver asks it, with Accept set True.
    virtual void DragOver(TObject *Source, int X, int Y, TDragState State, bool &Accept);
    // OnEndDrag.
    virtual void DoEndDrag(TObject *Target, int X, int Y);
    // The control's drag ended without a drop (cancelled, refused, or never
    // moved far enough); told before OnEndDrag.
    virtual void DragCanceled() {}
    // The drag of a left press with DragMode dmAutomatic.
    void BeginAutoDrag();

    void Notification(TComponent *AComponent, TOperation Operation) override;
    // The link a new binding uses (a control that shows more of an action,
    // a check box's checked state, returns its own kind of link).
    virtual std::unique_ptr<TControlActionLink> CreateActionLink();
    virtual void FontChanged(TObject *Sender);
    virtual void ConstraintsChanged(TObject *Sender);
    virtual void DoConstrainedResize(int &NewWidth, int &NewHeight);
    // Lets CanResize refuse and the constraints clamp a new size before it is applied.
    void ApproveSize(int &AWidth, int &AHeight);
    // Anchor bookkeeping: the distances kept to the parent's sides.
    void UpdateAnchorRules();
    void RequestAlign();
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    virtual void VisibleChanging() {}
    virtual void SetTextBuf(const String &Value);

    friend class TWinControl;
    friend class TApplication;
    friend class TCustomForm;
    friend class TControlAccess;

    TControlStyle controlStyle_;
    TControlState controlState_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    String text_; // the caption of a windowless control
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    bool parentFont_ = true;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;

private:
    void MouseDownMessage(TMouseButton Button, TMessage &Message, bool Double);
    void MouseUpMessage(TMouseButton Button, TMessage &Message);
    void DoActionChange(TObject *Sender);
    // Takes every hook off the control and tells each: the control is being
    // destroyed, and no hook may see its half-destroyed parts.
    void DetachHooks();

    friend class TControlHook;
    struct THookChainDeleter {
        void operator()(THookChain *Chain) const;
    };
    // The hooks on the control's messages (made when the first one comes).
    std::unique_ptr<THookChain, THookChainDeleter> hooks_;
    TWinControl *parent_ = nullptr;
    TAlign align_ = alNone;
    TAnchors anchors_ = {akLeft, akTop};
    // The bounds the anchors work from, and the parent's client size then.
    TRect anchorRules_;
    TSize originalParentSize_;
    bool anchorRulesValid_ = false;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TSizeConstraints> constraints_;
    bool autoSize_ = false;
    bool fontFromParent_ = false;
    String hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu *popupMenu_ = nullptr;
    TCursor cursor_ = crDefault;
    int helpContext_ = 0;
    bool mouseInControl_ = false;
    std::unique_ptr<TControlActionLink> actionLink_;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
    TCursor dragCursor_ = crDrag;
};

// ---- The link of a control to its action -----------------------------------------------------

// Brings each new caption, enabled state, hint, visibility, help context and
// OnExecute of an action to the control bound to it while the control still
// shows the action's old value (a "linked" property).
class TControlActionLink : public TActionLink {
public:
    DECLARE_CLASSNAME(TControlActionLink)
    explicit TControlActionLink(TControl *AClient) : TActionLink(AClient), client_(AClient) {}
    TControl *Client() const { return client_; }

    bool IsCaptionLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHelpContextLinked() const override;
    bool IsHintLinked() const override;
    bool IsVisibleLinked() const override;
    bool IsOnExecuteLinked() const override;
    void SetCaption(const String &Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHint(const String &Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent &Value) override;

protected:
    TControl *client_;
};

// ---- What a drag carries ------------------------------------------------------------------

// What is being dragged, and where the drag stands. The controls asked see
// it as their Source (a control's own drag shows them the control). One
// drag runs at a time.
class TDragObject : public TObject {
public:
    DECLARE_CLASSNAME(TDragObject)
    // The pointer's last screen position.
    TPoint DragPos() const { return dragPos_; }
    // The control under the pointer, asked whether it takes the drag;
    // nullptr over no control of the program.
    TControl *DragTarget() const { return dragTarget_; }
    // DragPos in the target's client coordinates.
    TPoint DragTargetPos() const { return dragTargetPos_; }
    // The drag ended by a release of the button (not by Escape or a lost
    // capture).
    bool Dropped() const { return dropped_; }
    // The drag is ending: the target is being told.
    bool Cancelling() const { return cancelling_; }
    // The cursor where the target accepts (Accepted) or refuses the drag:
    // crDrag and crNoDrop.
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // The drag ended: Target took the drop at X, Y (its client coordinates)
    // when Accepted, else it is nullptr (and X, Y are 0). A target that its
    // drop handler freed is nullptr here, the drop still Accepted.
    virtual void Finished(TObject *Target, int X, int Y, bool Accepted);
    // What the targets see as the drag's source (the object itself).
    virtual TObject *Source() { return this; }

private:
    friend class TDragOperation;
    TPoint dragPos_;
    TControl *dragTarget_ = nullptr;
    TPoint dragTargetPos_;
    bool dropped_ = false;
    bool cancelling_ = false;
};

// The drag of a control: the targets see the control, the pointer shows its
// DragCursor where a target accepts, and at the end the control hears
// DragCanceled (no drop) and OnEndDrag.
class TDragControlObject : public TDragObject {
public:
    DECLARE_CLASSNAME(TDragControlObject)
    explicit TDragControlObject(TControl *AControl) : control_(AControl) {}
    TControl *Control() const { return control_; }
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    void Finished(TObject *Target, int X, int Y, bool Accepted) override;
    TObject *Source() override { return control_; }

private:
    TControl *control_;
};

// Ends the drag that runs, if any, without a drop.
void CancelDrag();
// For a control that begins its drag from its own press handling (a list
// box selects the item pressed first): a left press or double click of a
// Control with DragMode dmAutomatic, neither designed nor dragged, goes
// straight to its message handlers with the left button held (to a
// windowless child under the pointer instead, when there is one), not to
// the framework's drag at once. True when the message was taken so.
bool DispatchDragPress(TWinControl *Control, TMessage &Message);
// Hands a key message to the running drag: Escape cancels it (true: the
// drag took the key); Ctrl shows the target again. The application hands it
// every key message first.
bool IsDragKeyMsg(const MSG &Msg);

// ---- TWinControl -------------------------------------------------------------------------

// The component as a windowed control, nullptr for any other component (and
// for nullptr), without the cost of a dynamic_cast.
inline TWinControl *WinControlOf(TComponent *Component)
{
    TControl *c = Component ? Component->AsControl() : nullptr;
    return c ? c->AsWinControl() : nullptr;
}

class TWinControl : public TControl {
public:
    DECLARE_CLASSNAME(TWinControl)
    explicit TWinControl(TComponent *AOwner);
    ~TWinControl() override;

    TWinControl *AsWinControl() override { return this; }
    const TWinControl *AsWinControl() const override { return this; }

    // -- the window
    // The window, created (with its parents') on first use.
    HWND Handle();
    // The window if it exists, without creating it.
    HWND WindowHandle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    // A window to be the parent when the control has no parent control.
    HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(HWND Value);
    virtual void CreateParams(TCreateParams &Params);
    // Makes the class of Params a superclass of the system class ClassName.
    void CreateSubClass(TCreateParams &Params, const char *ClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams &Params);
    virtual void CreateHandle();
    virtual void DestroyHandle();
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // Destroys the window and creates it again (styles changed).
    void RecreateWnd();
    // The native window procedure of the class (what the framework does not
    // handle goes there).
    virtual void DefWndProc(TMessage &Message);
    void DefaultHandler(TMessage &Message) override;
    void WndProc(TMessage &Message) override;
    void Dispatch(TMessage &Message) override;
    // The entry from the window procedure: the hooks and WindowProc,
    // exceptions handed to the application.
    LRESULT MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam);

    // -- children
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl *Controls(int Index) const;
    void InsertControl(TControl *AControl);
    void RemoveControl(TControl *AControl);
    bool ContainsControl(TControl *Control) const;
    TControl *ControlAtPos(const TPoint &Pos, bool AllowDisabled, bool AllowWinControls = false);
    TControl *FindChildControl(const String &ControlName) const;
    // Sends the message to every child (stops at the first that answers).
    void Broadcast(TMessage &Message);
    // Performs the message on every child.
    void NotifyControls(UINT Msg);
    void SetChildOrder(TComponent *Child, int Order);
    void GetTabOrderList(std::vector<TWinControl *> &List);

    // -- layout
    virtual void AlignControls(TControl *AControl, TRect &Rect);
    virtual void AdjustClientRect(TRect &Rect);
    void Realign();
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    bool AlignDisabled() const { return alignLevel_ > 0; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    void ScrollBy(int DeltaX, int DeltaY);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value);

    // -- focus and keyboard
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    virtual bool CanFocus();
    virtual bool Focused();
    virtual void SetFocus();
    void SelectFirst();
    void SelectNext(TWinControl *CurControl, bool GoForward, bool CheckTabStop);
    TWinControl *FindNextControl(TWinControl *CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    virtual void KeyDown(Word &Key, TShiftState Shift);
    virtual void KeyUp(Word &Key, TShiftState Shift);
    virtual void KeyPress(char &Key);
    bool DoKeyDown(TMessage &Message);
    bool DoKeyUp(TMessage &Message);
    bool DoKeyPress(TMessage &Message);
    // With KeyPreview on, the parent form sees a key message before the control.
    bool KeyPreviewedByForm(bool (TWinControl::*Handler)(TMessage &), TMessage &Message);
    bool DoKeyEvent(TMessage &Message, bool (TWinControl::*Handler)(TMessage &),
                    void (TWinControl::*Event)(Word &, TShiftState));
    virtual void DoEnter();
    virtual void DoExit();
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    // ParentCtl3D: the control takes its parent's Ctl3D (and keeps taking
    // it); setting Ctl3D turns it off. A change is announced with
    // CM_CTL3DCHANGED and passed on to the windowed children that follow
    // the control (CM_PARENTCTL3DCHANGED); a control whose border is drawn
    // in 3-D makes its window again.
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool Value);
    // -- the input method (Controls_Ime.cpp)
    // What the input method does while the control has the focus; set up
    // when the control (or its child window) takes the focus (SetIme), put
    // back when it leaves (ResetIme). imDontCare leaves it alone.
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode Value);
    // The input method to switch to while the control has the focus, by
    // its description; empty keeps the one in use.
    const String &ImeName() const { return imeName_; }
    void SetImeName(const String &Value);
    // The input method of the focused window (the control's, or a child
    // window of it) as ImeMode and ImeName say: the one named switched to;
    // disabled (the window loses its input context), closed, opened, or
    // opened in a conversion mode.
    void SetIme();
    // Undoes what SetIme changed: the input context given back, the input
    // method used before switched to again.
    void ResetIme();
    // A bevel drawn in the non-client area around the control (BevelKind
    // other than bkNone), on the sides in BevelEdges.
    TBevelKind BevelKind() const { return bevelKind_; }
    void SetBevelKind(TBevelKind Value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    TBevelEdges BevelEdges() const { return bevelEdges_; }
    void SetBevelEdges(TBevelEdges Value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    // Paints through an off-screen bitmap of the client area (PaintHandler).
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool Value) { doubleBuffered_ = Value; }
    TBrush *Brush() { return brush_.get(); }

    // -- painting
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    // Paints the control and its windowed children into DC with the control's
    // top-left corner at (X, Y), the children as the screen stacks them
    // (WindowedChildrenBottomFirst). A control that prints itself whole
    // (frame included) says so by its own PaintTo.
    virtual void PaintTo(HDC DC, int X, int Y);
    // The visible windowed children in the order the screen stacks them, the
    // lowest first, so that each painted in turn covers those below it: by
    // their windows' places among the sibling windows (the first child
    // window the top one); children without a window first, in child order.
    std::vector<TWinControl *> WindowedChildrenBottomFirst() const;
    // Paints the windowless children (from First on, all when nullptr).
    void PaintControls(HDC DC, TControl *First);
    virtual void PaintWindow(HDC DC);
    // Paints the control (its background from the parent when it shows the
    // parent's background, PaintWindow, the windowless children) into the DC
    // in WParam, or into the window between BeginPaint and EndPaint when
    // WParam is 0: with DoubleBuffered through a bitmap of the client area,
    // so the screen never shows a half-painted control.
    void PaintHandler(TMessage &Message);
    // csParentBackground is set, visual styles are on and there is a parent.
    bool ShowsParentBackground() const;
    // Paints what the parent shows under the control (its background and its
    // own painting, without the control) into DC at the control's place.
    void PaintParentBackground(HDC DC);
    void SetZOrder(bool TopMost) override;
    bool Showing() const override { return showing_; }
    void SetParent(TWinControl *AParent) override;
    void Loaded() override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // -- message handlers
    virtual void WMPaint(TMessage &Message);
    virtual void WMEraseBkgnd(TMessage &Message);
    virtual void WMPrintClient(TMessage &Message);
    virtual void WMWindowPosChanged(TMessage &Message);
    virtual void WMSize(TMessage &Message);
    virtual void WMSetFocus(TMessage &Message);
    virtual void WMKillFocus(TMessage &Message);
    // Hands a notification a child window sent its parent back to that child as
    // the matching CN_ message; false when the child is not ours (or is this).
    bool ReflectToChild(TWinControl *Child, UINT Code, TMessage &Message);
    virtual void WMCommand(TMessage &Message);
    virtual void WMNotify(TMessage &Message);
    virtual void WMDrawItem(TMessage &Message);
    virtual void WMMeasureItem(TMessage &Message);
    virtual void WMDeleteItem(TMessage &Message);
    virtual void WMCompareItem(TMessage &Message);
    virtual void WMCtlColor(TMessage &Message);
    virtual void WMScroll(TMessage &Message);
    virtual void WMKeyDown(TMessage &Message);
    virtual void WMKeyUp(TMessage &Message);
    virtual void WMChar(TMessage &Message);
    virtual void WMSysKeyDown(TMessage &Message);
    virtual void WMSetCursor(TMessage &Message);
    virtual void WMMouseLeave(TMessage &Message);
    virtual void WMMouseWheel(TMessage &Message);
    virtual void WMNCDestroy(TMessage &Message);
    virtual void WMNCCalcSize(TMessage &Message);
    virtual void WMNCPaint(TMessage &Message);
    virtual void WMSetText(TMessage &Message);
    virtual void CNKeyDown(TMessage &Message);
    virtual void CNKeyUp(TMessage &Message);
    virtual void CNChar(TMessage &Message);
    virtual void CNSysKeyDown(TMessage &Message);
    virtual void CNSysChar(TMessage &Message);
    virtual void CNCtlColor(TMessage &Message);
    virtual void CMDialogKey(TMessage &Message);
    virtual void CMDialogChar(TMessage &Message);
    virtual void CMFocusChanged(TMessage &Message);
    virtual void CMShowingChanged(TMessage &Message);
    virtual void CMEnter(TMessage &Message);
    virtual void CMExit(TMessage &Message);
    virtual void CMRecreateWnd(TMessage &Message);
    virtual void CMInvalidate(TMessage &Message);
    virtual void CMControlListChange(TMessage &Message);
    virtual void CMCancelMode(TMessage &Message);
    void CMEnabledChanged(TMessage &Message) override;
    void CMVisibleChanged(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;
    void CMColorChanged(TMessage &Message) override;
    // Tells the children that follow the control (CM_PARENTCTL3DCHANGED).
    virtual void CMCtl3DChanged(TMessage &Message);
    // WParam 0: the parent's Ctl3D, else LParam; only while ParentCtl3D.
    virtual void CMParentCtl3DChanged(TMessage &Message);
    // The window's reading order and scroll-bar side follow the mode, and
    // so do the children that take their parent's.
    void CMBiDiModeChanged(TMessage &Message) override;

protected:
    // Updates Showing (and the window's visibility) after a change of Visible
    // or of the parent's showing state.
    void UpdateShowing();
    // Whether the control should be showing now (visible, loaded, and its
    // parent showing).
    virtual bool ShouldShow() const;
    void UpdateControlState();
    // Reads the window's position and size back into Left, Top, Width, Height.
    void UpdateBounds();
    virtual void DoAlign(TRect &Rect);
    void AlignAnchored(TControl *Control);
    bool IsControlMouseMsg(TMessage &Message);
    void TrackMouse(TControl *Target);
    bool HasGraphicChildren() const;
    // PaintHandler without a DC given, for DoubleBuffered: the client area is
    // erased and painted into a bitmap that is then copied to the window.
    void PaintBuffered(TMessage &Message);
    // The height handed to the window for a control height (a combo box adds
    // its drop-down list).
    virtual int NativeHeight(int AHeight) const { return AHeight; }
    // Moves and sizes the window (SWP_ Flags added), handing it NativeHeight.
    void SetNativeBounds(int ALeft, int ATop, int AWidth, int AHeight, UINT Flags);
    // The extended window styles of the control's right-to-left mode
    // (WS_EX_RTLREADING, WS_EX_LEFTSCROLLBAR).
    DWORD BiDiExStyle() const;
    // The native procedure of the class (DefWindowProcA for own classes).
    WNDPROC defWndProc_ = nullptr;
    bool nativeClass_ = false;

    friend class TControl;
    friend class TCustomForm;
    friend class TApplication;
    friend LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class TControlAccess;
    void AttachHandle(HWND Wnd);
    void DetachHandle();
    // MainWndProc's work on a message record (the window's subclass entry
    // calls it too).
    void HandleWindowMessage(TMessage &Message);
    // A window whose class procedure is not the framework's (made by an
    // override of CreateWindowHandle) is subclassed through this entry.
    TWindowSubclass subclass_;

    HWND handle_ = nullptr;
    bool showing_ = false;
    unsigned sentFontSerial_ = 0; // the font's HandleSerial when last given to the window

private:
    std::vector<TControl *> controls_;   // all children, in z-order (bottom first)
    std::vector<TWinControl *> tabList_; // windowed children in tab order
    HWND parentWindow_ = nullptr;
    int alignLevel_ = 0;
    bool alignPending_ = false;
    bool tabStop_ = false;
    int borderWidth_ = 0;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    TImeMode imeMode_ = imDontCare;
    String imeName_;
    // What SetIme changed, for ResetIme: the window whose input context it
    // took away and that context; the keyboard layout it switched from.
    HWND imeDisabledWnd_ = nullptr;
    void *imeSavedContext_ = nullptr;
    HKL imeSavedLayout_ = nullptr;
    bool doubleBuffered_ = false;
    TBevelKind bevelKind_ = bkNone;
    TBevelCut bevelInner_ = bvRaised;
    TBevelCut bevelOuter_ = bvLowered;
    TBevelEdges bevelEdges_ = {beLeft, beTop, beRight, beBottom};
    int bevelWidth_ = 1;
    std::unique_ptr<TBrush> brush_;
    String savedText_;
    int childId_ = 0;
    // The tab order a form resource asked for (applied once all siblings exist).
    int tabOrderRequest_ = -1;
};

// ---- TGraphicControl and TCustomControl ---------------------------------------------------

// A canvas over a control's client area: the paint DC while the control paints,
// otherwise a DC fetched on demand with GetDC (and released with FreeHandle).
class TControlCanvas : public TCanvas {
public:
    DECLARE_CLASSNAME(TControlCanvas)
    ~TControlCanvas() override;
    TControl *Control() const { return control_; }
    void SetControl(TControl *Value);
    void FreeHandle() override;
    void UpdateTextFlags() {}

protected:
    void CreateHandle() override;

private:
    TControl *control_ = nullptr;
    HDC ownDC_ = nullptr;
    HWND ownWnd_ = nullptr;
};

// A windowless control: its parent paints it (WM_PAINT performed with the DC
// in WParam, the origin moved to the control's corner).
class TGraphicControl : public TControl {
public:
    DECLARE_CLASSNAME(TGraphicControl)
    explicit TGraphicControl(TComponent *AOwner);
    ~TGraphicControl() override;
    TCanvas *Canvas() const { return canvas_.get(); }
    virtual void Paint() {}
    void Dispatch(TMessage &Message) override;
    virtual void WMPaint(TMessage &Message);

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control of its own class that paints itself on its Canvas.
class TCustomControl : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomControl)
    explicit TCustomControl(TComponent *AOwner);
    ~TCustomControl() override;
    TCanvas *Canvas() const { return canvas_.get(); }
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// ---- Reaching a control's protected parts -------------------------------------------------

// The one way for a layer above the framework (the skin that paints and wraps
// controls it did not make) to reach the protected members of TControl and
// TWinControl it needs, without deriving from every control class it meets.
// Each member forwards to the control's own; add one here when such a layer
// needs another, rather than making the member public. A derived class cannot
// open protected members of other objects in C++, so this class is a friend
// of both instead.
class TControlAccess {
public:
    TControlAccess() = delete;

    // -- TControl
    // Asks the parent to lay its children out again (alignment, anchors).
    static void RequestAlign(TControl *Control) { Control->RequestAlign(); }
    // Invalidates a windowless control's area on its parent.
    static void InvalidateControl(TControl *Control, bool IsVisible, bool IsOpaque)
    {
        Control->InvalidateControl(IsVisible, IsOpaque);
    }
    // Records the control's distances to its parent's sides afresh.
    static void UpdateAnchorRules(TControl *Control) { Control->UpdateAnchorRules(); }

    // -- TWinControl
    // Reads the window's position and size back into the control.
    static void UpdateBounds(TWinControl *Control) { Control->UpdateBounds(); }
    // Brings the window's visibility in line with the control's.
    static void UpdateShowing(TWinControl *Control) { Control->UpdateShowing(); }
    // Hands a mouse message over a windowless child to that child; true when
    // one took it.
    static bool IsControlMouseMsg(TWinControl *Control, TMessage &Message)
    {
        return Control->IsControlMouseMsg(Message);
    }
    static bool HasGraphicChildren(const TWinControl *Control) { return Control->HasGraphicChildren(); }
    // The procedure of the system class the control's window is made of
    // (DefWindowProcA for a class of the framework's own).
    static WNDPROC NativeWndProc(const TWinControl *Control)
    {
        return Control->defWndProc_ ? Control->defWndProc_ : DefWindowProcA;
    }
};

// True when the system draws controls with visual styles. A control with
// csParentBackground then shows its parent's background behind its own
// painting instead of filling it with its colour.
bool ThemesEnabled();

// ---- Drawing holds -------------------------------------------------------------------------------

// A window's drawing held (WM_SETREDRAW off) while it changes, so that no step
// of the change shows. Every hold of the framework and of the layers above
// goes through these, counted per window: the first hold switches the
// window's drawing off, the last one to end switches it on again, and a hold
// ending inside another one leaves the window held. A window that is not
// drawing when its first hold comes (hidden, or held by the system or a
// program without these) is left as it is, and is not switched on when the
// holds end (as far as the window shows it: one that keeps its drawing
// state to itself, a list view, cannot be asked). UI thread only.
//
// One hold more on Wnd (nothing for no window).
void HoldDrawing(HWND Wnd);
// One hold fewer on Wnd. When it was the last, drawing comes back on (where
// the holds switched it off), and a window one of whose holds was abandoned
// (Abandoned: what was done under it was cut short) is marked whole for a
// repaint: its frame, its face and every window in it. True when it was told
// to draw again. Nothing for a window that no hold holds.
bool EndDrawingHold(HWND Wnd, bool Abandoned = false);
// Whether Wnd is held by these holds now.
bool DrawingHeld(HWND Wnd);
// The windows of this thread are shown as they stand before a box is put
// over them (the application's error box): every window held now draws
// again (its holds end early: their ends leave it drawing), and every
// window of the thread paints what it has to paint, held ones whole.
void DrawHeldWindows();

// ---- The mouse ----------------------------------------------------------------------------------

class TMouse {
public:
    // The pointer's screen position.
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint &Value);
    // The window holding the mouse capture.
    HWND Capture() const { return GetCapture(); }
    bool MousePresent() const { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }
    int WheelScrollLines() const;
    // How a left press of a control with DragMode dmAutomatic drags it: at
    // once (true), or once the pointer has moved DragThreshold pixels (-1:
    // the system's drag distance).
    bool DragImmediate() const { return dragImmediate_; }
    void SetDragImmediate(bool Value) { dragImmediate_ = Value; }
    int DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(int Value) { dragThreshold_ = Value; }

private:
    bool dragImmediate_ = true;
    int dragThreshold_ = -1;
};
extern TMouse *Mouse;

// ---- The keyboard focus ----------------------------------------------------------------------

// The window with the keyboard focus (the calling thread's). Asked of the
// window system each time -- a round trip to its server on some systems --
// unless a TFocusSnapshot of this thread holds the answer.
HWND FocusedWindow();

// For its life, FocusedWindow answers what the window system answered when
// the snapshot was made: a pass that paints many controls at once, where the
// focus does not move, asks once instead of once for every control.
class TFocusSnapshot {
public:
    TFocusSnapshot();
    ~TFocusSnapshot();
    TFocusSnapshot(const TFocusSnapshot &) = delete;
    TFocusSnapshot &operator=(const TFocusSnapshot &) = delete;

private:
    HWND focus_;
    const TFocusSnapshot *outer_;
    friend HWND FocusedWindow();
};

// ---- Finding controls -----------------------------------------------------------------------

// The framework control that owns a window (nullptr for a foreign window).
TWinControl *FindControl(HWND Handle);
// The top-level form of a control (or nullptr).
TCustomForm *GetParentForm(TControl *Control);
// The control under a screen position (windowed or windowless): the
// program's window there, and its windowless child under the point.
TControl *FindDragTarget(const TPoint &Pos, bool AllowDisabled);
// The control that has captured the mouse (windowless ones included).
TControl *GetCaptureControl();
void SetCaptureControl(TControl *Control);
// True when the native window class list offers visual styles.
bool NewStyleControls();
