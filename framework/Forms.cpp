#include "Forms.h"
#include <algorithm>
#include <commctrl.h>
#include "HelpIntfs.h"
#include "Menus.h"
#include "FormReader.h"
#include "TypInfo.h"

TApplication *Application = nullptr;
TScreen *Screen = nullptr;
THintWindowClass HintWindowClass = &CreateHintWindowOf<THintWindow>;

TMessageBoxHook MessageBoxHook = [](HWND Owner, const String &Text, const String &Caption, UINT Flags) {
    return MessageBoxA(Owner, Text.c_str(), Caption.c_str(), Flags);
};

namespace {

constexpr UINT_PTR kHintTimer = 1;
enum HintTimerKind { kHintNone, kHintShow, kHintHide, kHintReshow };

// The application and screen exist from start-up to shutdown.
struct FrameworkLifetime {
    FrameworkLifetime()
    {
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
    }
    ~FrameworkLifetime()
    {
        TApplication *app = Application;
        Application = nullptr;
        delete app;
        TScreen *screen = Screen;
        Screen = nullptr;
        delete screen;
    }
};
FrameworkLifetime lifetime;

String ShortHint(const String &Hint)
{
    const size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}

// The windows a modal form disables while it shows.
BOOL CALLBACK DisableWindowProc(HWND Wnd, LPARAM Data)
{
    auto *list = reinterpret_cast<std::vector<HWND> *>(Data);
    if (Wnd != list->front() && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        list->push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}

std::vector<HWND> DisableTaskWindows(HWND ActiveWindow)
{
    std::vector<HWND> list{ActiveWindow};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindowProc, reinterpret_cast<LPARAM>(&list));
    list.erase(list.begin());
    return list;
}

void EnableTaskWindows(const std::vector<HWND> &List)
{
    for (HWND w : List)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
}

} // namespace

bool IsAccel(Word VK, const String &Str)
{
    for (size_t i = 0; i + 1 < Str.size(); ++i) {
        if (Str[i] != '&')
            continue;
        if (Str[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(Str[i + 1])) == std::toupper(static_cast<int>(VK));
    }
    return false;
}

// ---- TCustomForm ------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    visible_ = false;
    color_ = clBtnFace;
    parentColor_ = false;
    parentFont_ = false;
    Brush()->SetColor(clBtnFace);
    left_ = 0;
    top_ = 0;
    width_ = 320;
    height_ = 240;
    icon_ = std::make_unique<TIcon>();
    canvas_ = std::make_unique<TControlCanvas>();
    canvas_->SetControl(this);
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::TCustomForm(TComponent *AOwner, int) : TCustomForm(AOwner) { createNew_ = true; }

TCustomForm::~TCustomForm()
{
    if (!destroyNotified_) {
        destroyNotified_ = true;
        try {
            DoDestroy();
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    if (handle_ && menu_)
        ::SetMenu(handle_, nullptr);
    if (menu_)
        menu_->SetWindowHandle(nullptr);
    if (Screen)
        Screen->RemoveForm(this);
    canvas_->FreeHandle();
}

void TCustomForm::AfterConstruction()
{
    formState_.Include(fsCreating);
    try {
        if (!createNew_)
            InitFormResource();
    } catch (...) {
        formState_.Exclude(fsCreating);
        throw;
    }
    formState_.Exclude(fsCreating);
    DoCreate();
    if (formState_.Contains(fsVisible))
        SetVisible(true);
}

void TCustomForm::BeforeDestruction()
{
    TWinControl::BeforeDestruction();
    if (!destroyNotified_) {
        destroyNotified_ = true;
        DoDestroy();
    }
}

void TCustomForm::InitFormResource()
{
    // The form's own class and every registered ancestor below TForm may have
    // a description; a form without one stays as constructed.
    InitInheritedComponent(this, ClassInfoOf<TForm>());
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    if (pendingClientWidth_ >= 0 || pendingClientHeight_ >= 0) {
        const int w = pendingClientWidth_, h = pendingClientHeight_;
        pendingClientWidth_ = pendingClientHeight_ = -1;
        if (w >= 0)
            SetClientWidth(w);
        if (h >= 0)
            SetClientHeight(h);
    }
}

void TCustomForm::DoCreate() { OnCreate(this); }
void TCustomForm::DoDestroy() { OnDestroy(this); }
void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction &Action) { OnClose(this, Action); }
void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }
void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::PaintWindow(HDC DC)
{
    TCanvasDCScope scope(canvas_.get(), DC);
    Paint();
}

// -- appearance

void TCustomForm::BorderStyles(DWORD &Style, DWORD &ExStyle) const
{
    Style = WS_CLIPCHILDREN;
    ExStyle = 0;
    TBorderIcons icons = borderIcons_;
    switch (borderStyle_) {
    case bsNone:
        Style |= WS_POPUP;
        icons = TBorderIcons();
        break;
    case bsSingle:
        Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
        Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Style |= WS_POPUP | WS_CAPTION;
        ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
        break;
    case bsToolWindow:
        Style |= WS_CAPTION;
        ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    case bsSizeToolWin:
        Style |= WS_CAPTION | WS_THICKFRAME;
        ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    }
    if (icons.Contains(biSystemMenu)) {
        Style |= WS_SYSMENU;
        if (icons.Contains(biMinimize))
            Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize))
            Style |= WS_MAXIMIZEBOX;
        if (icons.Contains(biHelp) && (borderStyle_ == bsDialog || !(Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))))
            ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop)
        ExStyle |= WS_EX_TOPMOST;
    if (formStyle_ == fsMDIChild) {
        Style |= WS_CHILD | WS_CLIPSIBLINGS;
        Style &= ~static_cast<DWORD>(WS_POPUP);
        ExStyle |= WS_EX_MDICHILD;
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (borderIcons_ == Value)
        return;
    borderIcons_ = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (formStyle_ == Value)
        return;
    formStyle_ = Value;
    RecreateWnd();
}

TWindowState TCustomForm::WindowState() const
{
    if (handle_ && showing_) {
        if (IsIconic(handle_))
            return wsMinimized;
        if (IsZoomed(handle_))
            return wsMaximized;
        return wsNormal;
    }
    return windowState_;
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    windowState_ = Value;
    if (handle_ && showing_) {
        static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(handle_, commands[Value]);
    }
}

