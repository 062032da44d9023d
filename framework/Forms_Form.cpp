// Forms: the form itself (construction, appearance, its window and messages,
// focus and dialog keys).
#include "Forms.h"
#include <algorithm>
#include <vector>
#include "FormReader.h"
#include "Forms_Internal.h"
#include "Menus.h"

namespace {

// The frame AdjustWindowRectEx puts around a client area, per window styles
// and menu. A form without a window asks for it whenever its client area is
// asked for, which is every time a child is placed while the form is read,
// and the system works it out afresh from its non-client metrics (the
// caption font measured) each time: the answers are kept until the system's
// settings change.
struct TFrameInsets {
    DWORD Style;
    DWORD ExStyle;
    bool Menu;
    // Distances from the client area out to the window's edge on each side, kept as positive
    // numbers for the ordinary frame.
    TRect Insets;
};

// The list lives in the function, so it is made on first use, and FrameInsets and
// ForgetFrameInsets share the one copy.
std::vector<TFrameInsets> &KnownFrameInsets()
{
    static std::vector<TFrameInsets> known;
    return known;
}

// Looks the combination up in the short list and asks the system only on a miss. Style, extended
// style and menu flag must all match, as each of them changes the frame.
TRect FrameInsets(DWORD Style, DWORD ExStyle, bool Menu)
{
    std::vector<TFrameInsets> &known = KnownFrameInsets();
    for (const TFrameInsets &k : known)
        if (k.Style == Style && k.ExStyle == ExStyle && k.Menu == Menu)
            return k.Insets;
    // Starting from an empty rectangle, what comes back is the frame alone. A result of (-8, -31,
    // 8, 8) becomes the insets 8, 31, 8, 8: left and top are negated, right and bottom taken as
    // they are.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, Style, Menu, ExStyle);
    const TRect insets(-frame.left, -frame.top, frame.right, frame.bottom);
    known.push_back({Style, ExStyle, Menu, insets});
    return insets;
}

} // namespace

// TApplication::WndProc calls this on WM_SETTINGCHANGE and WM_DISPLAYCHANGE. Without it, forms
// that have no window would go on being sized by the old caption and border metrics.
void ForgetFrameInsets() { KnownFrameInsets().clear(); }

// ---- TCustomForm ------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A form starts hidden. With visible_ false, CreateWnd also places the window early only when
    // the form is modal or still being read.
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
    // Screen's list is how other code learns that a form is still alive: TApplication looks a form
    // up there before updating its actions or carrying out a CM_RELEASE. The destructor takes the
    // form out again.
    if (Screen)
        Screen->AddForm(this);
}

// The int only selects this overload. It sets createNew_, which makes AfterConstruction skip the
// form description.
TCustomForm::TCustomForm(TComponent *AOwner, int) : TCustomForm(AOwner) { createNew_ = true; }

