#include "Controls.h"
#include "FormReader.h"
#include <algorithm>
#include <exception>
#include <commctrl.h>
#include <uxtheme.h>
#include "Controls_WindowTable.h"
#include "Forms.h"
#include "Menus.h"
#include "TypInfo.h"

// ---- Window bookkeeping ------------------------------------------------------------

namespace {

// The property that ties a window to its control, for FindControl on a window
// of another thread; the window procedure finds its control in the thread's
// table of controls.
const char *const kControlProp = "LumetraControl";
using TControlTable = TWindowTable<TWinControl>;
// The procedure of the system class a framework window is made of, kept on
// the window: once its control is gone (destroyed before the window) the
// window's messages go straight there.
const char *const kNativeProcProp = "LumetraNativeProc";

// The control whose window CreateWindowExA is making on this thread: the
// window procedure attaches the new window to it on its first message.
thread_local TWinControl *creatingControl = nullptr;

// The control under the mouse (for CM_MOUSEENTER/CM_MOUSELEAVE) and the
// control holding the mouse capture (windowless ones through their parent).
TControl *mouseControl = nullptr;
TControl *captureControl = nullptr;

// Child window identifiers, so WM_MEASUREITEM (which names only the
// identifier) finds its control through GetDlgItem.
int nextChildId = 0x100;

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

// Moves the DC's origin so that logical (0, 0) lands on (DX, DY) of the old space.
void MoveWindowOrg(HDC DC, int DX, int DY)
{
    POINT p;
    GetWindowOrgEx(DC, &p);
    SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

bool IsWindowed(const TControl *c) { return dynamic_cast<const TWinControl *>(c) != nullptr; }

} // namespace

LRESULT CALLBACK StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    LRESULT result = 0;
    if (TWinControl *control = TControlTable::Find(Wnd)) {
        result = control->MainWndProc(Msg, WParam, LParam);
    } else if (auto native = reinterpret_cast<WNDPROC>(GetPropA(Wnd, kNativeProcProp))) {
        // The control went first; the window finishes on its own.
        result = CallWindowProcA(native, Wnd, Msg, WParam, LParam);
    } else if (TWinControl *creating = creatingControl) {
        creatingControl = nullptr;
        creating->AttachHandle(Wnd);
        result = creating->MainWndProc(Msg, WParam, LParam);
    } else {
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    }
    if (Msg == WM_NCDESTROY)
        RemovePropA(Wnd, kNativeProcProp);
    return result;
}

TWinControl *FindControl(HWND Handle)
{
    if (!Handle)
        return nullptr;
    if (TWinControl *control = TControlTable::Find(Handle))
        return control;
    if (GetWindowThreadProcessId(Handle, nullptr) == GetCurrentThreadId())
        return nullptr;
    return static_cast<TWinControl *>(GetPropA(Handle, kControlProp));
}

TCustomForm *GetParentForm(TControl *Control)
{
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TCustomForm *>(Control);
}

TControl *GetCaptureControl()
{
    HWND capture = GetCapture();
    if (!capture) {
        captureControl = nullptr;
        return nullptr;
    }
    if (captureControl) {
        TWinControl *holder = IsWindowed(captureControl) ? static_cast<TWinControl *>(captureControl)
                                                          : captureControl->Parent();
        if (holder && holder->WindowHandle() == capture)
            return captureControl;
    }
    return FindControl(capture);
}

void SetCaptureControl(TControl *Control)
{
    ReleaseCapture();
    captureControl = nullptr;
    if (!Control)
        return;
    if (auto *w = dynamic_cast<TWinControl *>(Control)) {
        SetCapture(w->Handle());
    } else if (Control->Parent()) {
        SetCapture(Control->Parent()->Handle());
    } else {
        return;
    }
    captureControl = Control;
}

TControl *FindDragTarget(const TPoint &Pos, bool AllowDisabled)
{
    HWND wnd = WindowFromPoint(POINT(Pos));
    while (wnd && !FindControl(wnd))
        wnd = GetParent(wnd);
    TWinControl *control = FindControl(wnd);
    if (!control)
        return nullptr;
    TControl *child = control->ControlAtPos(control->ScreenToClient(Pos), AllowDisabled);
    return child ? child : control;
}

bool NewStyleControls() { return true; }

// ---- TMouse -------------------------------------------------------------------------------------

TPoint TMouse::CursorPos() const
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

void TMouse::SetCursorPos(const TPoint &Value) { ::SetCursorPos(Value.X, Value.Y); }

int TMouse::WheelScrollLines() const
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(lines);
}

namespace {
TMouse theMouse;
}
TMouse *Mouse = &theMouse;

// ---- Shift states ----------------------------------------------------------------

TShiftState KeysToShiftState(WORD Keys)
{
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (KeyData & 0x20000000) s.Include(ssAlt);
    return s;
}

TShiftState GetShiftState()
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
    return s;
}

// ---- TSizeConstraints -----------------------------------------------------------------

void TSizeConstraints::SetLimit(int &Limit, int Value, int &Min, int &Max)
{
    if (Value == Limit) return;
    Limit = std::max(Value, 0);
    // When the pair crosses, the other limit follows the one just set.
    if (Max > 0 && Min > Max) (&Limit == &Min ? Max : Min) = Limit;
    Change();
}

void TSizeConstraints::SetMinWidth(int Value) { SetLimit(minWidth_, Value, minWidth_, maxWidth_); }
void TSizeConstraints::SetMinHeight(int Value) { SetLimit(minHeight_, Value, minHeight_, maxHeight_); }
void TSizeConstraints::SetMaxWidth(int Value) { SetLimit(maxWidth_, Value, minWidth_, maxWidth_); }
void TSizeConstraints::SetMaxHeight(int Value) { SetLimit(maxHeight_, Value, minHeight_, maxHeight_); }