void TCustomForm::SetMenu(TMainMenu *Value)
{
    if (menu_ == Value)
        return;
    if (menu_) {
        RemoveFreeNotification(menu_);
        if (handle_)
            ::SetMenu(handle_, nullptr);
        menu_->SetWindowHandle(nullptr);
    }
    menu_ = Value;
    if (menu_)
        FreeNotification(menu_);
    UpdateMenu();
}

void TCustomForm::UpdateMenu()
{
    if (!handle_)
        return;
    if (menu_ && formStyle_ != fsMDIChild) {
        ::SetMenu(handle_, menu_->Handle());
        menu_->SetWindowHandle(handle_);
    } else {
        ::SetMenu(handle_, nullptr);
    }
    DrawMenuBar(handle_);
}

void TCustomForm::SetIcon(TIcon *Value)
{
    icon_->Assign(Value);
    UpdateWindowIcon();
}

void TCustomForm::UpdateWindowIcon()
{
    if (!handle_)
        return;
    HICON icon = icon_->Handle();
    if (!icon && Application && Application->Icon())
        icon = Application->Icon()->Handle();
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void TCustomForm::SetAlphaBlend(bool Value)
{
    if (alphaBlend_ == Value)
        return;
    alphaBlend_ = Value;
    RecreateWnd();
}

void TCustomForm::SetAlphaBlendValue(Byte Value)
{
    alphaBlendValue_ = Value;
    if (handle_ && alphaBlend_)
        SetLayeredWindowAttributes(handle_, 0, Value, LWA_ALPHA);
}

TRect TCustomForm::NonClientInsets()
{
    if (handle_ && !IsIconic(handle_)) {
        RECT window, client;
        GetWindowRect(handle_, &window);
        GetClientRect(handle_, &client);
        POINT origin{0, 0};
        ::ClientToScreen(handle_, &origin);
        return TRect(origin.x - window.left, origin.y - window.top, window.right - origin.x - client.right,
                     window.bottom - origin.y - client.bottom);
    }
    // A form placed inside a control is a plain child window.
    if (Parent())
        return TRect(0, 0, 0, 0);
    DWORD style, exStyle;
    BorderStyles(style, exStyle);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, menu_ != nullptr, exStyle);
    return TRect(-frame.left, -frame.top, frame.right, frame.bottom);
}

TRect TCustomForm::ClientRect()
{
    if (handle_)
        return TWinControl::ClientRect();
    // While a form description is read, the client size it names holds until
    // Loaded (the menu that changes the frame may come later).
    const TRect insets = NonClientInsets();
    const int w = pendingClientWidth_ >= 0 ? pendingClientWidth_
                                           : std::max<int>(width_ - insets.Left - insets.Right, 0);
    const int h = pendingClientHeight_ >= 0 ? pendingClientHeight_
                                            : std::max<int>(height_ - insets.Top - insets.Bottom, 0);
    return TRect(0, 0, w, h);
}

void TCustomForm::SetClientWidth(int Value)
{
    CheckControlExtent(Value, "ClientWidth");
    const TRect insets = NonClientInsets();
    if (ComponentState().Contains(csLoading) && !handle_) {
        pendingClientWidth_ = Value;
        width_ = Value + insets.Left + insets.Right;
        return;
    }
    SetWidth(Value + insets.Left + insets.Right);
}

void TCustomForm::SetClientHeight(int Value)
{
    CheckControlExtent(Value, "ClientHeight");
    const TRect insets = NonClientInsets();
    if (ComponentState().Contains(csLoading) && !handle_) {
        pendingClientHeight_ = Value;
        height_ = Value + insets.Top + insets.Bottom;
        return;
    }
    SetHeight(Value + insets.Top + insets.Bottom);
}

void TCustomForm::AlignControls(TControl *AControl, TRect &Rect)
{
    TWinControl::AlignControls(AControl, Rect);
    // The MDI client window takes what the aligned controls leave.
    if (clientHandle_)
        SetWindowPos(clientHandle_, HWND_BOTTOM, Rect.Left, Rect.Top, std::max<int>(Rect.Width(), 0),
                     std::max<int>(Rect.Height(), 0), SWP_NOACTIVATE);
}

// -- window

void TCustomForm::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    if (Parent()) {
        // A form placed inside a control is an ordinary child window.
        return;
    }
    DWORD style, exStyle;
    BorderStyles(style, exStyle);
    Params.Style = style;
    Params.ExStyle = exStyle;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (alphaBlend_)
        Params.ExStyle |= WS_EX_LAYERED;
    Params.WindowClass.style = CS_DBLCLKS;
    if (formStyle_ == fsMDIChild) {
        TCustomForm *main = Application ? Application->MainForm() : nullptr;
        if (!main || main->FormStyle() != fsMDIForm)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        main->HandleNeeded();
        Params.WndParent = main->ClientHandle();
    } else {
        Params.WndParent = Application ? Application->Handle() : nullptr;
    }
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    if (formStyle_ == fsMDIForm && !clientHandle_) {
        CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
        RECT r;
        GetClientRect(handle_, &r);
        clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                            WS_VSCROLL | WS_HSCROLL,
                                        0, 0, r.right, r.bottom, handle_, nullptr,
                                        GetModuleHandleA(nullptr), &ccs);
    }
    UpdateMenu();
    UpdateWindowIcon();
    if (alphaBlend_)
        SetLayeredWindowAttributes(handle_, 0, alphaBlendValue_, LWA_ALPHA);
}

void TCustomForm::DestroyWnd()
{
    if (handle_ && menu_) {
        ::SetMenu(handle_, nullptr);
        menu_->SetWindowHandle(nullptr);
    }
    TWinControl::DestroyWnd();
    clientHandle_ = nullptr;
}