TCustomForm::~TCustomForm()
{
    TakeOffScreen();
    // Covers a form destroyed without BeforeDestruction having raised OnDestroy. An exception must
    // not leave a destructor, so here it goes to the application's handler, where
    // BeforeDestruction would pass it on to the caller.
    if (!destroyNotified_) {
        destroyNotified_ = true;
        try {
            DoDestroy();
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    // Destroying a window also destroys the menu attached to it, and that menu handle belongs to
    // the menu object. It is therefore taken off while the window still exists.
    if (handle_ && menu_)
        ::SetMenu(handle_, nullptr);
    if (menu_)
        menu_->SetWindowHandle(nullptr);
    // The form leaves the list only after OnDestroy has run, so the handler still finds it in
    // Screen.
    if (Screen)
        Screen->RemoveForm(this);
    canvas_->FreeHandle();
}

void TCustomForm::AfterConstruction()
{
    // fsCreating is set exactly while the description is read. CreateWnd looks at it to place a
    // window that some control asks for in the meantime.
    formState_.Include(fsCreating);
    try {
        if (!createNew_)
            InitFormResource();
    } catch (...) {
        // The flag is cleared on failure too, so that no later window creation takes the form for
        // one still being read.
        formState_.Exclude(fsCreating);
        throw;
    }
    formState_.Exclude(fsCreating);
    // OnCreate runs after the description is complete and before the form is shown from here. If
    // it throws, the showing below is skipped and the exception reaches whoever creates the form.
    DoCreate();
    if (formState_.Contains(fsVisible))
        SetVisible(true);
}

void TCustomForm::BeforeDestruction()
{
    TakeOffScreen();
    TWinControl::BeforeDestruction();
    if (!destroyNotified_) {
        // Set before the event is raised, so that a destruction begun again from inside the
        // handler does not raise it a second time.
        destroyNotified_ = true;
        try {
            DoDestroy();
        } catch (...) {
            // The form is not destroyed after all (its release is called
            // off): it stays a form that can be shown again.
            SetComponentStateItem(csDestroying, false);
            throw;
        }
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
    // The client size named in the description is applied again now that the whole frame is known.
    // Say ClientHeight 200 was read with insets 31 and 8, giving a height of 239. If a menu read
    // later raises the top inset to 51, this makes it 259.
    if (pendingClientWidth_ >= 0 || pendingClientHeight_ >= 0) {
        const int w = pendingClientWidth_, h = pendingClientHeight_;
        // Both are cleared before either setter runs, as ClientRect answers with a pending value
        // for as long as one is set. -1 means none, since 0 is a valid size.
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
    // The canvas is tied to the given device context only while this scope lives, so OnPaint has
    // to finish its drawing before it returns.
    TCanvasDCScope scope(canvas_.get(), DC);
    Paint();
}

// -- appearance

void TCustomForm::BorderStyles(DWORD &Style, DWORD &ExStyle) const
{
    // CreateParams and NonClientInsets both take their styles from here. That keeps the frame
    // calculated for a form without a window equal to the one its window gets.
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
        // The product of two sets is what they share. With {biSystemMenu, biMinimize, biMaximize}
        // only biSystemMenu is left, so a dialog never gets the minimize or maximize box.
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
    // The other buttons depend on the system menu: without biSystemMenu, none of them is set,
    // whatever borderIcons_ holds.
    if (icons.Contains(biSystemMenu)) {
        Style |= WS_SYSMENU;
        if (icons.Contains(biMinimize))
            Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize))
            Style |= WS_MAXIMIZEBOX;
        // Windows does not combine the help button with the minimize and maximize boxes, so it is
        // given only where neither is set. For bsDialog the cut above has already removed both.
        if (icons.Contains(biHelp) && (borderStyle_ == bsDialog || !(Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))))
            ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop)
        ExStyle |= WS_EX_TOPMOST;
    if (formStyle_ == fsMDIChild) {
        Style |= WS_CHILD | WS_CLIPSIBLINGS;
        // WS_POPUP and WS_CHILD exclude each other, and bsNone and bsDialog have set WS_POPUP
        // above.
        Style &= ~static_cast<DWORD>(WS_POPUP);
        ExStyle |= WS_EX_MDICHILD;
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // Border styles are read when the window is created, so a change needs a new window. The
    // comparison above spares that when the value stays the same.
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
    // The form style decides more than style bits: CreateParams picks the parent window by it,
    // CreateWnd the MDI client window, and DefWndProc the default procedure.
    RecreateWnd();
}

TWindowState TCustomForm::WindowState() const
{
    // A window on the screen is asked itself, because the user can minimize or maximize it without
    // windowState_ being told. Otherwise the stored wish is the answer.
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
        // Indexed by the enum value, so the entries must stay in the order of TWindowState:
        // normal, minimized, maximized. The command goes through CM_WINDOWSTATE, which Dispatch
        // turns into ShowWindow.
        static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        Perform(CM_WINDOWSTATE, WPARAM(commands[Value]), 0);
    }
}

void TCustomForm::SetMenu(TMainMenu *Value)
{
    if (menu_ == Value)
        return;
    // The old menu is released completely, its notification, its bar and its window handle, before
    // the new one is stored.
    if (menu_) {
        RemoveFreeNotification(menu_);
        if (handle_)
            ::SetMenu(handle_, nullptr);
        menu_->SetWindowHandle(nullptr);
    }
    menu_ = Value;
    // The form does not own the menu, so it asks to be told when the menu is freed.
    if (menu_)
        FreeNotification(menu_);
    UpdateMenu();
}

void TCustomForm::UpdateMenu()
{
    if (!handle_)
        return;
    // A child window cannot carry a menu bar, so an MDI child keeps its menu_ but shows no bar of
    // its own.
    HMENU bar = menu_ && formStyle_ != fsMDIChild ? menu_->Handle() : nullptr;
    if (menu_ && bar)
        menu_->SetWindowHandle(handle_);
    // Either call lays the frame out anew and draws the bar, each a round of
    // frame messages: a new bar is set, the same bar (its items changed) is
    // drawn again.
    if (GetMenu(handle_) != bar)
        ::SetMenu(handle_, bar);
    else if (bar)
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
    // The form's own icon comes first, then the application's. If neither has one, the null handle
    // removes any icon set on the window earlier.
    HICON icon = icon_->Handle();
    if (!icon && Application && Application->Icon())
        icon = Application->Icon()->Handle();
    // Each WM_SETICON has the system make the window's icons anew (on a
    // top-level window a dear request): an icon the window has is not set again.
    for (const WPARAM kind : {WPARAM(ICON_BIG), WPARAM(ICON_SMALL)})
        if (reinterpret_cast<HICON>(SendMessageA(handle_, WM_GETICON, kind, 0)) != icon)
            SendMessageA(handle_, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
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
    // The value is kept even while blending is off or there is no window. CreateWnd applies it
    // once a layered window exists.
    alphaBlendValue_ = Value;
    if (handle_ && alphaBlend_)
        SetLayeredWindowAttributes(handle_, 0, Value, LWA_ALPHA);
}

TRect TCustomForm::NonClientInsets()
{
    // A minimized window has no usable client area to measure, so its frame is worked out from the
    // styles like that of a form without a window.
    if (handle_ && !IsIconic(handle_)) {
        RECT window, client;
        GetWindowRect(handle_, &window);
        GetClientRect(handle_, &client);
        POINT origin{0, 0};
        ::ClientToScreen(handle_, &origin);
        // A window from (100, 100) to (500, 400) with a 384 by 261 client area starting at (108,
        // 131) gives 8 and 31 for left and top, then 500 - 108 - 384 = 8 and 400 - 131 - 261 = 8.
        return TRect(origin.x - window.left, origin.y - window.top, window.right - origin.x - client.right,
                     window.bottom - origin.y - client.bottom);
    }
    // A form placed inside a control is a plain child window.
    if (Parent())
        return TRect(0, 0, 0, 0);
    DWORD style, exStyle;
    BorderStyles(style, exStyle);
    return FrameInsets(style, exStyle, menu_ != nullptr);
}

TRect TCustomForm::ClientRect()
{
    if (handle_)
        return TWinControl::ClientRect();
    // While a form description is read, the client size it names holds until
    // Loaded (the menu that changes the frame may come later).
    const TRect insets = NonClientInsets();
    // With the initial width of 320 and side insets of 8 each, the client width is 304. A form
    // smaller than its frame gives 0, never a negative size.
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
    // While the form is read without a window, the outer width is only provisional: it is stored
    // directly, not through SetWidth, and Loaded works it out again from the pending value.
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
    // The base class lays out the aligned controls and reduces Rect to the space left over, so it
    // has to run before Rect is used for the MDI client window.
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
    // SetLayeredWindowAttributes works only on a window with this style, which is why
    // SetAlphaBlend recreates the window.
    if (alphaBlend_)
        Params.ExStyle |= WS_EX_LAYERED;
    Params.WindowClass.style = CS_DBLCLKS;
    if (formStyle_ == fsMDIChild) {
        // An MDI child lives in the client window of the main form, so that form must be an MDI
        // form. The check comes before any window is made, and the failure goes to whoever asked
        // for the handle.
        TCustomForm *main = Application ? Application->MainForm() : nullptr;
        if (!main || main->FormStyle() != fsMDIForm)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        // The MDI client window is made in the main form's CreateWnd, so ClientHandle is of use
        // only after the main form has its window.
        main->HandleNeeded();
        Params.WndParent = main->ClientHandle();
    } else {
        // For a top-level window this names the owner, not a parent. The system keeps an owned
        // window above its owner.
        Params.WndParent = Application ? Application->Handle() : nullptr;
    }
}

void TCustomForm::CreateWnd()
{
    // A form made to be shown is made where it will show: placed after, its
    // window would be moved once more, a dear request on a top-level window.
    // So is one whose window a control asks for while the form is read: it
    // has not been shown yet, and a form is read to be shown. The placing at
    // the show finds it there (unless its size changed since).
    if (!controlState_.Contains(csRecreating) &&
        (Visible() || formState_.Contains(fsModal) || formState_.Contains(fsCreating)))
        PlaceOnFirstShow();
    TWinControl::CreateWnd();
    if (formStyle_ == fsMDIForm && !clientHandle_) {
        // The second member is the command id the system gives to the first MDI child, counting up
        // from there. The ids of menu items must stay clear of that range.
        CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
        RECT r;
        GetClientRect(handle_, &r);
        clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                            WS_VSCROLL | WS_HSCROLL,
                                        0, 0, r.right, r.bottom, handle_, nullptr,
                                        GetModuleHandleA(nullptr), &ccs);
    }
    // Both calls return at once without a window, so anything set before now reaches the window
    // only here.
    UpdateMenu();
    UpdateWindowIcon();
    // The system does not show a layered window until its attributes have been set once.
    if (alphaBlend_)
        SetLayeredWindowAttributes(handle_, 0, alphaBlendValue_, LWA_ALPHA);
}

void TCustomForm::DestroyWnd()
{
    // The menu outlives the window and serves the next one when the window is recreated, so it
    // must not be destroyed along with this one.
    if (handle_ && menu_) {
        ::SetMenu(handle_, nullptr);
        menu_->SetWindowHandle(nullptr);
    }
    TWinControl::DestroyWnd();
    // The MDI client is a child window and has gone with the form's window. Clearing the handle
    // lets CreateWnd make a new one.
    clientHandle_ = nullptr;
}

void TCustomForm::DefWndProc(TMessage &Message)
{
    if (!handle_)
        return;
    // MDI windows need their own default procedures for activation, maximizing and the window
    // menu. A form with a Parent is left out because CreateParams makes it a plain child window.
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

namespace {

// Every control below Parent hears Message (a copy each), the children of
// a windowed control after it.
void TellControls(TWinControl *Parent, const TMessage &Message)
{
    // The count is read again at each step, so a control that removes itself or others on hearing
    // the message does not push the index past the end.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl *child = Parent->Controls(i);
        child->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (auto *windowed = child->AsWinControl())
            TellControls(windowed, Message);
    }
}

} // namespace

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
    case CM_WINDOWSTATE:
        if (handle_)
            ShowWindow(handle_, int(Message.WParam));
        Message.Result = 0;
        break;
    case WM_ACTIVATEAPP:
        // Only top-level windows hear of the application's activation; the
        // form's controls that show it (a title strip) hear it from the form.
        TellControls(this, Message);
        TWinControl::Dispatch(Message);
        break;
    case WM_MDIACTIVATE:
    case WM_SIZE:
    case WM_DESTROY:
        if (formStyle_ == fsMDIChild)
            MDIChildMenuEvent(Message);
        else
            TWinControl::Dispatch(Message);
        break;
    case WM_MENUSELECT: {
        // When the selection leaves the form's items, FindSelectedItem gives null and the empty
        // string clears the application's hint.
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
    // Set before any event is raised, since SetActiveControl moves the Windows focus only while
    // active_ is true.
    active_ = activating;
    if (activating) {
        if (Screen)
            Screen->SetActiveForm(this);
        // OnActivate runs before the focus is placed, so a handler that chooses another
        // ActiveControl has its choice respected below.
        Perform(CM_ACTIVATE);
        // The high word is nonzero for a minimized window, whose controls should not take the
        // focus.
        if (!HIWORD(Message.WParam)) {
            // Default processing would give the focus to the form's own window. Once a control has
            // received it, the message therefore ends here.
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

// The default procedure would destroy the window at once, so it is not called; Close decides what
// happens to the form.
void TCustomForm::WMClose(TMessage &) { Close(); }

void TCustomForm::WMGetMinMaxInfo(TMessage &Message)
{
    // The system's defaults are filled in first, and the constraints then replace only the values
    // they limit.
    DefaultHandler(Message);
    auto *mmi = reinterpret_cast<MINMAXINFO *>(Message.LParam);
    if (!mmi)
        return;
    TSizeConstraints *c = Constraints();
    if (c->MinWidth() > 0) mmi->ptMinTrackSize.x = c->MinWidth();
    if (c->MinHeight() > 0) mmi->ptMinTrackSize.y = c->MinHeight();
    // A constraint of 0 means no limit. MaxWidth 800 on a 1920 pixel wide screen limits dragging
    // to 800 and also lowers the maximized width from 1920 to 800. A maximized width that is
    // already smaller stays.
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
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing. TApplication::Minimize does not pass here, as ShowWindow sends no WM_SYSCOMMAND,
    // so OnMinimize is raised once on either path.
    if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
        DefaultHandler(Message);
        Application->OnMinimize(Application);
        return;
    }
    DefaultHandler(Message);
}

void TCustomForm::WMInitMenuPopup(TMessage &Message)
{
    // The popup is announced before default processing, while its items can still be changed ahead
    // of being drawn.
    if (menu_)
        menu_->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    DefaultHandler(Message);
}

void TCustomForm::WMMenuCommand(TMessage &Message) { DefaultHandler(Message); }

void TCustomForm::WMCommand(TMessage &Message)
{
    // A zero LParam means the command comes from no control, and a high word of 0 or 1 stands for
    // a menu or an accelerator. A command the menu does not claim goes on to the base class.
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
        // For a menu item, hwndItem holds the menu's handle rather than a window, so comparing it
        // with the main menu's handle tells items on the bar from those in a popup.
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
    // False means that an enter or exit handler has moved the focus elsewhere; default processing
    // for this outdated message is then left out.
    if (!SetFocusedControl(this))
        return;
    DefaultHandler(Message);
}

void TCustomForm::CMActivate(TMessage &) { Activate(); }
void TCustomForm::CMDeactivate(TMessage &) { Deactivate(); }

void TCustomForm::CMRelease(TMessage &)
{
    // An OnDestroy that throws calls the release off: the failure goes on to
    // the application's handler and the form stays, a form that can be shown
    // again. (The delete's own BeforeDestruction then finds it told.)
    BeforeDestruction();
    // Nothing may touch a member after this, which is why Dispatch goes straight from CMRelease to
    // the end of its switch.
    delete this;
}

void TCustomForm::CMIconChanged(TMessage &) { UpdateWindowIcon(); }
void TCustomForm::CMMenuChanged(TMessage &) { UpdateMenu(); }

// -- focus

void TCustomForm::SetActiveControl(TWinControl *Control)
{
    if (activeControl_ == Control)
        return;
    // While the form is read, the control may not yet be visible or have a window, so it is stored
    // without the check below.
    if (ComponentState().Contains(csLoading)) {
        activeControl_ = Control;
        return;
    }
    if (Control && (Control == this || ::GetParentForm(Control) != this || !Control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = Control;
    // An inactive form only remembers the control, and WMActivate gives it the focus later. A null
    // Control moves the focus to the form's own window.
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
    // Cleared so that SetActiveControl does not return early when this control is the active one
    // already but has lost the Windows focus.
    activeControl_ = nullptr;
    SetActiveControl(Control);
    // In an active form SetActiveControl has already moved the focus. In an inactive one it only
    // stored the control, and focusing it here also activates the form.
    if (!wasActive && handle_ && showing_ && Control)
        ::SetFocus(Control->Handle());
}

void TCustomForm::DefocusControl(TWinControl *Control, bool Removing)
{
    if (!Control)
        return;
    // A control about to leave the form must not stay recorded as focused, so its parent takes its
    // place. When it is merely hidden or disabled, the record is left as it is.
    if (Removing && focusedControl_ && Control->ContainsControl(focusedControl_))
        focusedControl_ = Control->Parent();
    if (activeControl_ && Control->ContainsControl(activeControl_)) {
        // Asked before the pointer is cleared. Only if the control really held the Windows focus
        // does the focus go to the form's window; otherwise it would be taken from elsewhere.
        const bool hadFocus = activeControl_->Focused();
        activeControl_ = nullptr;
        if (hadFocus && handle_)
            ::SetFocus(handle_);
    }
}

void TCustomForm::ControlRemoving(TControl *Control)
{
    auto *w = Control ? Control->AsWinControl() : nullptr;
    if (!w)
        return;
    // Drops the pointers to the control or anything inside it, here and in Screen, before they can
    // dangle. Unlike DefocusControl, it moves no Windows focus.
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
    // Recorded before anyone is notified. If a handler moves the focus, a nested call changes
    // focusedControl_; the comparisons below notice this, and the outer call stops with false
    // instead of sending outdated notices.
    focusedControl_ = Control;
    // The form never becomes its own active control, so the last real one is kept for when the
    // form is activated again.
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
    // Collected from the inside out and told in reverse. Going from an edit in panel A to one in
    // panel B sends exits to the first edit and A, then enters to B and the second edit. Within a
    // single panel, only the two edits hear of it.
    for (TWinControl *c = Control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Perform(CM_ENTER);
        if (focusedControl_ != Control)
            return false;
    }
    // Reached only when no handler has moved the focus, so listeners hear of the control that
    // actually has it.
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

// The window must exist already: asking whether a form can take the focus does not create one.
bool TCustomForm::CanFocus() { return Visible() && Enabled() && handle_ != nullptr; }

bool TCustomForm::IsShortCut(TMessage &Message)
{
    // The menu has the first claim, then the action lists the form owns, in component order. The
    // first taker ends the search, so a shortcut used twice runs once.
    if (menu_ && menu_->IsShortCut(Message))
        return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *list = dynamic_cast<TCustomActionList *>(Components(i)); list && list->IsShortCut(Message))
            return true;
    return false;
}

void TCustomForm::UpdateActions()
{
    // TApplication calls this when idle, so it must stay cheap for forms that show nothing.
    if (ComponentState().Contains(csDesigning) || !Showing())
        return;
    InitiateAction();
    if (menu_)
        for (int i = 0; i < menu_->Items()->Count(); ++i)
            menu_->Items()->Items(i)->InitiateAction();
    // Every control inside the form, also one a hidden action made
    // invisible (its action may show it again).
    auto walk = [](auto &&self, TWinControl *Parent) -> void {
        // The lambda receives itself as an argument because it cannot name itself. A form placed
        // inside this one is not entered: it is in Screen's list and is updated on its own.
        for (int i = 0; i < Parent->ControlCount(); ++i) {
            TControl *c = Parent->Controls(i);
            if (c->ControlStyle().Contains(csActionClient))
                c->InitiateAction();
            // An update may have removed controls: the child is looked at again.
            if (i < Parent->ControlCount() && Parent->Controls(i) == c)
                if (auto *w = c->AsWinControl(); w && !dynamic_cast<TCustomForm *>(w))
                    self(self, w);
        }
    };
    walk(walk, this);
}

void TCustomForm::CMDialogKey(TMessage &Message)
{
    const Word key = static_cast<Word>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    switch (key) {
    case VK_TAB:
        // Tab goes forward and Shift+Tab backward from the active control, and the result 1 marks
        // the key as used. Ctrl+Tab is left to the base class.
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
        // With Alt an arrow is the control's own (Alt+Down drops a list),
        // no move to another control.
        if (shift.Contains(ssAlt))
            break;
        // Arrows move among the controls of the active control's own parent, right and down going
        // forward. With no active control the key is neither marked as used nor passed to the base
        // class.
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