void TSizeConstraints::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TSizeConstraints *>(Source)) {
        minWidth_ = s->minWidth_;
        minHeight_ = s->minHeight_;
        maxWidth_ = s->maxWidth_;
        maxHeight_ = s->maxHeight_;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent *TSizeConstraints::GetOwner() { return control_; }

void TSizeConstraints::Change() { OnChange(this); }

// ---- TControl -----------------------------------------------------------------------------

TControl::TControl(TComponent *AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()),
      constraints_(std::make_unique<TSizeConstraints>(this))
{
    WindowProc = TWndMethod(this, &TControl::WndProc);
    controlStyle_ = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    font_->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    constraints_->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

TControl::~TControl()
{
    SetComponentStateItem(csDestroying, true);
    DetachHooks();
    WindowProc = TWndMethod(this, &TControl::WndProc);
    if (Application)
        Application->ControlDestroyed(this);
    if (mouseControl == this)
        mouseControl = nullptr;
    if (captureControl == this) {
        captureControl = nullptr;
        ReleaseCapture();
    }
    if (parent_)
        parent_->RemoveControl(this);
    font_->OnChange = TNotifyEvent();
}

void TControl::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    PerformMessage(m);
    return m.Result;
}

void TControl::WndProc(TMessage &Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage &Message)
{
    // A windowless control keeps its text itself.
    switch (Message.Msg) {
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<char *>(Message.LParam);
        const size_t capacity = Message.WParam;
        if (!buffer || capacity == 0) {
            Message.Result = 0;
            break;
        }
        const size_t n = std::min(text_.size(), capacity - 1);
        std::memcpy(buffer, text_.data(), n);
        buffer[n] = '\0';
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(text_.size());
        break;
    case WM_SETTEXT: {
        const char *text = reinterpret_cast<const char *>(Message.LParam);
        text_ = text ? text : "";
        Message.Result = TRUE;
        break;
    }
    default:
        break;
    }
}

// -- parent and geometry

void TControl::SetParent(TWinControl *AParent)
{
    if (parent_ == AParent)
        return;
    for (TWinControl *p = AParent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation("A control cannot have itself or a child as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

bool TControl::CanResize(int &NewWidth, int &NewHeight)
{
    bool resize = true;
    OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::DoConstrainedResize(int &NewWidth, int &NewHeight)
{
    int minW = constraints_->MinWidth(), minH = constraints_->MinHeight();
    int maxW = constraints_->MaxWidth(), maxH = constraints_->MaxHeight();
    OnConstrainedResize(this, minW, minH, maxW, maxH);
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

void TControl::ApproveSize(int &AWidth, int &AHeight)
{
    if (AWidth == width_ && AHeight == height_)
        return;
    if (!CanResize(AWidth, AHeight)) {
        AWidth = width_;
        AHeight = height_;
    }
    DoConstrainedResize(AWidth, AHeight);
}

int CheckControlExtent(std::int64_t Value, const char *Property)
{
    if (Value < -MaxControlExtent || Value > MaxControlExtent)
        throw EInvalidOperation(String(Property) + " " + std::to_string(Value) + " is out of the range " +
                                std::to_string(-MaxControlExtent) + ".." + std::to_string(MaxControlExtent));
    return static_cast<int>(Value);
}

int ClampControlExtent(std::int64_t Value)
{
    return static_cast<int>(std::clamp<std::int64_t>(Value, -MaxControlExtent, MaxControlExtent));
}

namespace {
void ClampBounds(int &ALeft, int &ATop, int &AWidth, int &AHeight)
{
    ALeft = ClampControlExtent(ALeft);
    ATop = ClampControlExtent(ATop);
    AWidth = ClampControlExtent(AWidth);
    AHeight = ClampControlExtent(AHeight);
}
} // namespace

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ClampBounds(ALeft, ATop, AWidth, AHeight);
    ApproveSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    const bool sized = AWidth != width_ || AHeight != height_;
    InvalidateControl(visible_, false);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    Invalidate();
    // No window tells a windowless control that it moved: it hears of its new
    // bounds as a window would (WPARAM and LPARAM 0), so whatever stands on
    // its messages can follow it.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (sized && !ComponentState().Contains(csLoading))
        Resize();
}

TRect TControl::ClientRect() { return TRect(0, 0, width_, height_); }

void TControl::SetClientWidth(int Value)
{
    const std::int64_t frame = static_cast<std::int64_t>(width_) - ClientWidth();
    SetBounds(left_, top_, ClampControlExtent(CheckControlExtent(Value, "ClientWidth") + frame), height_);
}

void TControl::SetClientHeight(int Value)
{
    const std::int64_t frame = static_cast<std::int64_t>(height_) - ClientHeight();
    SetBounds(left_, top_, width_, ClampControlExtent(CheckControlExtent(Value, "ClientHeight") + frame));
}

TPoint TControl::ClientOrigin()
{
    if (!parent_)
        return TPoint(left_, top_);
    TPoint p = parent_->ClientOrigin();
    return TPoint(p.X + left_, p.Y + top_);
}

TPoint TControl::ClientToScreen(const TPoint &Point)
{
    TPoint o = ClientOrigin();
    return TPoint(Point.X + o.X, Point.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint &Point)
{
    TPoint o = ClientOrigin();
    return TPoint(Point.X - o.X, Point.Y - o.Y);
}

TPoint TControl::ClientToParent(const TPoint &Point, TWinControl *AParent)
{
    if (!AParent)
        AParent = parent_;
    if (!AParent)
        throw EInvalidOperation("Control has no parent");
    TPoint s = ClientToScreen(Point);
    return AParent->ScreenToClient(s);
}

TPoint TControl::ParentToClient(const TPoint &Point, TWinControl *AParent)
{
    if (!AParent)
        AParent = parent_;
    if (!AParent)
        throw EInvalidOperation("Control has no parent");
    TPoint s = AParent->ClientToScreen(Point);
    return ScreenToClient(s);
}

void TControl::SetAlign(TAlign Value)
{
    if (align_ == Value)
        return;
    const TAlign old = align_;
    align_ = Value;
    anchors_ = {akLeft, akTop};
    if (old != alNone || Value != alNone)
        RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (anchors_ == Value)
        return;
    anchors_ = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    if (!parent_ || parent_->controlState_.Contains(csAligning))
        return;
    anchorRules_ = BoundsRect();
    const TRect pr = parent_->ClientRect();
    originalParentSize_ = TSize(pr.Width(), pr.Height());
    // A parent without a size yet: the rules are taken when it gets one.
    anchorRulesValid_ = pr.Width() > 0 || pr.Height() > 0;
}

void TControl::RequestAlign()
{
    if (parent_ && !parent_->controlState_.Contains(csAligning))
        parent_->Realign();
}

void TControl::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    if (Value)
        AdjustSize();
}

void TControl::AdjustSize()
{
    int w = width_, h = height_;
    if (CanAutoSize(w, h))
        SetBounds(left_, top_, w, h);
}

void TControl::ConstraintsChanged(TObject *)
{
    int w = width_, h = height_;
    DoConstrainedResize(w, h);
    if (w != width_ || h != height_)
        SetBounds(left_, top_, w, h);
}

void TControl::Resize() { OnResize(this); }

// -- visibility, enabling, text

void TControl::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    VisibleChanging();
    visible_ = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::Show()
{
    if (parent_)
        parent_->Show();
    SetVisible(true);
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED);
}

String TControl::GetText()
{
    const LRESULT len = Perform(WM_GETTEXTLENGTH);
    if (len <= 0)
        return String();
    String buffer(static_cast<size_t>(len) + 1, '\0');
    const LRESULT got = Perform(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, len)));
    return buffer;
}

void TControl::SetText(const String &Value)
{
    if (GetText() != Value)
        SetTextBuf(Value);
}

void TControl::SetTextBuf(const String &Value)
{
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED);
}

// -- colour and font

void TControl::SetColor(TColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    if (parentColor_ == Value)
        return;
    parentColor_ = Value;
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    if (parentFont_ == Value)
        return;
    parentFont_ = Value;
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChanged(TObject *)
{
    if (!fontFromParent_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool Value)
{
    if (showHint_ == Value && !parentShowHint_)
        return;
    showHint_ = Value;
    parentShowHint_ = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    if (parentShowHint_ == Value)
        return;
    parentShowHint_ = Value;
    if (Value && parent_)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

bool TControl::EffectiveShowHint() const
{
    const TControl *c = this;
    while (c->parentShowHint_ && c->parent_)
        c = c->parent_;
    return c->showHint_;
}

void TControl::SetPopupMenu(TPopupMenu *Value)
{
    if (popupMenu_ == Value)
        return;
    if (popupMenu_)
        RemoveFreeNotification(popupMenu_);
    popupMenu_ = Value;
    if (Value)
        FreeNotification(Value);
}

void TControl::SetCursor(TCursor Value)
{
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED);
}

// -- mouse

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value)
{
    if (MouseCapture() == Value)
        return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }

void TControl::MouseDownMessage(TMouseButton Button, TMessage &Message, bool Double)
{
    TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
    if (Double)
        shift.Include(ssDouble);
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseDown(Button, shift, Message.XPos(), Message.YPos());
}

void TControl::MouseUpMessage(TMouseButton Button, TMessage &Message)
{
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseUp(Button, KeysToShiftState(static_cast<WORD>(Message.WParam)), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TMessage &Message)
{
    if (Application)
        Application->CancelHint();
    SendCancelMode(this);
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents))
        controlState_.Include(csClicked);
    controlState_.Include(csLButtonDown);
    MouseDownMessage(mbLeft, Message, false);
}

void TControl::WMLButtonDblClk(TMessage &Message)
{
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // The second press of a double click holds the button down as well.
    controlState_.Include(csLButtonDown);
    if (controlStyle_.Contains(csClickEvents))
        DblClick();
    MouseDownMessage(mbLeft, Message, true);
}

void TControl::WMLButtonUp(TMessage &Message)
{
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(false);
    controlState_.Exclude(csLButtonDown);
    if (controlState_.Contains(csClicked)) {
        controlState_.Exclude(csClicked);
        if (ClientRect().Contains(TPoint(Message.XPos(), Message.YPos())))
            Click();
    }
    MouseUpMessage(mbLeft, Message);
}

void TControl::WMRButtonDown(TMessage &Message)
{
    DefaultHandler(Message);
    MouseDownMessage(mbRight, Message, false);
}

void TControl::WMRButtonUp(TMessage &Message)
{
    DefaultHandler(Message);
    MouseUpMessage(mbRight, Message);
}

void TControl::WMMButtonDown(TMessage &Message)
{
    DefaultHandler(Message);
    MouseDownMessage(mbMiddle, Message, false);
}

void TControl::WMMButtonUp(TMessage &Message)
{
    DefaultHandler(Message);
    MouseUpMessage(mbMiddle, Message);
}

void TControl::WMMouseMove(TMessage &Message)
{
    DefaultHandler(Message);
    if (!controlStyle_.Contains(csNoStdEvents))
        MouseMove(KeysToShiftState(static_cast<WORD>(Message.WParam)), Message.XPos(), Message.YPos());
}

void TControl::WMCancelMode(TMessage &Message)
{
    DefaultHandler(Message);
    if (MouseCapture()) {
        SetMouseCapture(false);
        controlState_.Exclude(csClicked);
        controlState_.Exclude(csLButtonDown);
    }
}

void TControl::DoContextPopup(TPoint MousePos, bool &Handled)
{
    OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage &Message)
{
    if (Message.Result != 0)
        return;
    TPoint pt(Message.XPos(), Message.YPos());
    const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
    bool handled = false;
    DoContextPopup(fromKeyboard ? TPoint(-1, -1) : ScreenToClient(pt), handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    if (popupMenu_ && popupMenu_->AutoPopup()) {
        if (fromKeyboard)
            pt = ClientToScreen(TPoint(0, 0));
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(pt.X, pt.Y);
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

// -- CM_ handlers

void TControl::CMEnabledChanged(TMessage &) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage &) { InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage &) { Invalidate(); }

void TControl::CMColorChanged(TMessage &) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage &Message)
{
    if (!parentFont_)
        return;
    TFont *source = Message.WParam ? reinterpret_cast<TFont *>(Message.LParam)
                                   : (parent_ ? parent_->Font() : nullptr);
    if (!source)
        return;
    fontFromParent_ = true;
    try {
        font_->Assign(source);
    } catch (...) {
        fontFromParent_ = false;
        throw;
    }
    fontFromParent_ = false;
    parentFont_ = true;
}

void TControl::CMParentColorChanged(TMessage &Message)
{
    if (!parentColor_)
        return;
    const TColor c = Message.WParam ? static_cast<TColor>(Message.LParam)
                                    : (parent_ ? parent_->Color() : color_);
    if (c != color_) {
        color_ = c;
        Perform(CM_COLORCHANGED);
    }
    parentColor_ = true;
}

void TControl::CMParentShowHintChanged(TMessage &)
{
    if (parentShowHint_ && parent_)
        showHint_ = parent_->EffectiveShowHint();
}

void TControl::CMTextChanged(TMessage &) { Invalidate(); }

void TControl::CMMouseEnter(TMessage &Message)
{
    // Performed on the control itself with LParam 0; the parent chain learns
    // of it with the control in LParam.
    TControl *entered = Message.LParam ? reinterpret_cast<TControl *>(Message.LParam) : this;
    if (parent_)
        parent_->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(entered));
    if (entered == this)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage &Message)
{
    TControl *left = Message.LParam ? reinterpret_cast<TControl *>(Message.LParam) : this;
    if (parent_)
        parent_->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(left));
    if (left == this)
        OnMouseLeave(this);
}