void TCustomForm::DefWndProc(TMessage &Message)
{
    if (!handle_)
        return;
    if (formStyle_ == fsMDIChild && !Parent()) {
        Message.Result = DefMDIChildProcA(handle_, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    if (formStyle_ == fsMDIForm && clientHandle_) {
        Message.Result = DefFrameProcA(handle_, clientHandle_, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TWinControl::DefWndProc(Message);
}

void TCustomForm::WndProc(TMessage &Message) { TWinControl::WndProc(Message); }

void TCustomForm::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); break;
    case WM_CLOSE: WMClose(Message); break;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(Message); break;
    case WM_SYSCOMMAND: WMSysCommand(Message); break;
    case WM_INITMENUPOPUP: WMInitMenuPopup(Message); break;
    case CM_ACTIVATE: CMActivate(Message); break;
    case CM_DEACTIVATE: CMDeactivate(Message); break;
    case CM_RELEASE: CMRelease(Message); break;
    case CM_ICONCHANGED: CMIconChanged(Message); break;
    case CM_MENUCHANGED: CMMenuChanged(Message); break;
    case WM_MDIACTIVATE:
    case WM_SIZE:
    case WM_DESTROY:
        if (formStyle_ == fsMDIChild)
            MDIChildMenuEvent(Message);
        else
            TWinControl::Dispatch(Message);
        break;
    case WM_MENUSELECT: {
        TMenuItem *item = menu_ ? menu_->FindSelectedItem(Message) : nullptr;
        if (Application)
            Application->SetHint(item ? item->Hint() : String());
        DefaultHandler(Message);
        break;
    }
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomForm::WMActivate(TMessage &Message)
{
    const bool activating = LOWORD(Message.WParam) != WA_INACTIVE;
    active_ = activating;
    if (activating) {
        if (Screen)
            Screen->SetActiveForm(this);
        Perform(CM_ACTIVATE);
        if (!HIWORD(Message.WParam)) {
            if (activeControl_ && activeControl_->CanFocus() && activeControl_->HandleAllocated()) {
                ::SetFocus(activeControl_->WindowHandle());
                Message.Result = 0;
                return;
            }
        }
        DefaultHandler(Message);
        return;
    }
    Perform(CM_DEACTIVATE);
    DefaultHandler(Message);
}

void TCustomForm::MDIChildMenuEvent(TMessage &Message)
{
    // The frame's bar shows this child's menu while it is the active
    // maximized child.
    HWND client = handle_ ? GetParent(handle_) : nullptr;
    auto *frame = client ? dynamic_cast<TCustomForm *>(FindControl(GetParent(client))) : nullptr;
    if (Message.Msg == WM_DESTROY && frame && menu_ && frame->Menu() && frame->Menu()->Merged() == menu_)
        frame->Menu()->Merge(nullptr);
    TWinControl::Dispatch(Message);
    if (Message.Msg != WM_DESTROY)
        UpdateMDIMenuMerge(frame);
}

void TCustomForm::WMClose(TMessage &) { Close(); }

void TCustomForm::WMGetMinMaxInfo(TMessage &Message)
{
    DefaultHandler(Message);
    auto *mmi = reinterpret_cast<MINMAXINFO *>(Message.LParam);
    if (!mmi)
        return;
    TSizeConstraints *c = Constraints();
    if (c->MinWidth() > 0) mmi->ptMinTrackSize.x = c->MinWidth();
    if (c->MinHeight() > 0) mmi->ptMinTrackSize.y = c->MinHeight();
    if (c->MaxWidth() > 0) {
        mmi->ptMaxTrackSize.x = c->MaxWidth();
        mmi->ptMaxSize.x = std::min<LONG>(mmi->ptMaxSize.x, c->MaxWidth());
    }
    if (c->MaxHeight() > 0) {
        mmi->ptMaxTrackSize.y = c->MaxHeight();
        mmi->ptMaxSize.y = std::min<LONG>(mmi->ptMaxSize.y, c->MaxHeight());
    }
    Message.Result = 0;
}

void TCustomForm::WMSysCommand(TMessage &Message)
{
    if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
        DefaultHandler(Message);
        Application->OnMinimize(Application);
        return;
    }
    DefaultHandler(Message);
}

void TCustomForm::WMInitMenuPopup(TMessage &Message)
{
    if (menu_)
        menu_->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    DefaultHandler(Message);
}

void TCustomForm::WMMenuCommand(TMessage &Message) { DefaultHandler(Message); }

void TCustomForm::WMCommand(TMessage &Message)
{
    if (Message.LParam == 0 && HIWORD(Message.WParam) <= 1 && menu_ &&
        menu_->DispatchCommand(LOWORD(Message.WParam))) {
        Message.Result = 0;
        return;
    }
    TWinControl::WMCommand(Message);
}

void TCustomForm::WMDrawItem(TMessage &Message)
{
    DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (dis && dis->CtlType == ODT_MENU) {
        const bool topLevel = menu_ && reinterpret_cast<HMENU>(dis->hwndItem) == menu_->Handle();
        if (DrawMenuItem(dis, topLevel)) {
            Message.Result = TRUE;
            return;
        }
    }
    TWinControl::WMDrawItem(Message);
}

void TCustomForm::WMMeasureItem(TMessage &Message)
{
    MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (mis && mis->CtlType == ODT_MENU && MeasureMenuItem(handle_, mis)) {
        Message.Result = TRUE;
        return;
    }
    TWinControl::WMMeasureItem(Message);
}

void TCustomForm::WMPaint(TMessage &Message) { PaintHandler(Message); }

void TCustomForm::WMSetFocus(TMessage &Message)
{
    if (!SetFocusedControl(this))
        return;
    DefaultHandler(Message);
}

void TCustomForm::CMActivate(TMessage &) { Activate(); }
void TCustomForm::CMDeactivate(TMessage &) { Deactivate(); }

void TCustomForm::CMRelease(TMessage &)
{
    BeforeDestruction();
    delete this;
}

void TCustomForm::CMIconChanged(TMessage &) { UpdateWindowIcon(); }
void TCustomForm::CMMenuChanged(TMessage &) { UpdateMenu(); }

// -- focus

void TCustomForm::SetActiveControl(TWinControl *Control)
{
    if (activeControl_ == Control)
        return;
    if (ComponentState().Contains(csLoading)) {
        activeControl_ = Control;
        return;
    }
    if (Control && (Control == this || ::GetParentForm(Control) != this || !Control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = Control;
    if (!ComponentState().Contains(csLoading) && handle_ && showing_ && active_)
        ::SetFocus(Control ? Control->Handle() : handle_);
}

void TCustomForm::FocusControl(TWinControl *Control)
{
    if (Control == this) {
        SetFocus();
        return;
    }
    const bool wasActive = active_;
    activeControl_ = nullptr;
    SetActiveControl(Control);
    if (!wasActive && handle_ && showing_ && Control)
        ::SetFocus(Control->Handle());
}

void TCustomForm::DefocusControl(TWinControl *Control, bool Removing)
{
    if (!Control)
        return;
    if (Removing && focusedControl_ && Control->ContainsControl(focusedControl_))
        focusedControl_ = Control->Parent();
    if (activeControl_ && Control->ContainsControl(activeControl_)) {
        const bool hadFocus = activeControl_->Focused();
        activeControl_ = nullptr;
        if (hadFocus && handle_)
            ::SetFocus(handle_);
    }
}

void TCustomForm::ControlRemoving(TControl *Control)
{
    auto *w = dynamic_cast<TWinControl *>(Control);
    if (!w)
        return;
    if (activeControl_ && w->ContainsControl(activeControl_))
        activeControl_ = nullptr;
    if (focusedControl_ && w->ContainsControl(focusedControl_))
        focusedControl_ = nullptr;
    if (Screen && Screen->ActiveControl() && w->ContainsControl(Screen->ActiveControl()))
        Screen->SetActiveControl(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl *Control)
{
    if (focusedControl_ == Control)
        return true;
    TWinControl *old = focusedControl_;
    focusedControl_ = Control;
    if (Control && Control != this)
        activeControl_ = Control;
    if (Screen) {
        Screen->SetActiveControl(Control);
        Screen->SetActiveForm(this);
    }
    // CM_EXIT up from the old control to below the common ancestor...
    for (TWinControl *c = old; c && c != this && !(Control && c->ContainsControl(Control)); c = c->Parent()) {
        c->Perform(CM_EXIT);
        if (focusedControl_ != Control)
            return false;
    }
    // ...and CM_ENTER down to the new one.
    std::vector<TWinControl *> chain;
    for (TWinControl *c = Control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Perform(CM_ENTER);
        if (focusedControl_ != Control)
            return false;
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (activeControl_ && activeControl_->CanFocus())
        ::SetFocus(activeControl_->Handle());
    else
        ::SetFocus(Handle());
}

bool TCustomForm::CanFocus() { return Visible() && Enabled() && handle_ != nullptr; }

bool TCustomForm::IsShortCut(TMessage &Message) { return menu_ && menu_->IsShortCut(Message); }

void TCustomForm::CMDialogKey(TMessage &Message)
{
    const Word key = static_cast<Word>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    switch (key) {
    case VK_TAB:
        if (!shift.Contains(ssCtrl)) {
            SelectNext(activeControl_, !shift.Contains(ssShift), true);
            Message.Result = 1;
            return;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (activeControl_ && activeControl_->Parent()) {
            activeControl_->Parent()->SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN, false);
            Message.Result = 1;
        }
        return;
    default:
        break;
    }
    TWinControl::CMDialogKey(Message);
}

// -- MDI

int TCustomForm::MDIChildCount() const
{
    int n = 0;
    if (clientHandle_ && Screen)
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm *f = Screen->Forms(i);
            if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->WindowHandle()) == clientHandle_)
                ++n;
        }
    return n;
}

TCustomForm *TCustomForm::MDIChildren(int Index) const
{
    if (clientHandle_ && Screen)
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm *f = Screen->Forms(i);
            if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->WindowHandle()) == clientHandle_) {
                if (Index == 0)
                    return f;
                --Index;
            }
        }
    throw EListError("MDI child index out of bounds");
}

