// Forms: the application (its hidden window and message loop, help,
// exceptions and message boxes, and the hooks of its window).
#include "Forms.h"
#include <algorithm>
#include <atomic>
#include <commctrl.h>
#include "Forms_Internal.h"
#include "HelpIntfs.h"
#include "SysUtils.h"
#include "TypInfo.h"

// ---- TApplication --------------------------------------------------------------------------

namespace {
// The window that wakes the loop for a worker thread's closure. A thread can
// ask at any moment, the application being freed included, so it reads this
// rather than the application.
std::atomic<HWND> WakeWindow{nullptr};
} // namespace

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner), icon_(std::make_unique<TIcon>())
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TApplication";
    wc.hCursor = SystemCursor(IDC_ARROW);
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
    WakeWindow.store(handle_);
    ::WakeMainThread = [] {
        if (HWND wnd = WakeWindow.load())
            PostMessageA(wnd, CM_SYNCHRONIZE, 0, 0);
    };
    ApplicationHandleException = [](TObject *Sender, std::exception_ptr E) {
        if (Application)
            Application->HandleException(Sender, E);
    };
}

TApplication::~TApplication()
{
    HWND mine = handle_;
    WakeWindow.compare_exchange_strong(mine, nullptr);
    CancelHint();
    // The program's windows leave the screen whole first, an MDI form with
    // its windows in it: a window of an MDI form taken off the screen alone
    // hands the activation on to the next one, on the screen.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (auto *form = dynamic_cast<TCustomForm *>(Components(i)); form && form->FormStyle() != fsMDIChild)
            form->TakeOffScreen();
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
    FreeApplicationFirstAtExit();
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
        if (done)
            DoActionIdle();
        if (CheckSynchronize(0))
            done = false;
        TrimSpareDibSections();
    } catch (...) {
        HandleException(this);
    }
    if (done && !terminated_)
        WaitMessage();
}

void TApplication::DoActionIdle()
{
    if (!Screen)
        return;
    // A copy: an update may create or free forms.
    std::vector<TCustomForm *> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    for (TCustomForm *form : forms) {
        bool alive = false;
        for (int i = 0; i < Screen->FormCount() && !alive; ++i)
            alive = Screen->Forms(i) == form;
        if (alive && form->HandleAllocated() && IsWindowVisible(form->WindowHandle()) &&
            IsWindowEnabled(form->WindowHandle()))
            form->UpdateActions();
    }
}

bool TApplication::ExecuteAction(TBasicAction *Action)
{
    bool handled = false;
    OnActionExecute(Action, handled);
    return handled;
}

bool TApplication::UpdateAction(TBasicAction *Action)
{
    bool handled = false;
    OnActionUpdate(Action, handled);
    return handled;
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(MSG &Msg)
{
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST)
        return false;
    if (IsDragKeyMsg(Msg))
        return true;
    TWinControl *control = nullptr;
    for (HWND w = Msg.hwnd; w && !control; w = GetParent(w))
        control = FindControl(w);
    if (!control || !control->HandleAllocated())
        return false;
    return SendMessageA(control->WindowHandle(), CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

void TApplication::Minimize()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        mainForm_->Perform(CM_WINDOWSTATE, SW_MINIMIZE, 0);
    OnMinimize(this);
}

void TApplication::Restore()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        mainForm_->Perform(CM_WINDOWSTATE, SW_RESTORE, 0);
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
    // The box stands over the program's windows as the failure left them:
    // a form whose drawing was held when the exception came, or whose look
    // the failure cut short, is drawn first, not missing behind the box.
    DrawHeldWindows();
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
    // The system's settings changed: the format settings are read again
    // before anyone hooked here looks at them.
    if (Message.Msg == WM_WININICHANGE && updateFormatSettings_)
        RefreshFormatSettings();
    // So are the frame sizes of forms without a window, and the screen's sizes.
    if (Message.Msg == WM_SETTINGCHANGE || Message.Msg == WM_DISPLAYCHANGE) {
        ForgetFrameInsets();
        ForgetScreenMetrics();
    }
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
                    // An OnDestroy that throws calls the release off: the
                    // failure goes on to the handler and the form stays.
                    form->BeforeDestruction();
                    delete form;
                    break;
                }
        return;
    }
    case CM_SYNCHRONIZE:
        CheckSynchronize(0);
        return;
    case CM_ACTIONEXECUTE:
        Message.Result = ExecuteAction(reinterpret_cast<TBasicAction *>(Message.LParam)) ? 1 : 0;
        return;
    case CM_ACTIONUPDATE:
        Message.Result = UpdateAction(reinterpret_cast<TBasicAction *>(Message.LParam)) ? 1 : 0;
        return;
    default:
        break;
    }
    Message.Result = DefWindowProcA(handle_, Message.Msg, Message.WParam, Message.LParam);
}
