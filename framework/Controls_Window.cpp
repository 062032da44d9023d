// Controls: the windows of windowed controls: the window procedure, making,
// attaching and destroying handles, the message road of a windowed control,
// showing, and the notifications reflected to the child that sent them.
#include "Controls.h"
#include <commctrl.h>
#include <type_traits>
#include "Controls_Internal.h"
#include "Controls_WindowTable.h"
#include "Forms.h"

using ControlsInternal::IsWindowed;

// ---- Window bookkeeping ------------------------------------------------------------

namespace {

// The property that ties a window to its control, for FindControl on a window
// of another thread; the window procedure finds its control in the thread's
// table of controls.
const char *const kControlProp = "LumetraControl";
using TControlTable = TWindowTable<TWinControl>;
// The windows whose control is gone (destroyed before its window), each with
// the procedure of the system class it is made of: their messages go
// straight there. Kept by the thread, as the controls are: a window property
// would cost a call to the window server for each window made.
using TOrphanTable = TWindowTable<std::remove_pointer_t<WNDPROC>>;

// The control whose window CreateWindowExA is making on this thread: the
// window procedure attaches the new window to it on its first message.
thread_local TWinControl *creatingControl = nullptr;

// Child window identifiers, so WM_MEASUREITEM (which names only the
// identifier) finds its control through GetDlgItem.
int nextChildId = 0x100;

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

} // namespace

LRESULT CALLBACK StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    LRESULT result = 0;
    if (TWinControl *control = TControlTable::Find(Wnd)) {
        result = control->MainWndProc(Msg, WParam, LParam);
    } else if (WNDPROC native = TOrphanTable::Find(Wnd)) {
        // The control went first; the window finishes on its own.
        result = CallWindowProcA(native, Wnd, Msg, WParam, LParam);
        if (Msg == WM_NCDESTROY)
            TOrphanTable::Remove(Wnd, native);
        return result;
    } else if (TWinControl *creating = creatingControl) {
        creatingControl = nullptr;
        creating->AttachHandle(Wnd);
        result = creating->MainWndProc(Msg, WParam, LParam);
    } else {
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    }
    // A control detached at its window's end leaves nothing behind.
    if (Msg == WM_NCDESTROY)
        TOrphanTable::Remove(Wnd, TOrphanTable::Find(Wnd));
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

// ---- TWinControl ---------------------------------------------------------------------------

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
    Params.ExStyle |= BiDiExStyle();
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
    Params.WindowClass.hCursor = SystemCursor(IDC_ARROW);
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
    sentFontSerial_ = Font()->HandleSerial();
    // Windows may refuse sizes (a combo box's height): read back what they took.
    UpdateBounds();
    for (TControl *c : controls_)
        if (auto *w = c->AsWinControl())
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
    sentFontSerial_ = 0; // a new window holds no font of the control's yet
    TControlTable::Set(Wnd, this);
    SetPropA(Wnd, kControlProp, this);
}

void TWinControl::DetachHandle()
{
    if (handle_) {
        TControlTable::Remove(handle_, this);
        RemovePropA(handle_, kControlProp);
        // A window that outlives its control, still on the framework's
        // procedure (not on a subclass stack of its own), goes on to its
        // system class's procedure.
        if (!subclass_.Installed())
            TOrphanTable::Set(handle_, defWndProc_ ? defWndProc_ : DefWindowProcA);
    }
    subclass_.Remove();
    handle_ = nullptr;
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
    // A font given through the window (not by the control itself) may be
    // another than the control's: the next change of the control's font
    // gives its own again.
    if (Message.Msg == WM_SETFONT)
        sentFontSerial_ = 0;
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
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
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
                if (auto *w = c->AsWinControl())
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

// -- reflected notifications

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

// -- message handlers

void TWinControl::WMNCDestroy(TMessage &Message)
{
    DefaultHandler(Message);
    DetachHandle();
}

void TWinControl::CNCtlColor(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
    Message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
}

void TWinControl::CMShowingChanged(TMessage &) {}

void TWinControl::CMRecreateWnd(TMessage &) { RecreateWnd(); }