TCustomForm *TCustomForm::ActiveMDIChild() const
{
    if (!clientHandle_)
        return nullptr;
    auto *wnd = reinterpret_cast<HWND>(SendMessageA(clientHandle_, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TCustomForm *>(FindControl(wnd));
}

// -- showing and closing

bool TCustomForm::ShouldShow() const
{
    if (Parent())
        return TWinControl::ShouldShow();
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return false;
    return Visible();
}

void TCustomForm::SetVisible(bool Value)
{
    if (formState_.Contains(fsCreating) || ComponentState().Contains(csLoading)) {
        if (Value)
            formState_.Include(fsVisible);
        else
            formState_.Exclude(fsVisible);
        return;
    }
    TWinControl::SetVisible(Value);
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (handle_ && showing_ && !Parent())
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (handle_ && showing_ && !Parent() && formStyle_ != fsMDIChild)
        SetForegroundWindow(handle_);
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::PlaceOnFirstShow()
{
    if (Parent() || formStyle_ == fsMDIChild)
        return;
    TRect area = Screen ? Screen->WorkAreaRect() : TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int x = left_, y = top_;
    TCustomForm *center = nullptr;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        x = area.Left + (area.Width() - width_) / 2;
        y = area.Top + (area.Height() - height_) / 2;
        break;
    case poMainFormCenter:
        center = Application ? Application->MainForm() : nullptr;
        break;
    case poOwnerFormCenter:
        center = dynamic_cast<TCustomForm *>(Owner());
        if (!center && Application)
            center = Application->MainForm();
        break;
    default:
        return;
    }
    if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        if (center && center != this) {
            x = center->Left() + (center->Width() - width_) / 2;
            y = center->Top() + (center->Height() - height_) / 2;
        } else {
            x = area.Left + (area.Width() - width_) / 2;
            y = area.Top + (area.Height() - height_) / 2;
        }
    }
    // Keep the form on the work area.
    x = std::max<int>(area.Left, std::min<int>(x, area.Right - width_));
    y = std::max<int>(area.Top, std::min<int>(y, area.Bottom - height_));
    SetBounds(x, y, width_, height_);
}

void TCustomForm::CMShowingChanged(TMessage &)
{
    if (!handle_)
        return;
    const bool recreating = controlState_.Contains(csRecreating);
    if (showing_) {
        formState_.Include(fsShowing);
        try {
            if (!recreating)
                DoShow();
        } catch (...) {
            formState_.Exclude(fsShowing);
            throw;
        }
        formState_.Exclude(fsShowing);
        if (!recreating)
            PlaceOnFirstShow();
        // The main form stands for the program on the taskbar (the hidden
        // application window that owns every form has no button there).
        if (!Parent() && formStyle_ != fsMDIChild && Application && Application->MainForm() == this) {
            const LONG_PTR ex = GetWindowLongPtrA(handle_, GWL_EXSTYLE);
            if (!(ex & WS_EX_APPWINDOW))
                SetWindowLongPtrA(handle_, GWL_EXSTYLE, ex | WS_EX_APPWINDOW);
        }
        int command = SW_SHOWNORMAL;
        if (windowState_ == wsMaximized)
            command = SW_SHOWMAXIMIZED;
        else if (windowState_ == wsMinimized)
            command = SW_SHOWMINIMIZED;
        ShowWindow(handle_, command);
        if (formStyle_ == fsMDIChild && clientHandle_ == nullptr && GetParent(handle_))
            SendMessageA(GetParent(handle_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(handle_), 0);
        if (!activeControl_ && !recreating && active_)
            SelectFirst();
    } else {
        if (!recreating)
            DoHide();
        if (Screen && Screen->ActiveForm() == this)
            Screen->SetActiveForm(nullptr);
        ShowWindow(handle_, SW_HIDE);
        active_ = false;
    }
}

void TCustomForm::Close()
{
    if (formState_.Contains(fsModal)) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (formStyle_ == fsMDIChild)
        action = borderIcons_.Contains(biMinimize) ? caMinimize : caNone;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

bool TCustomForm::CloseQuery()
{
    if (formStyle_ == fsMDIForm) {
        for (int i = 0; i < MDIChildCount(); ++i)
            if (!MDIChildren(i)->CloseQuery())
                return false;
    }
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Release()
{
    if (Application && Application->Handle())
        PostMessageA(Application->Handle(), CM_RELEASE, 0, reinterpret_cast<LPARAM>(this));
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: modalResult_ = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

int TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || formState_.Contains(fsModal) || formStyle_ == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (HWND capture = GetCapture())
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    if (Application)
        Application->CancelHint();
    formState_.Include(fsModal);
    HWND previous = GetActiveWindow();
    HandleNeeded();
    std::vector<HWND> disabled = DisableTaskWindows(handle_);
    modalResult_ = mrNone;
    if (Application)
        ++Application->modalLevel_;
    auto finish = [&]() {
        if (Application)
            --Application->modalLevel_;
        EnableTaskWindows(disabled);
        if (previous && IsWindow(previous))
            SetActiveWindow(previous);
        if (handle_)
            SetVisible(false);
        formState_.Exclude(fsModal);
    };
    try {
        Show();
        while (modalResult_ == mrNone) {
            if (!Application) {
                modalResult_ = mrCancel;
                break;
            }
            Application->HandleMessage();
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        }
    } catch (...) {
        finish();
        throw;
    }
    const TModalResult result = modalResult_;
    finish();
    return result;
}

// ---- TFrame ---------------------------------------------------------------------------------

TFrame::TFrame(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    width_ = 320;
    height_ = 240;
}

// ---- THintWindow ---------------------------------------------------------------------------

THintWindow::THintWindow(TComponent *AOwner) : TCustomControl(AOwner)
{
    visible_ = false;
    color_ = clInfoBk;
    parentColor_ = false;
    parentFont_ = false;
    Brush()->SetColor(clInfoBk);
    if (Screen)
        Font()->Assign(Screen->HintFont());
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void THintWindow::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_NCHITTEST) {
        WMNCHitTest(Message);
        return;
    }
    TCustomControl::Dispatch(Message);
}

void THintWindow::WMNCHitTest(TMessage &Message) { Message.Result = HTTRANSPARENT; }

TRect THintWindow::CalcHintRect(int MaxWidth, const String &AHint, void *)
{
    RECT r{0, 0, MaxWidth, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r,
              DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const String &AHint)
{
    SetCaption(AHint);
    // Keep the window on the screen.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (Rect.Right > sw)
        OffsetRect(Rect, sw - Rect.Right, 0);
    if (Rect.Left < 0)
        OffsetRect(Rect, -Rect.Left, 0);
    if (Rect.Bottom > sh)
        OffsetRect(Rect, 0, sh - Rect.Bottom);
    if (Rect.Top < 0)
        OffsetRect(Rect, 0, -Rect.Top);
    left_ = Rect.Left;
    top_ = Rect.Top;
    width_ = Rect.Width();
    height_ = Rect.Height();
    HWND wnd = Handle();
    SetWindowPos(wnd, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String &AHint, void *) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(const MSG &Msg)
{
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN || Msg.message == WM_MBUTTONDOWN ||
           Msg.message == WM_NCLBUTTONDOWN || Msg.message == WM_NCRBUTTONDOWN || Msg.message == WM_ACTIVATEAPP;
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint()
{
    TRect r = ClientRect();
    r.Left += 2;
    r.Top += 1;
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    c->TextRect(r, text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---- TApplication --------------------------------------------------------------------------

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner), icon_(std::make_unique<TIcon>())
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TApplication";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    String name = path;
    const size_t slash = name.find_last_of("\\/:");
    if (slash != String::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != String::npos)
        name.erase(dot);
    title_ = name;
    handle_ = CreateWindowExA(WS_EX_TOOLWINDOW, "TApplication", title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (handle_)
        SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Threads wake the loop through the application window; exceptions caught
    // at the edge of any callback are shown here.
    ::WakeMainThread = [] {
        if (Application)
            Application->WakeMainThread();
    };
    ApplicationHandleException = [](TObject *Sender, std::exception_ptr E) {
        if (Application)
            Application->HandleException(Sender, E);
    };
}

TApplication::~TApplication()
{
    CancelHint();
    // Forms see OnDestroy while they are still whole.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto *form = dynamic_cast<TCustomForm *>(Components(i)))
            if (!form->destroyNotified_) {
                try {
                    form->BeforeDestruction();
                } catch (...) {
                }
            }
    DestroyComponents();
    mainForm_ = nullptr;
    delete hintWindow_;
    hintWindow_ = nullptr;
    if (handle_) {
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
}

void TApplication::Initialize()
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

String TApplication::ExeName() const
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return String(path, n);
}

void TApplication::SetTitle(const String &Value)
{
    title_ = Value;
    if (handle_)
        SetWindowTextA(handle_, Value.c_str());
}

void TApplication::SetIcon(TIcon *Value)
{
    icon_->Assign(Value);
    if (handle_)
        SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
}

void TApplication::CreateForm(const TClassInfo *FormClass, TCustomForm *&Reference)
{
    Reference = nullptr;
    if (!FormClass || !FormClass->InheritsFrom(ClassInfoOf<TCustomForm>()))
        throw EInvalidOperation("Not a form class");
    // The class's factory makes the form with this owner and runs its
    // AfterConstruction (which reads its resource).
    TObject *made = FormClass->Create(this);
    auto *form = dynamic_cast<TCustomForm *>(made);
    if (!form) {
        delete made;
        throw EInvalidOperation("Not a form class");
    }
    Reference = form;
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    if (showMainForm_)
        mainForm_->Show();
    do {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    } while (!terminated_);
}

bool TApplication::ProcessMessage(MSG &Msg)
{
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    OnMessage(Msg, handled);
    if (!handled && !IsHintMsg(Msg) && !IsMDIMsg(Msg) && !IsKeyMsg(Msg)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return true;
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage()
{
    MSG msg;
    if (!ProcessMessage(msg))
        Idle(msg);
}

void TApplication::Idle(const MSG &)
{
    bool done = true;
    try {
        OnIdle(this, done);
        if (CheckSynchronize(0))
            done = false;
    } catch (...) {
        HandleException(this);
    }
    if (done && !terminated_)
        WaitMessage();
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(MSG &Msg)
{
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST)
        return false;
    TWinControl *control = nullptr;
    for (HWND w = Msg.hwnd; w && !control; w = GetParent(w))
        control = FindControl(w);
    if (!control || !control->HandleAllocated())
        return false;
    return SendMessageA(control->WindowHandle(), CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::IsHintMsg(MSG &Msg)
{
    if (hintWindow_ && hintActive_ && hintWindow_->IsHintMsg(Msg))
        CancelHint();
    return false;
}

bool TApplication::IsMDIMsg(MSG &Msg)
{
    if (!mainForm_ || mainForm_->FormStyle() != fsMDIForm || !mainForm_->ClientHandle())
        return false;
    if (!mainForm_->ActiveMDIChild())
        return false;
    return TranslateMDISysAccel(mainForm_->ClientHandle(), &Msg) != FALSE;
}

void TApplication::Minimize()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        ShowWindow(mainForm_->WindowHandle(), SW_MINIMIZE);
    OnMinimize(this);
}

void TApplication::Restore()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        ShowWindow(mainForm_->WindowHandle(), SW_RESTORE);
    OnRestore(this);
}

void TApplication::BringToFront()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        SetForegroundWindow(mainForm_->WindowHandle());
}

// -- help

bool TApplication::HelpContext(int Context)
{
    bool callHelp = true;
    bool result = OnHelp(HELP_CONTEXT, Context, callHelp);
    if (callHelp) {
        GetHelpSystem()->ShowContextHelp(Context, CurrentHelpFile());
        result = true;
    }
    return result;
}

bool TApplication::HelpCommand(int Command, std::intptr_t Data)
{
    bool callHelp = true;
    bool result = OnHelp(static_cast<Word>(Command), Data, callHelp);
    if (callHelp)
        result = GetHelpSystem()->Hook(reinterpret_cast<std::intptr_t>(handle_), CurrentHelpFile(),
                                       static_cast<Word>(Command), Data);
    return result;
}

bool TApplication::HelpKeyword(const String &Keyword)
{
    bool callHelp = true;
    bool result = OnHelp(HELP_COMMAND, reinterpret_cast<std::intptr_t>(Keyword.c_str()), callHelp);
    if (callHelp) {
        GetHelpSystem()->ShowHelp(Keyword, CurrentHelpFile());
        result = true;
    }
    return result;
}

bool TApplication::HelpJump(const String &JumpID)
{
    bool callHelp = true;
    bool result = OnHelp(HELP_COMMAND, reinterpret_cast<std::intptr_t>(JumpID.c_str()), callHelp);
    if (callHelp) {
        GetHelpSystem()->ShowTopicHelp(JumpID, CurrentHelpFile());
        result = true;
    }
    return result;
}

bool TApplication::HelpShowTableOfContents()
{
    GetHelpSystem()->ShowTableOfContents();
    return true;
}

// -- exceptions and messages

void TApplication::HandleException(TObject *Sender) { HandleException(Sender, std::current_exception()); }

void TApplication::HandleException(TObject *Sender, std::exception_ptr error)
{
    if (!error || handlingException_)
        return;
    handlingException_ = true;
    try {
        auto report = [&](Exception *E) {
            if (OnException)
                OnException(Sender, E);
            else
                ShowException(E);
        };
        try {
            std::rethrow_exception(error);
        } catch (const EAbort &) {
        } catch (Exception &e) {
            report(&e);
        } catch (const std::exception &e) {
            Exception wrapped(e.what());
            report(&wrapped);
        } catch (...) {
            Exception wrapped("Unknown exception");
            report(&wrapped);
        }
    } catch (...) {
        // Showing the error failed as well: nothing more can be done here.
    }
    handlingException_ = false;
}

void TApplication::ShowException(const Exception *E)
{
    String text = E ? E->Message() : String();
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

void TApplication::ShowException(const std::exception &E)
{
    Exception wrapped(E.what());
    ShowException(&wrapped);
}

int TApplication::MessageBox(const String &Text, const String &Caption, UINT Flags)
{
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = handle_;
    return MessageBoxHook ? MessageBoxHook(owner, Text, Caption, Flags) : 0;
}

// -- hints

void TApplication::SetShowHint(bool Value)
{
    if (showHint_ == Value)
        return;
    showHint_ = Value;
    if (!Value)
        CancelHint();
}

void TApplication::SetHint(const String &Value)
{
    if (hint_ == Value)
        return;
    hint_ = Value;
    OnHint(this);
}

void TApplication::StartHintTimer(int Value, int Kind)
{
    StopHintTimer();
    hintTimerKind_ = Kind;
    if (handle_)
        SetTimer(handle_, kHintTimer, static_cast<UINT>(std::max(Value, 1)), nullptr);
}

void TApplication::StopHintTimer()
{
    if (hintTimerKind_ != kHintNone && handle_)
        KillTimer(handle_, kHintTimer);
    hintTimerKind_ = kHintNone;
}

void TApplication::HideHint()
{
    if (hintWindow_) {
        THintWindow *w = hintWindow_;
        hintWindow_ = nullptr;
        delete w;
    }
    hintActive_ = false;
}

void TApplication::CancelHint()
{
    StopHintTimer();
    HideHint();
    hintControl_ = nullptr;
}

void TApplication::HintMouseMessage(TControl *Control, TMessage &Message)
{
    if (Message.Msg == WM_MOUSELEAVE) {
        // Leaving for a window of ours sends a mouse move there next.
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (!under || !FindControl(under))
            CancelHint();
        return;
    }
    if (Message.Msg != WM_MOUSEMOVE)
        return;
    // The control whose hint counts: the nearest with hints on and a text.
    TControl *c = Control;
    while (c && (c->GetHint().empty() || !c->EffectiveShowHint()))
        c = c->Parent();
    if (!showHint_ || !c) {
        if (hintControl_ || hintActive_)
            CancelHint();
        return;
    }
    POINT p;
    GetCursorPos(&p);
    if (c == hintControl_) {
        if (hintActive_ && !hintCursorRect_.Contains(TPoint(p)))
            CancelHint();
        return;
    }
    const bool wasShowing = hintActive_;
    HideHint();
    hintControl_ = c;
    StartHintTimer(wasShowing ? hintShortPause_ : hintPause_, kHintShow);
}

void TApplication::HintTimerExpired()
{
    const int kind = hintTimerKind_;
    StopHintTimer();
    switch (kind) {
    case kHintShow: {
        POINT p;
        GetCursorPos(&p);
        ActivateHint(p);
        break;
    }
    case kHintHide:
        HideHint();
        break;
    default:
        break;
    }
}

void TApplication::ActivateHint(const TPoint &CursorPos)
{
    TControl *control = hintControl_;
    if (!control || !showHint_)
        return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = ::HintWindowClass;
    info.HintPos = TPoint(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4);
    info.HintMaxWidth = Screen ? Screen->Width() : GetSystemMetrics(SM_CXSCREEN);
    info.HintColor = hintColor_;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.ReshowTimeout = 0;
    info.HideTimeout = hintHidePause_;
    info.HintStr = ShortHint(control->GetHint());
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow)
        OnShowHint(info.HintStr, canShow, info);
    // The handler may have let the control go.
    if (hintControl_ != control)
        return;
    if (!canShow || info.HintStr.empty()) {
        HideHint();
        return;
    }
    HideHint();
    THintWindowClass make = info.HintWindowClass ? info.HintWindowClass : ::HintWindowClass;
    hintWindow_ = make ? make(nullptr) : nullptr;
    if (!hintWindow_)
        return;
    hintWindow_->SetColor(info.HintColor);
    hintWindow_->Brush()->SetColor(info.HintColor);
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    hintWindow_->ActivateHintData(r, info.HintStr, info.HintData);
    hintActive_ = true;
    const TPoint topLeft = control->ClientToScreen(info.CursorRect.TopLeft());
    hintCursorRect_ = TRect(topLeft.X, topLeft.Y, topLeft.X + info.CursorRect.Width(),
                            topLeft.Y + info.CursorRect.Height());
    if (info.HideTimeout > 0)
        StartHintTimer(info.HideTimeout, kHintHide);
}

void TApplication::ShowHintFor(TControl *Control, const TPoint &ScreenPos)
{
    hintControl_ = Control;
    ActivateHint(ScreenPos);
}

// -- hooks

void TApplication::HookMainWindow(TWindowHook Hook)
{
    if (std::find(hooks_.begin(), hooks_.end(), Hook) == hooks_.end())
        hooks_.push_back(Hook);
}

void TApplication::UnhookMainWindow(TWindowHook Hook)
{
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), Hook), hooks_.end());
}

void TApplication::ControlDestroyed(TControl *Control)
{
    if (hintControl_ == Control)
        CancelHint();
    if (hintWindow_ == Control)
        hintWindow_ = nullptr;
    if (mainForm_ == Control)
        mainForm_ = nullptr;
}

void TApplication::WakeMainThread()
{
    if (handle_)
        PostMessageA(handle_, CM_SYNCHRONIZE, 0, 0);
}

LRESULT CALLBACK TApplication::AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto *app = reinterpret_cast<TApplication *>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (!app)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    TMessage m{Msg, WParam, LParam, 0};
    try {
        app->WndProc(m);
    } catch (...) {
        app->HandleException(app);
    }
    return m.Result;
}

void TApplication::WndProc(TMessage &Message)
{
    // Hooks first; a copy, as a hook may unhook itself.
    std::vector<TWindowHook> hooks = hooks_;
    for (TWindowHook &hook : hooks)
        if (hook(Message))
            return;
    switch (Message.Msg) {
    case WM_CLOSE:
        if (mainForm_)
            mainForm_->Close();
        return;
    case WM_TIMER:
        if (Message.WParam == kHintTimer) {
            HintTimerExpired();
            return;
        }
        break;
    case WM_ACTIVATEAPP:
        active_ = Message.WParam != 0;
        if (active_)
            OnActivate(this);
        else {
            CancelHint();
            OnDeactivate(this);
        }
        break;
    case WM_ENDSESSION:
        if (Message.WParam)
            Terminate();
        return;
    case WM_QUERYENDSESSION:
        Message.Result = 1;
        return;
    case CM_RELEASE: {
        auto *form = reinterpret_cast<TCustomForm *>(Message.LParam);
        if (Screen)
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (Screen->Forms(i) == form) {
                    form->BeforeDestruction();
                    delete form;
                    break;
                }
        return;
    }
    case CM_SYNCHRONIZE:
        CheckSynchronize(0);
        return;
    default:
        break;
    }
    Message.Result = DefWindowProcA(handle_, Message.Msg, Message.WParam, Message.LParam);
}

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent *AOwner)
    : TComponent(AOwner), menuFont_(std::make_unique<TFont>()), hintFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>())
{
    ResetFonts();
}

TScreen::~TScreen() = default;

void TScreen::ResetFonts()
{
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        auto take = [](TFont *font, const LOGFONTA &lf) {
            HFONT f = CreateFontIndirectA(&lf);
            if (f) {
                font->SetHandle(f);
                DeleteObject(f);
            }
        };
        take(menuFont_.get(), ncm.lfMenuFont);
        take(hintFont_.get(), ncm.lfStatusFont);
        LOGFONTA icon{};
        if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0))
            take(iconFont_.get(), icon);
    }
    hintFont_->SetColor(clInfoText);
}