void TControl::CMHitTest(TMessage &Message) { Message.Result = HTCLIENT; }

void TControl::CMHintShow(TMessage &Message) { Message.Result = 0; }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::CMMouseWheel(TMessage &Message)
{
    // WParam: keys and delta as WM_MOUSEWHEEL has them; LParam: screen point.
    const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    const int delta = static_cast<short>(HIWORD(Message.WParam));
    if (DoMouseWheel(shift, delta, TPoint(Message.XPos(), Message.YPos()))) {
        Message.Result = 1;
        return;
    }
    if (parent_)
        Message.Result = parent_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::SendCancelMode(TControl *Sender)
{
    for (TControl *c = this; c; c = c->parent_)
        if (auto *form = dynamic_cast<TCustomForm *>(c))
            if (TWinControl *focused = form->ActiveControl(); focused && focused != Sender)
                focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

// -- painting

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque)
{
    if (!parent_ || !parent_->HandleAllocated() || IsWindowed(this))
        return;
    if (!IsVisible && !visible_)
        return;
    RECT r = BoundsRect();
    InvalidateRect(parent_->WindowHandle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(visible_, controlStyle_.Contains(csOpaque)); }

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

void TControl::Repaint()
{
    if (!visible_ || !parent_ || !parent_->HandleAllocated())
        return;
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool TopMost)
{
    if (!parent_)
        return;
    auto &list = parent_->controls_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    Invalidate();
}

TComponent *TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent *Value)
{
    if (auto *w = dynamic_cast<TWinControl *>(Value))
        SetParent(w);
}

void TControl::ReadState(TReader *Reader)
{
    TComponent::ReadState(Reader);
    // The parent's colour, font and hint setting are taken as soon as the
    // control's own properties are read (the reader gives every control its
    // parent before them), not in Loaded: components read earlier get Loaded
    // first, and a skin manager among them reaches this control with a new
    // skin before its own Loaded. The section colour that skin writes into
    // the font would otherwise turn ParentFont off while the font still has
    // its default face, and the control would never take the form's. A
    // parent that takes its own font later tells its children then.
    if (parent_) {
        if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
        if (parentFont_) Perform(CM_PARENTFONTCHANGED);
        if (parentShowHint_) Perform(CM_PARENTSHOWHINTCHANGED);
    }
}

void TControl::Loaded()
{
    TComponent::Loaded();
    UpdateAnchorRules();
    if (autoSize_)
        AdjustSize();
}

// ---- TWinControl ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>())
{
    brush_->SetColor(Color());
}

TWinControl::~TWinControl()
{
    // From here on messages reach only this level's handlers: the derived
    // parts and any handler installed in WindowProc may be gone already, and
    // the hooks are told and taken off.
    SetComponentStateItem(csDestroying, true);
    DetachHooks();
    WindowProc = TWndMethod(static_cast<TControl *>(this), &TControl::WndProc);
    if (TCustomForm *form = ::GetParentForm(this); form && form != this)
        form->ControlRemoving(this);
    // Children first: each takes its window with it.
    while (!controls_.empty()) {
        TControl *child = controls_.back();
        RemoveControl(child);
        delete child;
    }
    if (handle_) {
        // The object is half destroyed: the window goes on without it, straight
        // to its native procedure (subclasses others put on it stay and see
        // it go), and is destroyed from there.
        HWND wnd = handle_;
        DetachHandle();
        DestroyWindow(wnd);
    }
}

// -- the window

HWND TWinControl::Handle()
{
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded()
{
    if (handle_)
        return;
    if (Parent())
        Parent()->HandleNeeded();
    CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value)
{
    if (parentWindow_ == Value)
        return;
    parentWindow_ = Value;
    if (!Parent() && handle_) {
        if (Value)
            ::SetParent(handle_, Value);
        else
            DestroyHandle();
    }
    UpdateShowing();
}

void TWinControl::CreateParams(TCreateParams &Params)
{
    Params = TCreateParams();
    Params.Caption = text_;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (tabStop_)
        Params.Style |= WS_TABSTOP;
    Params.X = left_;
    Params.Y = top_;
    Params.Width = width_;
    Params.Height = NativeHeight(height_);
    if (Parent())
        Params.WndParent = Parent()->Handle();
    else
        Params.WndParent = parentWindow_;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = DefWindowProcA;
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Params.WindowClass.hbrBackground = nullptr;
    Params.WindowClass.hInstance = ModuleInstance();
    Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams &Params, const char *ClassName)
{
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, ClassName, &wc) && !GetClassInfoA(ModuleInstance(), ClassName, &wc)) {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
        if (!GetClassInfoA(nullptr, ClassName, &wc))
            throw EOutOfResources(String("Window class ") + ClassName + " is not available");
    }
    wc.hInstance = ModuleInstance();
    wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    Params.WindowClass = wc;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    if (params.WndParent == nullptr && (params.Style & WS_CHILD))
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    defWndProc_ = params.WindowClass.lpfnWndProc;
    nativeClass_ = defWndProc_ != DefWindowProcA;

    // The class is registered under the control's class name with the
    // framework's window procedure; the base procedure is kept per control.
    WNDCLASSA existing{};
    const bool registered = GetClassInfoA(ModuleInstance(), params.WinClassName.c_str(), &existing);
    if (!registered || existing.lpfnWndProc != StdWndProc) {
        if (registered)
            UnregisterClassA(params.WinClassName.c_str(), ModuleInstance());
        WNDCLASSA wc = params.WindowClass;
        wc.lpfnWndProc = StdWndProc;
        wc.lpszClassName = params.WinClassName.c_str();
        wc.hInstance = ModuleInstance();
        if (!RegisterClassA(&wc))
            throw EOutOfResources("Cannot register window class " + params.WinClassName);
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw EOutOfResources("Error creating window of " + params.WinClassName);
}

void TWinControl::CreateWindowHandle(const TCreateParams &Params)
{
    HMENU id = nullptr;
    if (Params.Style & WS_CHILD) {
        if (childId_ == 0) {
            childId_ = nextChildId++;
            if (nextChildId >= 0xFFF0)
                nextChildId = 0x100;
        }
        id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId_));
    }
    TWinControl *outer = creatingControl;
    creatingControl = this;
    HWND wnd = CreateWindowExA(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                               Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                               Params.WndParent, id, ModuleInstance(), Params.Param);
    creatingControl = outer;
    if (wnd && handle_ != wnd) {
        // A window whose class procedure is not the framework's: subclass it
        // now; what the framework leaves goes on down the window's stack.
        AttachHandle(wnd);
        RemovePropA(wnd, kNativeProcProp); // the stack knows the window's procedure
        nativeClass_ = true;
        if (!subclass_.Install(wnd, TWndMethod(this, &TWinControl::HandleWindowMessage)))
            throw EOutOfResources("Cannot subclass the window of " + Params.WinClassName);
    }
}

void TWinControl::CreateHandle()
{
    if (handle_)
        return;
    CreateWnd();
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    // Windows may refuse sizes (a combo box's height): read back what they took.
    UpdateBounds();
    for (TControl *c : controls_)
        if (auto *w = dynamic_cast<TWinControl *>(c))
            if (!w->ComponentState().Contains(csLoading))
                w->CreateHandle();
    if (Parent())
        showing_ = Visible() && Parent()->showing_;
    else if (parentWindow_)
        showing_ = Visible();
}

void TWinControl::DestroyHandle()
{
    if (!handle_)
        return;
    for (TControl *c : controls_)
        if (auto *w = dynamic_cast<TWinControl *>(c))
            w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    text_ = GetText();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
    controlState_.Include(csDestroyingHandle);
    HWND wnd = handle_;
    if (wnd && !DestroyWindow(wnd) && handle_ == wnd)
        DetachHandle();
    controlState_.Exclude(csDestroyingHandle);
    showing_ = false;
}

void TWinControl::RecreateWnd()
{
    if (!handle_)
        return;
    const bool focused = Focused();
    controlState_.Include(csRecreating);
    try {
        DestroyHandle();
        UpdateShowing();
        if (!handle_ && (Parent() || parentWindow_))
            HandleNeeded();
    } catch (...) {
        controlState_.Exclude(csRecreating);
        throw;
    }
    controlState_.Exclude(csRecreating);
    if (focused && CanFocus())
        SetFocus();
}

void TWinControl::AttachHandle(HWND Wnd)
{
    handle_ = Wnd;
    TControlTable::Set(Wnd, this);
    SetPropA(Wnd, kControlProp, this);
    SetPropA(Wnd, kNativeProcProp, reinterpret_cast<HANDLE>(defWndProc_ ? defWndProc_ : DefWindowProcA));
}

void TWinControl::DetachHandle()
{
    if (handle_) {
        TControlTable::Remove(handle_, this);
        RemovePropA(handle_, kControlProp);
    }
    subclass_.Remove();
    handle_ = nullptr;
    trackingMouse_ = false;
    showing_ = false;
}

LRESULT TWinControl::MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    HandleWindowMessage(m);
    return m.Result;
}

void TWinControl::HandleWindowMessage(TMessage &Message)
{
    try {
        PerformMessage(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
    if (Message.Msg == WM_NCDESTROY && handle_)
        DetachHandle();
}

void TWinControl::DefWndProc(TMessage &Message)
{
    if (!handle_)
        return;
    if (subclass_.Installed()) {
        subclass_.CallNext(Message);
        return;
    }
    Message.Result = CallWindowProcA(defWndProc_ ? defWndProc_ : DefWindowProcA, handle_, Message.Msg,
                                     Message.WParam, Message.LParam);
}

void TWinControl::DefaultHandler(TMessage &Message)
{
    if (!handle_) {
        TControl::DefaultHandler(Message);
        return;
    }
    // The framework's own messages mean nothing to a native window; other
    // private numbers (those of layers above) go on like any message.
    if (IsFrameworkMessage(Message.Msg))
        return;
    DefWndProc(Message);
}

// -- dispatch

void TWinControl::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (IsControlMouseMsg(Message))
            return;
        if (Message.Msg == WM_MOUSEMOVE) {
            // A window holding the mouse capture hears the pointer outside
            // itself too: there the pointer has left it (a button dragged
            // off shows its released look) and comes back when it returns.
            const bool outside = handle_ && GetCapture() == handle_ &&
                                 !ClientRect().Contains(TPoint(Message.XPos(), Message.YPos()));
            TrackMouse(outside ? nullptr : this);
            if (Application)
                Application->HintMouseMessage(this, Message);
        }
        break;
    default:
        break;
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_PRINTCLIENT: WMPrintClient(Message); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_COMMAND: WMCommand(Message); break;
    case WM_NOTIFY: WMNotify(Message); break;
    case WM_DRAWITEM: WMDrawItem(Message); break;
    case WM_MEASUREITEM: WMMeasureItem(Message); break;
    case WM_DELETEITEM: WMDeleteItem(Message); break;
    case WM_COMPAREITEM: WMCompareItem(Message); break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMCtlColor(Message); break;
    case WM_HSCROLL:
    case WM_VSCROLL: WMScroll(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    case WM_MOUSELEAVE: WMMouseLeave(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case WM_NCDESTROY: WMNCDestroy(Message); break;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_SETTEXT: WMSetText(Message); break;
    case CN_KEYDOWN: CNKeyDown(Message); break;
    case CN_KEYUP: CNKeyUp(Message); break;
    case CN_CHAR: CNChar(Message); break;
    case CN_SYSKEYDOWN: CNSysKeyDown(Message); break;
    case CN_SYSCHAR: CNSysChar(Message); break;
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: CNCtlColor(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    case CM_RECREATEWND: CMRecreateWnd(Message); break;
    case CM_INVALIDATE: CMInvalidate(Message); break;
    case CM_CONTROLLISTCHANGE: CMControlListChange(Message); break;
    case CM_CANCELMODE: CMCancelMode(Message); break;
    case CM_CHILDKEY:
        if (Parent())
            Parent()->PerformMessage(Message);
        break;
    case WM_CONTEXTMENU: {
        // A windowless child under the point gets the first word.
        if (Message.XPos() != -1 || Message.YPos() != -1) {
            TControl *c = ControlAtPos(ScreenToClient(TPoint(Message.XPos(), Message.YPos())), false);
            if (c && !IsWindowed(c)) {
                c->PerformMessage(Message);
                if (Message.Result)
                    break;
            }
        }
        WMContextMenu(Message);
        break;
    }
    default: TControl::Dispatch(Message); break;
    }
}

// -- children

TControl *TWinControl::Controls(int Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(Index) + ")");
    return controls_[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl *AControl)
{
    if (!AControl || AControl->parent_ == this)
        return;
    AControl->parent_ = this;
    controls_.push_back(AControl);
    if (auto *w = dynamic_cast<TWinControl *>(AControl))
        tabList_.push_back(w);
    const bool loading = AControl->ComponentState().Contains(csLoading);
    if (!loading) {
        if (AControl->parentColor_) AControl->Perform(CM_PARENTCOLORCHANGED);
        if (AControl->parentFont_) AControl->Perform(CM_PARENTFONTCHANGED);
        if (AControl->parentShowHint_) AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    }
    AControl->UpdateAnchorRules();
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    if (auto *w = dynamic_cast<TWinControl *>(AControl)) {
        if (w->handle_) {
            if (handle_)
                ::SetParent(w->handle_, handle_);
            else
                w->DestroyHandle();
        }
        if (!loading && handle_)
            w->UpdateShowing();
    } else {
        AControl->Invalidate();
    }
    if (AControl->Align() != alNone)
        Realign();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl *AControl)
{
    auto it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it == controls_.end())
        return;
    const bool destroying = ComponentState().Contains(csDestroying);
    if (!destroying)
        Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (TCustomForm *form = ::GetParentForm(this))
        form->ControlRemoving(AControl);
    if (auto *w = dynamic_cast<TWinControl *>(AControl)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        if (!ComponentState().Contains(csDestroying) && !w->ComponentState().Contains(csDestroying))
            w->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it != controls_.end())
        controls_.erase(it);
    AControl->parent_ = nullptr;
    if (mouseControl == AControl)
        mouseControl = nullptr;
    if (destroying)
        return;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (AControl->Align() != alNone)
        Realign();
}

bool TWinControl::ContainsControl(TControl *Control) const
{
    while (Control && Control != this)
        Control = Control->Parent();
    return Control == this;
}

TControl *TWinControl::ControlAtPos(const TPoint &Pos, bool AllowDisabled, bool AllowWinControls)
{
    // Topmost first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl *c = *it;
        if (!AllowWinControls && IsWindowed(c))
            continue;
        if (!c->Visible() || (!AllowDisabled && !c->Enabled()))
            continue;
        if (!c->BoundsRect().Contains(Pos))
            continue;
        if (c->Perform(CM_HITTEST, 0, MAKELPARAM(Pos.X - c->Left(), Pos.Y - c->Top())) == 0)
            continue;
        return c;
    }
    return nullptr;
}

TControl *TWinControl::FindChildControl(const String &ControlName) const
{
    for (TControl *c : controls_)
        if (_stricmp(c->Name().c_str(), ControlName.c_str()) == 0)
            return c;
    return nullptr;
}

void TWinControl::Broadcast(TMessage &Message)
{
    // A copy: a handler may add or remove controls.
    std::vector<TControl *> list = controls_;
    for (TControl *c : list) {
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end())
            continue;
        c->PerformMessage(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT Msg)
{
    std::vector<TControl *> list = controls_;
    for (TControl *c : list)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            c->Perform(Msg);
}

void TWinControl::SetChildOrder(TComponent *Child, int Order)
{
    auto *c = dynamic_cast<TControl *>(Child);
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    Order = std::clamp(Order, 0, static_cast<int>(controls_.size()));
    controls_.insert(controls_.begin() + Order, c);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl *> &List)
{
    for (TWinControl *c : tabList_) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

// -- layout

void TWinControl::AdjustClientRect(TRect &Rect)
{
    InflateRect(Rect, -borderWidth_, -borderWidth_);
}

void TWinControl::Realign()
{
    TRect r = ClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::EnableAlign()
{
    if (alignLevel_ > 0 && --alignLevel_ == 0 && alignPending_) {
        alignPending_ = false;
        Realign();
    }
}

namespace {
// Around the Loaded calls of a form being read: each Loaded (a label sizing
// itself to its caption, say) would align its parent's children again, so
// alignment is held on every windowed control read and released, parents
// before their children, once the last Loaded has run.
void HoldAlignmentWhileLoaded(const std::vector<TComponent *> &Components, bool Begin)
{
    // Every control is released even when the alignment of one fails (an
    // OnResize handler raising, say); the first failure passes on after.
    std::exception_ptr failure;
    for (TComponent *c : Components)
        if (auto *w = dynamic_cast<TWinControl *>(c)) {
            if (Begin) {
                w->DisableAlign();
                continue;
            }
            try {
                w->EnableAlign();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    if (failure)
        std::rethrow_exception(failure);
}
const bool alignmentHeldWhileLoaded = (RegisterLoadedBracket(HoldAlignmentWhileLoaded), true);
} // namespace

namespace {
// One axis of an anchored control after its parent grew by Delta: anchored to
// both sides it stretches, to the far side only it moves, to neither it keeps
// its place relative to the centre.
void AnchorAxis(bool Near, bool Far, int Delta, int &Pos, int &Size)
{
    if (Far) {
        if (Near)
            Size += Delta;
        else
            Pos += Delta;
    } else if (!Near) {
        Pos += Delta / 2;
    }
}
} // namespace

void TWinControl::AlignAnchored(TControl *Control)
{
    const TRect client = ClientRect();
    if (!Control->anchorRulesValid_) {
        // The parent has a size now: the present distances are the rules.
        if (client.Width() > 0 || client.Height() > 0) {
            Control->anchorRules_ = Control->BoundsRect();
            Control->originalParentSize_ = TSize(client.Width(), client.Height());
            Control->anchorRulesValid_ = true;
        }
        return;
    }
    const TAnchors a = Control->Anchors();
    if (a == TAnchors{akLeft, akTop})
        return;
    const TRect &rules = Control->anchorRules_;
    const int dx = client.Width() - Control->originalParentSize_.cx;
    const int dy = client.Height() - Control->originalParentSize_.cy;
    int left = rules.Left, width = rules.Width();
    AnchorAxis(a.Contains(akLeft), a.Contains(akRight), dx, left, width);
    int top = rules.Top, height = rules.Height();
    AnchorAxis(a.Contains(akTop), a.Contains(akBottom), dy, top, height);
    Control->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
}

void TWinControl::DoAlign(TRect &Rect)
{
    static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign align : order) {
        std::vector<TControl *> list;
        for (TControl *c : controls_)
            if (c->Align() == align && (c->Visible() || ComponentState().Contains(csDesigning)))
                list.push_back(c);
        // Keep the present order along the aligned edge.
        std::stable_sort(list.begin(), list.end(), [align](TControl *a, TControl *b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (TControl *c : list) {
            switch (align) {
            // Many aligned controls can push the edges past the integer
            // limits: the edges saturate and the bounds are clamped.
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, std::max<int>(Rect.Width(), 0), c->Height());
                Rect.Top = types_detail::Saturate(static_cast<long long>(Rect.Top) + c->Height());
                break;
            case alBottom:
                c->SetBounds(Rect.Left, ClampControlExtent(static_cast<long long>(Rect.Bottom) - c->Height()),
                             std::max<int>(Rect.Width(), 0), c->Height());
                Rect.Bottom = types_detail::Saturate(static_cast<long long>(Rect.Bottom) - c->Height());
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->Width(), std::max<int>(Rect.Height(), 0));
                Rect.Left = types_detail::Saturate(static_cast<long long>(Rect.Left) + c->Width());
                break;
            case alRight:
                c->SetBounds(ClampControlExtent(static_cast<long long>(Rect.Right) - c->Width()), Rect.Top,
                             c->Width(), std::max<int>(Rect.Height(), 0));
                Rect.Right = types_detail::Saturate(static_cast<long long>(Rect.Right) - c->Width());
                break;
            case alClient:
                c->SetBounds(Rect.Left, Rect.Top, std::max<int>(Rect.Width(), 0), std::max<int>(Rect.Height(), 0));
                break;
            default:
                break;
            }
        }
    }
}

void TWinControl::AlignControls(TControl *AControl, TRect &Rect)
{
    // While the control is read from a form description every bounds or font
    // change of a child would align all the children again: it is done once
    // when loading ends (Loaded, and the form reader's bracket below).
    if (alignLevel_ > 0 || ComponentState().Contains(csLoading)) {
        alignPending_ = true;
        return;
    }
    if (controlState_.Contains(csAligning))
        return;
    controlState_.Include(csAligning);
    try {
        std::vector<TControl *> list = controls_;
        for (TControl *c : list)
            if (c->Align() == alNone)
                AlignAnchored(c);
        AdjustClientRect(Rect);
        DoAlign(Rect);
    } catch (...) {
        controlState_.Exclude(csAligning);
        throw;
    }
    controlState_.Exclude(csAligning);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ClampBounds(ALeft, ATop, AWidth, AHeight);
    ApproveSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    if (handle_ && !IsIconic(handle_)) {
        SetNativeBounds(ALeft, ATop, AWidth, AHeight, 0);
    } else {
        const bool sized = AWidth != width_ || AHeight != height_;
        left_ = ALeft;
        top_ = ATop;
        width_ = AWidth;
        height_ = AHeight;
        if (sized) {
            Realign();
            if (!ComponentState().Contains(csLoading))
                Resize();
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::SetNativeBounds(int ALeft, int ATop, int AWidth, int AHeight, UINT Flags)
{
    const int native = NativeHeight(AHeight);
    SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, native, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
    // Windows answered with WM_WINDOWPOSCHANGED; a refused change leaves the
    // fields as the window has them.
    // A window handed more height than it keeps (a drop-down combo box takes
    // its list's height and shrinks back at once, without redrawing) was
    // erased at the full height in between: the parent paints the strip below
    // it again, or that strip keeps the child's colour.
    if (native > height_ && parent_ && parent_->HandleAllocated()) {
        RECT strip{left_, top_ + height_, left_ + width_, top_ + native};
        InvalidateRect(parent_->WindowHandle(), &strip, TRUE);
    }
}

void TWinControl::UpdateBounds()
{
    if (!handle_ || IsIconic(handle_))
        return;
    RECT r;
    GetWindowRect(handle_, &r);
    if (GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(handle_);
        if (p)
            MapWindowPoints(HWND_DESKTOP, p, reinterpret_cast<POINT *>(&r), 2);
    }
    const bool sized = (r.right - r.left) != width_ || (r.bottom - r.top) != height_;
    left_ = r.left;
    top_ = r.top;
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
    if (sized)
        UpdateAnchorRules();
}

TRect TWinControl::ClientRect()
{
    if (handle_) {
        RECT r;
        GetClientRect(handle_, &r);
        return r;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin()
{
    if (handle_) {
        POINT p{0, 0};
        ::ClientToScreen(handle_, &p);
        return p;
    }
    return TControl::ClientOrigin();
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    DisableAlign();
    try {
        std::vector<TControl *> list = controls_;
        for (TControl *c : list)
            c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    Invalidate();
}

void TWinControl::SetBorderWidth(int Value)
{
    if (borderWidth_ == Value)
        return;
    borderWidth_ = Value;
    Realign();
    Invalidate();
}

// -- focus and keyboard

void TWinControl::SetTabStop(bool Value)
{
    if (tabStop_ == Value)
        return;
    tabStop_ = Value;
    if (handle_) {
        LONG_PTR style = GetWindowLongPtrA(handle_, GWL_STYLE);
        style = Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrA(handle_, GWL_STYLE, style);
    }
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    auto &list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (ComponentState().Contains(csLoading))
        tabOrderRequest_ = Value;
    if (!Parent())
        return;
    auto &list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    Value = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + Value, this);
}

bool TWinControl::CanFocus()
{
    TCustomForm *form = ::GetParentForm(this);
    if (!form)
        return false;
    for (TWinControl *c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus()
{
    if (TCustomForm *form = ::GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (parentWindow_ || Parent())
        ::SetFocus(Handle());
}

TWinControl *TWinControl::FindNextControl(TWinControl *CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent)
{
    std::vector<TWinControl *> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl *c = list[static_cast<size_t>(i)];
        if (c == CurControl)
            break;
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl *CurControl, bool GoForward, bool CheckTabStop)
{
    TWinControl *c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (c)
        c->SetFocus();
}

void TWinControl::SelectFirst()
{
    TCustomForm *form = ::GetParentForm(this);
    if (!form)
        return;
    TWinControl *c = form->FindNextControl(nullptr, true, true, false);
    if (!c)
        c = form->FindNextControl(nullptr, true, false, false);
    if (c)
        c->SetFocus();
}

void TWinControl::KeyDown(Word &Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(Word &Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char &Key) { OnKeyPress(this, Key); }

bool TWinControl::KeyPreviewedByForm(bool (TWinControl::*Handler)(TMessage &), TMessage &Message)
{
    TCustomForm *form = ::GetParentForm(this);
    return form && form != this && form->KeyPreview() && (form->*Handler)(Message);
}

bool TWinControl::DoKeyEvent(TMessage &Message, bool (TWinControl::*Handler)(TMessage &),
                             void (TWinControl::*Event)(Word &, TShiftState))
{
    if (KeyPreviewedByForm(Handler, Message))
        return true;
    if (controlStyle_.Contains(csNoStdEvents))
        return false;
    Word key = static_cast<Word>(Message.WParam);
    (this->*Event)(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyDown(TMessage &Message)
{
    return DoKeyEvent(Message, &TWinControl::DoKeyDown, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TMessage &Message)
{
    return DoKeyEvent(Message, &TWinControl::DoKeyUp, &TWinControl::KeyUp);
}

bool TWinControl::DoKeyPress(TMessage &Message)
{
    if (KeyPreviewedByForm(&TWinControl::DoKeyPress, Message))
        return true;
    if (controlStyle_.Contains(csNoStdEvents))
        return false;
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    Message.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

void TWinControl::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

// -- painting

void TWinControl::Invalidate()
{
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

bool TWinControl::HasGraphicChildren() const
{
    for (TControl *c : controls_)
        if (!IsWindowed(c))
            return true;
    return false;
}

void TWinControl::PaintWindow(HDC DC)
{
    if (!nativeClass_)
        return;
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefWndProc(m);
}

void TWinControl::PaintControls(HDC DC, TControl *First)
{
    auto it = controls_.begin();
    if (First) {
        it = std::find(controls_.begin(), controls_.end(), First);
        if (it == controls_.end())
            it = controls_.begin();
    }
    std::vector<TControl *> list(it, controls_.end());
    for (TControl *c : list) {
        if (IsWindowed(c) || !c->Visible())
            continue;
        RECT r = c->BoundsRect();
        if (!RectVisible(DC, &r))
            continue;
        TSavedDC saved(DC);
        MoveWindowOrg(DC, c->Left(), c->Top());
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::PaintHandler(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc && doubleBuffered_) {
        PaintBuffered(Message);
        return;
    }
    PAINTSTRUCT ps{};
    const bool own = dc == nullptr;
    if (own)
        dc = BeginPaint(handle_, &ps);
    struct EndPaintGuard {
        HWND wnd;
        PAINTSTRUCT *ps;
        bool active;
        ~EndPaintGuard()
        {
            if (active)
                EndPaint(wnd, ps);
        }
    } guard{handle_, &ps, own};
    {
        TSavedDC saved(dc);
        // Opaque windowless children paint their whole area: leave it to them.
        for (TControl *c : controls_)
            if (!IsWindowed(c) && c->Visible() && c->ControlStyle().Contains(csOpaque))
                ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
        // Painted here, not on WM_ERASEBKGND: an invalidation that skips the
        // erase must not leave the old picture behind the control's painting.
        if (ShowsParentBackground())
            PaintParentBackground(dc);
        PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
    Message.Result = 0;
}

void TWinControl::PaintBuffered(TMessage &Message)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(handle_, &ps);
    struct EndPaintGuard {
        HWND wnd;
        PAINTSTRUCT *ps;
        ~EndPaintGuard() { EndPaint(wnd, ps); }
    } endPaint{handle_, &ps};
    RECT client{};
    GetClientRect(handle_, &client);
    if (!dc || client.right <= 0 || client.bottom <= 0)
        return;
    TBitmap buffer(client.right, client.bottom, pf24bit);
    HDC mem = buffer.Canvas()->Handle();
    // Only the part to be painted is drawn and copied.
    IntersectClipRect(mem, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    // WParam = LParam marks the erase of the buffer (the window's own is skipped).
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(mem), 0, 0};
    WMPaint(paint);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    Message.Result = 0;
}

bool ThemesEnabled() { return IsThemeActive() && IsAppThemed(); }

bool TWinControl::ShowsParentBackground() const
{
    return controlStyle_.Contains(csParentBackground) && Parent() && ThemesEnabled();
}

void TWinControl::PaintParentBackground(HDC DC)
{
    TWinControl *parent = Parent();
    if (!parent || !parent->HandleAllocated())
        return;
    TSavedDC saved(DC);
    // The parent paints in its own client coordinates, clipped to this control.
    MoveWindowOrg(DC, -left_, -top_);
    IntersectClipRect(DC, left_, top_, left_ + width_, top_ + height_);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    parent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
}

void TWinControl::PaintTo(HDC DC, int X, int Y)
{
    HandleNeeded();
    controlState_.Include(csPaintCopy);
    struct PaintCopyGuard {
        TControlState &state;
        ~PaintCopyGuard() { state.Exclude(csPaintCopy); }
    } copying{controlState_};
    TSavedDC saved(DC);
    MoveWindowOrg(DC, X, Y);
    RECT wr;
    GetWindowRect(handle_, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    const int bx = origin.x - wr.left, by = origin.y - wr.top;
    const int ww = wr.right - wr.left, wh = wr.bottom - wr.top;
    IntersectClipRect(DC, 0, 0, ww, wh);
    // The frame: a captioned window prints its own; a bordered control
    // gets its edge drawn as the system draws it.
    const LONG_PTR style = GetWindowLongPtrA(handle_, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(handle_, GWL_EXSTYLE);
    RECT frame{0, 0, ww, wh};
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME)) {
        TSavedDC printing(DC);
        SendMessageA(handle_, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        DrawEdge(DC, &frame, EDGE_SUNKEN, BF_RECT);
    } else if (style & WS_BORDER) {
        DrawEdge(DC, &frame, BDR_OUTER, BF_RECT | BF_MONO);
    }
    MoveWindowOrg(DC, bx, by);
    const TRect client = ClientRect();
    IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
    if (nativeClass_ && client.Width() > 0 && client.Height() > 0) {
        // System controls clip to their client rectangle in device
        // coordinates: they paint into a DC of their own size, which is
        // then copied into place.
        HDC mem = CreateCompatibleDC(DC);
        HBITMAP bmp = CreateCompatibleBitmap(DC, client.Width(), client.Height());
        if (!mem || !bmp) {
            if (bmp)
                DeleteObject(bmp);
            if (mem)
                DeleteDC(mem);
            throw EOutOfResources("Out of system resources");
        }
        HGDIOBJ old = SelectObject(mem, bmp);
        struct MemGuard {
            HDC dc;
            HGDIOBJ old;
            HBITMAP bmp;
            ~MemGuard()
            {
                SelectObject(dc, old);
                DeleteObject(bmp);
                DeleteDC(dc);
            }
        } guard{mem, old, bmp};
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
        BitBlt(DC, 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    } else {
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
    // Windowless children came with the paint handler; windowed ones here.
    std::vector<TControl *> list = controls_;
    for (TControl *c : list) {
        auto *w = dynamic_cast<TWinControl *>(c);
        if (w && w->Visible())
            w->PaintTo(DC, w->Left(), w->Top());
    }
}

void TWinControl::SetZOrder(bool TopMost)
{
    TControl::SetZOrder(TopMost);
    if (handle_)
        SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetParent(TWinControl *AParent)
{
    TControl::SetParent(AParent);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Tab orders read from a form resource: now that every sibling exists,
    // order the parent's tab list by them (unasked ones keep their place).
    if (tabOrderRequest_ >= 0 && Parent()) {
        auto &list = Parent()->tabList_;
        std::vector<std::pair<int, TWinControl *>> keyed;
        for (size_t i = 0; i < list.size(); ++i)
            keyed.emplace_back(list[i]->tabOrderRequest_ >= 0 ? list[i]->tabOrderRequest_ : static_cast<int>(i), list[i]);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = keyed[i].second;
    }
    if (Parent() && Parent()->HandleAllocated())
        UpdateShowing();
    Realign();
}

// -- showing

bool TWinControl::ShouldShow() const
{
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return false;
    return Visible() && (Parent() ? Parent()->showing_ : parentWindow_ != nullptr);
}

void TWinControl::UpdateShowing()
{
    const bool show = ShouldShow();
    if (show == showing_) {
        if (show)
            for (TControl *c : std::vector<TControl *>(controls_))
                if (auto *w = dynamic_cast<TWinControl *>(c))
                    w->UpdateShowing();
        return;
    }
    if (show) {
        if (!handle_)
            CreateHandle();
        showing_ = true;
        for (TControl *c : std::vector<TControl *>(controls_))
            if (auto *w = dynamic_cast<TWinControl *>(c))
                w->UpdateShowing();
        Perform(CM_SHOWINGCHANGED);
    } else {
        showing_ = false;
        Perform(CM_SHOWINGCHANGED);
        for (TControl *c : std::vector<TControl *>(controls_))
            if (auto *w = dynamic_cast<TWinControl *>(c))
                w->UpdateShowing();
    }
}

void TWinControl::UpdateControlState() { UpdateShowing(); }

// -- mouse tracking

void TWinControl::TrackMouse(TControl *Target)
{
    if (Target != mouseControl) {
        TControl *old = mouseControl;
        mouseControl = Target;
        if (old) {
            old->mouseInControl_ = false;
            old->Perform(CM_MOUSELEAVE);
        }
        if (Target && mouseControl == Target) {
            Target->mouseInControl_ = true;
            Target->Perform(CM_MOUSEENTER);
        }
    }
    if (!trackingMouse_ && handle_) {
        TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, handle_, 0};
        trackingMouse_ = TrackMouseEvent(&t) != FALSE;
    }
}

bool TWinControl::IsControlMouseMsg(TMessage &Message)
{
    TControl *target = nullptr;
    TControl *capture = GetCaptureControl();
    if (capture && capture != this) {
        if (capture->Parent() == this && !IsWindowed(capture))
            target = capture;
        else
            return false;
    } else if (!capture) {
        if (!HasGraphicChildren())
            return false;
        TControl *c = ControlAtPos(TPoint(Message.XPos(), Message.YPos()), false);
        if (c && !IsWindowed(c))
            target = c;
    }
    if (!target)
        return false;
    if (Message.Msg == WM_MOUSEMOVE) {
        TrackMouse(target);
        if (Application)
            Application->HintMouseMessage(target, Message);
    }
    TMessage m = Message;
    m.LParam = MAKELPARAM(Message.XPos() - target->Left(), Message.YPos() - target->Top());
    m.Result = 0;
    target->PerformMessage(m);
    Message.Result = m.Result;
    return true;
}

// -- message handlers

void TWinControl::WMPaint(TMessage &Message)
{
    if (doubleBuffered_ && !Message.WParam) {
        PaintBuffered(Message);
        return;
    }
    if (nativeClass_ && !HasGraphicChildren() && !controlState_.Contains(csCustomPaint)) {
        DefaultHandler(Message);
        return;
    }
    PaintHandler(Message);
}

void TWinControl::WMEraseBkgnd(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) {
        DefaultHandler(Message);
        return;
    }
    Message.Result = 1;
    // A double-buffered control erases its buffer (WParam = LParam), not the
    // window: the buffer covers it whole a moment later.
    const bool bufferErase = static_cast<WPARAM>(Message.LParam) == Message.WParam;
    if (doubleBuffered_ && !bufferErase && !controlState_.Contains(csPaintCopy))
        return;
    if (ShowsParentBackground()) {
        // The paint handler lays the parent's background under the control's
        // painting; a system control paints over what its erase leaves.
        if (nativeClass_)
            PaintParentBackground(dc);
        return;
    }
    RECT r = ClientRect();
    FillRect(dc, &r, brush_->Handle());
}

void TWinControl::WMPrintClient(TMessage &Message)
{
    // A window of the framework's own class paints its client area into the
    // DC it is given; a system control knows how to do that itself.
    if (nativeClass_ || !Message.WParam || !(Message.LParam & PRF_CLIENT)) {
        DefaultHandler(Message);
        return;
    }
    TMessage paint{WM_PAINT, Message.WParam, 0, 0};
    PaintHandler(paint);
    Message.Result = 0;
}

void TWinControl::WMWindowPosChanged(TMessage &Message)
{
    // Own classes get WM_SIZE from DefWindowProc, which realigns.
    UpdateBounds();
    DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage &Message)
{
    DefaultHandler(Message);
    UpdateBounds();
    Realign();
    if (!ComponentState().Contains(csLoading))
        Resize();
}

void TWinControl::WMSetFocus(TMessage &Message)
{
    TCustomForm *form = ::GetParentForm(this);
    if (form && form != this && !form->SetFocusedControl(this))
        return;
    DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage &Message) { DefaultHandler(Message); }

bool TWinControl::ReflectToChild(TWinControl *Child, UINT Code, TMessage &Message)
{
    if (!Child || Child == this)
        return false;
    Message.Result = Child->Perform(Code, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::WMCommand(TMessage &Message)
{
    if (!ReflectToChild(FindControl(reinterpret_cast<HWND>(Message.LParam)), CN_COMMAND, Message))
        DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage &Message)
{
    const auto *hdr = reinterpret_cast<const NMHDR *>(Message.LParam);
    if (!hdr || !ReflectToChild(FindControl(hdr->hwndFrom), CN_NOTIFY, Message))
        DefaultHandler(Message);
}

void TWinControl::WMDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis || dis->CtlType == ODT_MENU || !ReflectToChild(FindControl(dis->hwndItem), CN_DRAWITEM, Message))
        DefaultHandler(Message);
}

void TWinControl::WMMeasureItem(TMessage &Message)
{
    const MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (mis && mis->CtlType != ODT_MENU && handle_) {
        TWinControl *c = FindControl(GetDlgItem(handle_, static_cast<int>(mis->CtlID)));
        if (!c) {
            for (TControl *child : controls_)
                if (auto *w = dynamic_cast<TWinControl *>(child); w && w->childId_ == static_cast<int>(mis->CtlID))
                    c = w;
        }
        if (ReflectToChild(c, CN_MEASUREITEM, Message))
            return;
    }
    DefaultHandler(Message);
}

void TWinControl::WMDeleteItem(TMessage &Message)
{
    const auto *dis = reinterpret_cast<const DELETEITEMSTRUCT *>(Message.LParam);
    if (!dis || !ReflectToChild(FindControl(dis->hwndItem), CN_DELETEITEM, Message))
        DefaultHandler(Message);
}

void TWinControl::WMCompareItem(TMessage &Message)
{
    const auto *cis = reinterpret_cast<const COMPAREITEMSTRUCT *>(Message.LParam);
    if (!cis || !ReflectToChild(FindControl(cis->hwndItem), CN_COMPAREITEM, Message))
        DefaultHandler(Message);
}

void TWinControl::WMCtlColor(TMessage &Message)
{
    if (!ReflectToChild(FindControl(reinterpret_cast<HWND>(Message.LParam)), CN_BASE + Message.Msg, Message))
        DefaultHandler(Message);
}

void TWinControl::WMScroll(TMessage &Message)
{
    if (!ReflectToChild(FindControl(reinterpret_cast<HWND>(Message.LParam)), CN_BASE + Message.Msg, Message))
        DefaultHandler(Message);
}

void TWinControl::WMKeyDown(TMessage &Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage &Message)
{
    if (!DoKeyUp(Message))
        DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage &Message)
{
    if (!DoKeyPress(Message))
        DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage &Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage &Message)
{
    if (reinterpret_cast<HWND>(Message.WParam) == handle_ && LOWORD(Message.LParam) == HTCLIENT && Screen) {
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            TControl *c = ControlAtPos(ScreenToClient(p), false);
            cursor = (c && !IsWindowed(c)) ? c->Cursor() : Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(Screen->Cursors(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMMouseLeave(TMessage &Message)
{
    trackingMouse_ = false;
    if (mouseControl && (mouseControl == this || mouseControl->Parent() == this) &&
        (mouseControl == this || !IsWindowed(mouseControl))) {
        TControl *old = mouseControl;
        mouseControl = nullptr;
        old->mouseInControl_ = false;
        old->Perform(CM_MOUSELEAVE);
    }
    if (Application)
        Application->HintMouseMessage(nullptr, Message);
    DefaultHandler(Message);
}

void TWinControl::WMMouseWheel(TMessage &Message)
{
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    if (Message.Result == 0)
        DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage &Message)
{
    DefaultHandler(Message);
    DetachHandle();
}

namespace {
int BevelSize(TBevelKind Kind, TBevelCut Inner, TBevelCut Outer, int Width)
{
    if (Kind == bkNone)
        return 0;
    int size = 0;
    if (Inner != bvNone)
        size += Kind == bkFlat ? 1 : Width;
    if (Outer != bvNone)
        size += Kind == bkFlat ? 1 : Width;
    return size;
}
} // namespace

void TWinControl::SetBevelKind(TBevelKind Value)
{
    if (bevelKind_ == Value)
        return;
    bevelKind_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelInner(TBevelCut Value)
{
    if (bevelInner_ == Value)
        return;
    bevelInner_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelOuter(TBevelCut Value)
{
    if (bevelOuter_ == Value)
        return;
    bevelOuter_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelEdges(TBevelEdges Value)
{
    if (bevelEdges_ == Value)
        return;
    bevelEdges_ = Value;
    RecreateWnd();
}

void TWinControl::SetBevelWidth(int Value)
{
    if (bevelWidth_ == Value || Value < 1)
        return;
    bevelWidth_ = Value;
    RecreateWnd();
}

void TWinControl::WMNCCalcSize(TMessage &Message)
{
    DefaultHandler(Message);
    const int size = BevelSize(bevelKind_, bevelInner_, bevelOuter_, bevelWidth_);
    RECT *r = TWMNCCalcSize{Message}.Rect();
    if (size == 0 || !r)
        return;
    if (bevelEdges_.Contains(beLeft)) r->left += size;
    if (bevelEdges_.Contains(beTop)) r->top += size;
    if (bevelEdges_.Contains(beRight)) r->right -= size;
    if (bevelEdges_.Contains(beBottom)) r->bottom -= size;
}

void TWinControl::WMNCPaint(TMessage &Message)
{
    DefaultHandler(Message);
    const int size = BevelSize(bevelKind_, bevelInner_, bevelOuter_, bevelWidth_);
    if (size == 0 || !handle_)
        return;
    // The bevel lies just inside the system's own border.
    RECT wr, cr;
    GetWindowRect(handle_, &wr);
    GetClientRect(handle_, &cr);
    MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT *>(&cr), 2);
    RECT r{cr.left - wr.left, cr.top - wr.top, cr.right - wr.left, cr.bottom - wr.top};
    if (bevelEdges_.Contains(beLeft)) r.left -= size;
    if (bevelEdges_.Contains(beTop)) r.top -= size;
    if (bevelEdges_.Contains(beRight)) r.right += size;
    if (bevelEdges_.Contains(beBottom)) r.bottom += size;
    UINT edge = 0;
    if (bevelInner_ == bvRaised) edge |= BDR_RAISEDINNER;
    if (bevelInner_ == bvLowered) edge |= BDR_SUNKENINNER;
    if (bevelOuter_ == bvRaised) edge |= BDR_RAISEDOUTER;
    if (bevelOuter_ == bvLowered) edge |= BDR_SUNKENOUTER;
    UINT flags = 0;
    if (bevelEdges_.Contains(beLeft)) flags |= BF_LEFT;
    if (bevelEdges_.Contains(beTop)) flags |= BF_TOP;
    if (bevelEdges_.Contains(beRight)) flags |= BF_RIGHT;
    if (bevelEdges_.Contains(beBottom)) flags |= BF_BOTTOM;
    if (bevelKind_ == bkSoft)
        flags |= BF_SOFT;
    else if (bevelKind_ == bkFlat)
        flags |= BF_FLAT;
    HDC dc = GetWindowDC(handle_);
    if (!dc)
        return;
    DrawEdge(dc, &r, edge, flags);
    ReleaseDC(handle_, dc);
}

void TWinControl::WMSetText(TMessage &Message)
{
    DefaultHandler(Message);
    if (!handle_)
        return;
    const char *text = reinterpret_cast<const char *>(Message.LParam);
    text_ = text ? text : "";
}

void TWinControl::CNKeyDown(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if (form && form->IsShortCut(Message))
        return;
    const Word key = static_cast<Word>(Message.WParam);
    if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask && Perform(CM_WANTSPECIALKEY, key, Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0 && form &&
        form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage &Message) { Message.Result = 0; }

void TWinControl::CNChar(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 && form &&
        form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if (form && form->IsShortCut(Message))
        return;
    if (Perform(CM_CHILDKEY, Message.WParam, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    if (form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage &Message)
{
    Message.Result = 1;
    TCustomForm *form = ::GetParentForm(this);
    if (Message.WParam != VK_SPACE && form &&
        form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
    Message.Result = 0;
}

void TWinControl::CNCtlColor(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
    Message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
}

void TWinControl::CMDialogKey(TMessage &Message) { Broadcast(Message); }
void TWinControl::CMDialogChar(TMessage &Message) { Broadcast(Message); }
void TWinControl::CMFocusChanged(TMessage &Message) { Broadcast(Message); }
void TWinControl::CMShowingChanged(TMessage &) {}
void TWinControl::CMEnter(TMessage &) { DoEnter(); }
void TWinControl::CMExit(TMessage &) { DoExit(); }
void TWinControl::CMRecreateWnd(TMessage &) { RecreateWnd(); }

void TWinControl::CMInvalidate(TMessage &Message)
{
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
    if (Message.WParam == 0 && Parent())
        Parent()->Perform(CM_INVALIDATE, 1);
}

void TWinControl::CMControlListChange(TMessage &Message)
{
    if (Parent())
        Parent()->PerformMessage(Message);
}

void TWinControl::CMCancelMode(TMessage &Message) { Broadcast(Message); }

void TWinControl::CMEnabledChanged(TMessage &Message)
{
    if (!Enabled() && Parent())
        if (TCustomForm *form = ::GetParentForm(this))
            form->DefocusControl(this, false);
    if (handle_)
        EnableWindow(handle_, Enabled());
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage &)
{
    if (!Visible() && Parent())
        if (TCustomForm *form = ::GetParentForm(this))
            form->DefocusControl(this, false);
    if (handle_ && Parent())
        ShowWindow(handle_, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateShowing();
}

void TWinControl::CMFontChanged(TMessage &Message)
{
    if (handle_) {
        // A change of colour alone keeps the GDI font, which the window holds
        // already; given again, a combo box lays out its edit and list anew.
        HFONT font = Font()->Handle();
        const unsigned serial = Font()->HandleSerial();
        if (serial != sentFontSerial_ || reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0)) != font)
            Perform(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        sentFontSerial_ = serial;
    }
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(Message);
}

void TWinControl::CMColorChanged(TMessage &Message)
{
    brush_->SetColor(Color());
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(Message);
}

// ---- TControlCanvas ----------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl *Value)
{
    if (control_ == Value)
        return;
    FreeHandle();
    control_ = Value;
}

void TControlCanvas::FreeHandle()
{
    if (!ownDC_)
        return;
    HDC dc = ownDC_;
    ownDC_ = nullptr;
    SetHandle(nullptr);
    ReleaseDC(ownWnd_, dc);
    ownWnd_ = nullptr;
}

void TControlCanvas::CreateHandle()
{
    if (!control_ || ownDC_)
        return;
    HWND wnd = nullptr;
    int dx = 0, dy = 0, w = control_->Width(), h = control_->Height();
    if (auto *win = dynamic_cast<TWinControl *>(control_)) {
        wnd = win->Handle();
    } else if (control_->Parent()) {
        wnd = control_->Parent()->Handle();
        dx = control_->Left();
        dy = control_->Top();
    }
    if (!wnd)
        return;
    HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc)
        throw EOutOfResources("Out of system resources");
    if (dx || dy) {
        SetWindowOrgEx(dc, -dx, -dy, nullptr);
        IntersectClipRect(dc, 0, 0, w, h);
    }
    ownDC_ = dc;
    ownWnd_ = wnd;
    SetHandle(dc);
}

// ---- TGraphicControl -------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent *AOwner)
    : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl()
{
    canvas_->FreeHandle();
}

void TGraphicControl::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_PAINT) {
        WMPaint(Message);
        return;
    }
    TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc)
        return;
    TCanvasDCScope scope(canvas_.get(), dc);
    Paint();
}

// ---- TCustomControl ---------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent *AOwner)
    : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    canvas_->FreeHandle();
}

void TCustomControl::PaintWindow(HDC DC)
{
    TCanvasDCScope scope(canvas_.get(), DC);
    Paint();
}

// ---- Published properties ---------------------------------------------------------------

namespace {

const auto enumAlign = RegisterEnum<TAlign>("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
const auto enumAnchorKind = RegisterEnum<TAnchorKind>("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
const auto enumBorderStyle = RegisterEnum<TFormBorderStyle>(
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
const auto enumBevelCut = RegisterEnum<TBevelCut>("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
const auto enumBevelKind = RegisterEnum<TBevelKind>("TBevelKind", {"bkNone", "bkTile", "bkSoft", "bkFlat"});
const auto enumBevelEdge = RegisterEnum<TBevelEdge>("TBevelEdge", {"beLeft", "beTop", "beRight", "beBottom"});

const auto registeredConstraints = RegisterClassInfo<TSizeConstraints, TPersistent>("TSizeConstraints")
    .Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
    .Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
    .Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
    .Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);

const auto registeredControl = RegisterClassInfo<TControl, TComponent>("TControl")
    .Int("Left", &TControl::Left, &TControl::SetLeft)
    .Int("Top", &TControl::Top, &TControl::SetTop)
    .Int("Width", &TControl::Width, &TControl::SetWidth)
    .Int("Height", &TControl::Height, &TControl::SetHeight)
    .Enum("Align", &TControl::Align, &TControl::SetAlign, alNone)
    .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
    .Bool("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false)
    .Int("Color", &TControl::Color, &TControl::SetColor).Idents(&ColorIdents)
    .Object("Constraints", &TControl::Constraints, &TControl::SetConstraints)
    .Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
    .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
    .Object("Font", &TControl::Font, &TControl::SetFont)
    .Int("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
    .String("Hint", [](TControl &c) { return c.Hint(); }, &TControl::SetHint)
    .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
    .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
    .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
    .Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
    .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
    .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
    .Event("OnClick", &TControl::OnClick)
    .Event("OnContextPopup", &TControl::OnContextPopup)
    .Event("OnDblClick", &TControl::OnDblClick)
    .Event("OnMouseDown", &TControl::OnMouseDown)
    .Event("OnMouseEnter", &TControl::OnMouseEnter)
    .Event("OnMouseLeave", &TControl::OnMouseLeave)
    .Event("OnMouseMove", &TControl::OnMouseMove)
    .Event("OnMouseUp", &TControl::OnMouseUp)
    .Event("OnMouseWheel", &TControl::OnMouseWheel)
    .Event("OnResize", &TControl::OnResize)
    .Event("OnCanResize", &TControl::OnCanResize)
    .Event("OnConstrainedResize", &TControl::OnConstrainedResize);

const auto registeredWinControl = RegisterClassInfo<TWinControl, TControl>("TWinControl")
    .Set("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges,
         TBevelEdges{beLeft, beTop, beRight, beBottom})
    .Enum("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner, bvRaised)
    .Enum("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind, bkNone)
    .Enum("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter, bvLowered)
    .Int("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth, 1)
    .Int("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0)
    .Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true)
    .Bool("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, false)
    .Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true)
    .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
    .Event("OnEnter", &TWinControl::OnEnter)
    .Event("OnExit", &TWinControl::OnExit)
    .Event("OnKeyDown", &TWinControl::OnKeyDown)
    .Event("OnKeyPress", &TWinControl::OnKeyPress)
    .Event("OnKeyUp", &TWinControl::OnKeyUp);

const auto registeredGraphicControl = RegisterClassInfo<TGraphicControl, TControl>("TGraphicControl");
const auto registeredCustomControl = RegisterClassInfo<TCustomControl, TWinControl>("TCustomControl");

} // namespace