namespace {
int CALLBACK AddFontFamily(const LOGFONTA *Font, const TEXTMETRICA *, DWORD, LPARAM Data)
{
    auto *list = reinterpret_cast<TStringList *>(Data);
    // Vertical variants ("@Font") are not families of their own.
    if (Font->lfFaceName[0] != '@')
        list->Add(Font->lfFaceName);
    return 1;
}
} // namespace

TStrings *TScreen::Fonts()
{
    if (!fonts_) {
        auto list = std::make_unique<TStringList>();
        list->SetSorted(true);
        list->SetDuplicates(dupIgnore);
        HDC dc = GetDC(nullptr);
        LOGFONTA lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExA(dc, &lf, AddFontFamily, reinterpret_cast<LPARAM>(list.get()), 0);
        ReleaseDC(nullptr, dc);
        fonts_ = std::move(list);
    }
    return fonts_.get();
}

TCustomForm *TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount())
        throw EListError("Form index out of bounds (" + std::to_string(Index) + ")");
    return forms_[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm *Form)
{
    if (std::find(forms_.begin(), forms_.end(), Form) == forms_.end())
        forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm *Form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    if (activeForm_ == Form) {
        activeForm_ = nullptr;
        activeControl_ = nullptr;
    }
}

void TScreen::SetActiveForm(TCustomForm *Form)
{
    if (activeForm_ == Form)
        return;
    activeForm_ = Form;
    OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl *Control)
{
    if (activeControl_ == Control)
        return;
    activeControl_ = Control;
    OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor Value)
{
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    if (Value != crDefault) {
        ::SetCursor(Cursors(Value));
        return;
    }
    // Back to the default: let the window under the cursor choose.
    POINT p;
    GetCursorPos(&p);
    HWND wnd = WindowFromPoint(p);
    if (wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId())
        SendMessageA(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                     MAKELPARAM(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
}

HCURSOR TScreen::Cursors(TCursor Index)
{
    for (auto &entry : cursors_)
        if (entry.first == Index)
            return entry.second;
    LPCSTR id = IDC_ARROW;
    switch (Index) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
    }
    return LoadCursor(nullptr, id);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    for (auto &entry : cursors_)
        if (entry.first == Index) {
            entry.second = Handle;
            return;
        }
    cursors_.emplace_back(Index, Handle);
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
int TScreen::DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

TRect TScreen::DesktopRect() const
{
    return Bounds(DesktopLeft(), DesktopTop(), DesktopWidth(), DesktopHeight());
}

TRect TScreen::WorkAreaRect() const
{
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return TRect(0, 0, Width(), Height());
    return r;
}

int TScreen::MonitorCount() const { return GetSystemMetrics(SM_CMONITORS); }
int TScreen::PixelsPerInch() const { return ScreenPixelsPerInch(); }

// ---- Form resources ---------------------------------------------------------------------

namespace {

// "Form.Component" references name other forms by their component name.
TComponent *FindGlobalForm(const String &Name)
{
    if (!Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm *f = Screen->Forms(i);
        if (_stricmp(f->Name().c_str(), Name.c_str()) == 0)
            return f;
    }
    return nullptr;
}

struct GlobalFormFinder {
    GlobalFormFinder() { RegisterFindGlobalComponentProc(FindGlobalForm); }
} globalFormFinder;

const auto enumPosition = RegisterEnum<TPosition>(
    "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
const auto enumFormStyle = RegisterEnum<TFormStyle>("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
const auto enumWindowState = RegisterEnum<TWindowState>("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
const auto enumBorderIcon = RegisterEnum<TBorderIcon>("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
const auto enumDefaultMonitor = RegisterEnum<TDefaultMonitor>(
    "TDefaultMonitor", {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"});

const auto registeredCustomForm = RegisterClassInfo<TCustomForm, TWinControl>("TCustomForm")
    .Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
    .Bool("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend, false)
    .Int("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue, 255)
    .Bool("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, false)
    .Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
         TBorderIcons{biSystemMenu, biMinimize, biMaximize})
    .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
    .String("Caption", [](TCustomForm &f) { return f.Caption(); }, [](TCustomForm &f, const String &v) { f.SetCaption(v); })
    .Int("ClientHeight", [](TCustomForm &f) { return f.ClientHeight(); }, &TCustomForm::SetClientHeight)
    .Int("ClientWidth", [](TCustomForm &f) { return f.ClientWidth(); }, &TCustomForm::SetClientWidth)
    .Enum("DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor, dmActiveForm)
    .Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal)
    .Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
    .Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
    .Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
    .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDefaultPosOnly)
    .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
    .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal)
    .Event("OnActivate", &TCustomForm::OnActivate)
    .Event("OnClose", &TCustomForm::OnClose)
    .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
    .Event("OnCreate", &TCustomForm::OnCreate)
    .Event("OnDeactivate", &TCustomForm::OnDeactivate)
    .Event("OnDestroy", &TCustomForm::OnDestroy)
    .Event("OnHide", &TCustomForm::OnHide)
    .Event("OnPaint", &TCustomForm::OnPaint)
    .Event("OnShow", &TCustomForm::OnShow);

const auto registeredForm = RegisterClassInfo<TForm, TCustomForm>("TForm");

} // namespace
