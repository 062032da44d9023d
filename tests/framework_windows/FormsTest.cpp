// The application's message loop, closing and showing forms, modal forms,
// exception display and the message box seam.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Menus.h"
#include "Messages.h"
#include "StdCtrls.h"

namespace {

// Records message boxes instead of showing them.
struct MessageBoxRecorder {
    MessageBoxRecorder()
    {
        saved = MessageBoxHook;
        MessageBoxHook = [this](HWND, const String &Text, const String &Caption, UINT Flags) {
            texts.push_back(Text);
            captions.push_back(Caption);
            flags.push_back(Flags);
            return answer;
        };
    }
    ~MessageBoxRecorder() { MessageBoxHook = saved; }
    TMessageBoxHook saved;
    std::vector<String> texts, captions;
    std::vector<UINT> flags;
    int answer = IDOK;
};

class TFormEvents : public TObject {
public:
    void Show(TObject *) { ++shows; }
    void Hide(TObject *) { ++hides; }
    void Create(TObject *) { ++creates; }
    void Close(TObject *, TCloseAction &Action)
    {
        ++closes;
        Action = action;
    }
    void CloseQuery(TObject *, bool &CanClose) { CanClose = canClose; }
    int shows = 0, hides = 0, creates = 0, closes = 0;
    TCloseAction action = caHide;
    bool canClose = true;
};

class TThrowingForm : public TForm {
public:
    DECLARE_CLASSNAME(TThrowingForm)
    using TForm::TForm;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_USER + 1)
            throw EInvalidOperation("Something went wrong");
        if (Message.Msg == WM_USER + 2)
            throw EAbort("silent");
        TForm::WndProc(Message);
    }
};

TEST(FormsTest, ClosingTheMainFormEndsRunWhileClosingAnotherFormHidesIt)
{
    PrivateApplication app;
    TForm *main = nullptr;
    TForm *other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    ASSERT_EQ(Application->MainForm(), main);
    TFormEvents mainEvents, otherEvents;
    main->OnShow = TNotifyEvent(&mainEvents, &TFormEvents::Show);
    other->OnHide = TNotifyEvent(&otherEvents, &TFormEvents::Hide);
    other->OnClose = TCloseEvent(&otherEvents, &TFormEvents::Close);
    other->Show();
    EXPECT_TRUE(IsWindowVisible(other->Handle()));
    PostMessageA(other->Handle(), WM_CLOSE, 0, 0);
    PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(mainEvents.shows, 1);
    // The main form has the taskbar button; the others do not.
    EXPECT_TRUE(GetWindowLongPtrA(main->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(GetWindowLongPtrA(other->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(otherEvents.closes, 1);
    EXPECT_EQ(otherEvents.hides, 1);
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(IsWindowVisible(other->Handle()));
    // The main form is still there until the application goes, but off the
    // screen since it closed.
    EXPECT_TRUE(IsWindow(main->Handle()));
    EXPECT_FALSE(IsWindowVisible(main->Handle()));
}

// A program's end: main returns after its loop, and the application frees its
// forms before the things the program made while the loop ran are destroyed.
// The probe stands for such a thing: a function's static (a cache, a lock)
// first used while the loop runs, which a form's window reaches as it goes.
namespace exitorder {
bool probeGone = false;
struct TProbe {
    ~TProbe() { probeGone = true; }
};
void TouchProbe()
{
    static TProbe probe;
    (void)probe;
}
class TWatcher : public TObject {
public:
    void Shown(TObject *Sender)
    {
        TouchProbe();
        PostMessageA(static_cast<TForm *>(Sender)->Handle(), WM_CLOSE, 0, 0);
    }
    // The process ends here with what the form saw: 10 with the probe there,
    // 11 with it gone; never reached, the program ends with 0.
    void Destroyed(TObject *) { ExitProcess(probeGone ? 11 : 10); }
};
TWatcher watcher;
} // namespace exitorder

// Run only as the child process of the test below.
TEST(ExitOrder, DISABLED_ChildRunsItsLoopAndLeavesItsFormToTheExit)
{
    TForm *main = nullptr;
    Application->CreateForm(main);
    main->OnShow = TNotifyEvent(&exitorder::watcher, &exitorder::TWatcher::Shown);
    main->OnDestroy = TNotifyEvent(&exitorder::watcher, &exitorder::TWatcher::Destroyed);
    Application->Run();
}

TEST(ExitOrder, TheApplicationFreesItsFormsBeforeWhatTheLoopMadeIsDestroyed)
{
    char self[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string line = std::string("\"") + self +
                       "\" --gtest_filter=ExitOrder.DISABLED_ChildRunsItsLoopAndLeavesItsFormToTheExit"
                       " --gtest_also_run_disabled_tests";
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const bool ended = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi.hProcess, &code);
    if (!ended)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_TRUE(ended);
    EXPECT_NE(code, 0u) << "the application never freed its main form";
    EXPECT_NE(code, 11u) << "the main form was freed after what the loop made had been destroyed";
    EXPECT_EQ(code, 10u);
}

// The application's main form made an MDI form and shown at (50, 50).
TForm *ShownMDIForm()
{
    TForm *main = nullptr;
    Application->CreateForm(main);
    main->SetFormStyle(fsMDIForm);
    main->SetBounds(50, 50, 500, 400);
    main->SetPosition(poDesigned);
    main->Show();
    return main;
}

// A panel that notes, as it is taken down, whether the window of the form
// it lies on is still on the screen.
class TNotingPanel : public TPanel {
public:
    TNotingPanel(TCustomForm *Form, bool &FormShown) : TPanel(Form), form_(Form->Handle()), shown_(FormShown)
    {
        SetParent(Form);
    }
    ~TNotingPanel() override { shown_ = IsWindowVisible(form_) != FALSE; }

private:
    HWND form_;
    bool &shown_;
};

// A form freed once it closed, a plain one and an MDI child (the MDI client
// then activates the next child), and a form deleted while it shows: each
// leaves the screen before its controls are taken down.
TEST(FormsTest, AFormLeavesTheScreenBeforeItsControlsAreTakenDown)
{
    PrivateApplication app;
    TForm *main = ShownMDIForm();
    auto formGone = [](TCustomForm *Form) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i) == Form)
                return false;
        return true;
    };
    TFormEvents events;
    events.action = caFree;
    {
        SCOPED_TRACE("a form freed once closed");
        TForm *form = new TForm(Application, 0);
        form->OnClose = TCloseEvent(&events, &TFormEvents::Close);
        form->Show();
        bool shown = true;
        new TNotingPanel(form, shown);
        form->Close();
        ASSERT_TRUE(PumpUntil([&] { return formGone(form); }, 2000));
        EXPECT_FALSE(shown);
    }
    {
        SCOPED_TRACE("an MDI child freed once closed");
        TForm *first = new TForm(Application, 0);
        first->SetFormStyle(fsMDIChild);
        first->Show();
        TForm *second = new TForm(Application, 0);
        second->SetFormStyle(fsMDIChild);
        second->OnClose = TCloseEvent(&events, &TFormEvents::Close);
        second->Show();
        ASSERT_EQ(main->ActiveMDIChild(), second);
        bool shown = true;
        new TNotingPanel(second, shown);
        second->Close();
        ASSERT_TRUE(PumpUntil([&] { return formGone(second); }, 2000));
        EXPECT_FALSE(shown);
        EXPECT_EQ(main->ActiveMDIChild(), first);
        EXPECT_TRUE(IsWindowVisible(first->Handle()));
        delete first;
    }
    {
        SCOPED_TRACE("a form deleted while it shows");
        TForm *form = new TForm(Application, 0);
        form->Show();
        bool shown = true;
        new TNotingPanel(form, shown);
        delete form;
        EXPECT_FALSE(shown);
    }
}

TEST(FormsTest, CloseActionsAndCloseQuery)
{
    TFormEvents events;
    TForm *form = new TForm(Application, 0);
    form->OnClose = TCloseEvent(&events, &TFormEvents::Close);
    form->OnCloseQuery = TCloseQueryEvent(&events, &TFormEvents::CloseQuery);
    form->Show();
    events.canClose = false;
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(events.closes, 0);
    events.canClose = true;
    events.action = caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(events.closes, 1);
    events.action = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    // caFree frees the form once the loop comes round.
    const int before = Screen->FormCount();
    events.action = caFree;
    form->Show();
    form->Close();
    EXPECT_TRUE(PumpUntil([&] { return Screen->FormCount() == before - 1; }, 1000));
}

TEST(FormsTest, OnShowRunsAtEveryShowingAndOnCreateOnce)
{
    TFormEvents events;
    TForm *form = new TForm(Application, 0);
    form->OnShow = TNotifyEvent(&events, &TFormEvents::Show);
    form->OnCreate = TNotifyEvent(&events, &TFormEvents::Create);
    form->AfterConstruction();
    EXPECT_EQ(events.creates, 1);
    form->Show();
    form->Show();
    EXPECT_EQ(events.shows, 1);
    form->Hide();
    form->Show();
    EXPECT_EQ(events.shows, 2);
    delete form;
}

TEST(FormsTest, ShowModalReturnsTheModalResult)
{
    TForm *owner = new TForm(Application, 0);
    owner->Show();
    TForm *dialog = new TForm(Application, 0);
    dialog->HandleNeeded();
    // Closing a modal form cancels it.
    PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    // A handler that sets ModalResult ends it with that result; other windows
    // are disabled meanwhile.
    static bool ownerDisabled;
    static TForm *s_dialog;
    static TForm *s_owner;
    ownerDisabled = false;
    s_dialog = dialog;
    s_owner = owner;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        ownerDisabled = !IsWindowEnabled(s_owner->Handle());
        s_dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    // A visible form cannot go modal.
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
    delete dialog;
    delete owner;
}

TEST(FormsTest, PositionPlacesTheFormWhenShown)
{
    TForm *main = nullptr;
    PrivateApplication app;
    Application->CreateForm(main);
    main->SetPosition(poDesigned);
    main->SetBounds(100, 120, 400, 300);
    main->Show();
    TForm *about = new TForm(Application, 0);
    about->SetBounds(0, 0, 200, 100);
    about->SetPosition(poMainFormCenter);
    about->Show();
    EXPECT_EQ(about->Left(), 100 + (400 - 200) / 2);
    EXPECT_EQ(about->Top(), 120 + (300 - 100) / 2);
    TForm *centered = new TForm(Application, 0);
    centered->SetBounds(0, 0, 200, 100);
    centered->SetPosition(poScreenCenter);
    centered->Show();
    const TRect work = Screen->WorkAreaRect();
    EXPECT_EQ(centered->Left(), work.Left + (work.Width() - 200) / 2);
}

// A form that draws a frame of its own, thinner than the system's, with a
// taller caption: it names the frame's widths and sizes its client area to
// match, as a skinned form does.
class TOwnFrameForm : public TForm {
public:
    DECLARE_CLASSNAME(TOwnFrameForm)
    using TForm::TForm;
    TRect NonClientInsets() override { return TRect(2, 30, 2, 2); }
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_NCCALCSIZE) {
            RECT *r = TWMNCCalcSize{Message}.Rect();
            const TRect insets = NonClientInsets();
            r->left += insets.Left;
            r->top += insets.Top;
            r->right -= insets.Right;
            r->bottom -= insets.Bottom;
            Message.Result = 0;
            return;
        }
        TForm::WndProc(Message);
    }
};

TEST(FormsTest, AFormsOwnNonClientInsetsGiveItsClientSizeWithAndWithoutAWindow)
{
    TOwnFrameForm *form = new TOwnFrameForm(Application, 0);
    form->SetPosition(poDesigned);
    form->SetBounds(50, 50, 300, 200);
    auto windowClient = [&] {
        RECT r;
        GetClientRect(form->Handle(), &r);
        return TSize(r.right, r.bottom);
    };
    const struct Step {
        const char *name;
        bool show;
        int clientWidth, clientHeight;
    } steps[] = {
        {"without a window", false, 200, 100},
        {"shown", true, 200, 100},
        {"resized while shown", true, 250, 140},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.show)
            form->Show();
        form->SetClientWidth(s.clientWidth);
        form->SetClientHeight(s.clientHeight);
        EXPECT_EQ(form->Width(), s.clientWidth + 4);
        EXPECT_EQ(form->Height(), s.clientHeight + 32);
        EXPECT_EQ(form->ClientRect(), TRect(0, 0, s.clientWidth, s.clientHeight));
        ASSERT_EQ(form->HandleAllocated(), s.show);
        if (s.show) {
            EXPECT_EQ(windowClient(), TSize(s.clientWidth, s.clientHeight));
        }
    }
    // Sized before its window, the window gets the client area asked for.
    TOwnFrameForm *second = new TOwnFrameForm(Application, 0);
    second->SetPosition(poDesigned);
    second->SetClientWidth(180);
    second->SetClientHeight(90);
    second->Show();
    RECT r;
    GetClientRect(second->Handle(), &r);
    EXPECT_EQ(r.right, 180);
    EXPECT_EQ(r.bottom, 90);
    delete second;
    delete form;
    PumpFor(10);
}

TEST(FormsTest, ExceptionsInWindowProceduresReachTheExceptionDisplay)
{
    MessageBoxRecorder boxes;
    TThrowingForm *form = new TThrowingForm(Application, 0);
    SendMessageA(form->Handle(), WM_USER + 1, 0, 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Something went wrong.");
    EXPECT_EQ(boxes.captions[0], Application->Title());
    EXPECT_TRUE(boxes.flags[0] & MB_ICONSTOP);
    // A silent exception shows nothing.
    SendMessageA(form->Handle(), WM_USER + 2, 0, 0);
    EXPECT_EQ(boxes.texts.size(), 1u);
    delete form;
}

TEST(FormsTest, MessageBoxGoesThroughTheSeam)
{
    MessageBoxRecorder boxes;
    boxes.answer = IDNO;
    EXPECT_EQ(Application->MessageBox("Delete?", "Confirm", MB_YESNO), IDNO);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Confirm");
    EXPECT_EQ(boxes.flags[0], static_cast<UINT>(MB_YESNO));
}

TEST(FormsTest, TheApplicationWindowAndItsHooks)
{
    char name[64] = {};
    GetClassNameA(Application->Handle(), name, sizeof(name));
    EXPECT_STREQ(name, "TApplication");
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    Application->SetTitle("Lumetra");
    GetWindowTextA(Application->Handle(), name, sizeof(name));
    EXPECT_STREQ(name, "Lumetra");

    struct Hook : TObject {
        bool Handle(TMessage &Message)
        {
            if (Message.Msg == 0xBCB4) {
                ++seen;
                Message.Result = 5;
                return true;
            }
            return false;
        }
        int seen = 0;
    } hook;
    Application->HookMainWindow(TWindowHook(&hook, &Hook::Handle));
    EXPECT_EQ(SendMessageA(Application->Handle(), 0xBCB4, 0, 0), 5);
    EXPECT_EQ(hook.seen, 1);
    Application->UnhookMainWindow(TWindowHook(&hook, &Hook::Handle));
    SendMessageA(Application->Handle(), 0xBCB4, 0, 0);
    EXPECT_EQ(hook.seen, 1);
}

TEST(FormsTest, ScreenKnowsTheFormsAndTheActiveForm)
{
    const int before = Screen->FormCount();
    TForm *form = new TForm(Application, 0);
    EXPECT_EQ(Screen->FormCount(), before + 1);
    form->Show();
    ActivateWindow(form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return Screen->ActiveForm() == form; }, 1000));
    EXPECT_TRUE(form->Active());
    delete form;
    EXPECT_EQ(Screen->FormCount(), before);
    EXPECT_NE(Screen->ActiveForm(), form);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_FALSE(Screen->MenuFont()->Name().empty());
}

} // namespace

namespace {

TEST(FormsTest, MDIChildrenLiveInTheMainFormsClientWindow)
{
    PrivateApplication app;
    TForm *main = ShownMDIForm();
    ASSERT_NE(main->ClientHandle(), nullptr);
    char name[64] = {};
    GetClassNameA(main->ClientHandle(), name, sizeof(name));
    EXPECT_STREQ(name, "MDIClient");
    TForm *child = new TForm(Application, 0);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 200, 150);
    child->Show();
    EXPECT_EQ(GetParent(child->Handle()), main->ClientHandle());
    EXPECT_EQ(main->MDIChildCount(), 1);
    EXPECT_EQ(main->MDIChildren(0), child);
    EXPECT_EQ(main->ActiveMDIChild(), child);
    // The client window fills the main form's client area.
    RECT client, mdi;
    GetClientRect(main->Handle(), &client);
    GetWindowRect(main->ClientHandle(), &mdi);
    EXPECT_EQ(mdi.right - mdi.left, client.right);
    // Closing an MDI child minimizes it.
    child->Close();
    EXPECT_TRUE(IsIconic(child->Handle()));
}

TEST(FormsTest, TheContextMenuKeyShowsTheControlsPopupMenu)
{
    struct Events : TObject {
        void Popup(TObject *) { ++popups; }
        int popups = 0;
    } events;
    TForm *form = new TForm(Application, 0);
    form->SetBounds(100, 100, 300, 200);
    TPopupMenu *popup = new TPopupMenu(form);
    popup->OnPopup = TNotifyEvent(&events, &Events::Popup);
    TMenuItem *item = new TMenuItem(form);
    item->SetCaption("Add folder");
    popup->Items()->Add(item);
    form->SetPopupMenu(popup);
    form->Show();
    SetTimer(PopupListWindow(), 78, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(PopupListWindow(), id);
        EndMenu();
    });
    SendMessageA(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()), MAKELPARAM(150, 150));
    EXPECT_EQ(events.popups, 1);
    EXPECT_EQ(popup->PopupComponent(), form);
    delete form;
}

// A right click on a control opens its popup menu, and on a control without
// one its parent's, up to the form: a windowless control (whose clicks its
// parent's window receives) as well as a windowed one. Real mouse input.
TEST(FormsTest, ARightClickOpensTheControlsPopupMenuOrElseItsParents)
{
    struct Menus : TObject {
        void Popup(TObject *Sender) { opened.push_back(static_cast<TPopupMenu *>(Sender)); }
        std::vector<TPopupMenu *> opened;
    } menus;
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    form->SetBounds(100, 100, 420, 260);
    auto menu = [&](const char *Caption) {
        auto *popup = new TPopupMenu(form.get());
        popup->OnPopup = TNotifyEvent(&menus, &Menus::Popup);
        auto *item = new TMenuItem(popup);
        item->SetCaption(Caption);
        popup->Items()->Add(item);
        return popup;
    };
    TPopupMenu *formMenu = menu("Form"), *panelMenu = menu("Panel"), *labelMenu = menu("Label");
    form->SetPopupMenu(formMenu);
    auto panel = [&](TWinControl *Parent, int X, int Y, int W, int H, TPopupMenu *Popup) {
        auto *p = new TPanel(form.get());
        p->SetBounds(X, Y, W, H);
        p->SetParent(Parent);
        p->SetPopupMenu(Popup);
        return p;
    };
    auto label = [&](TWinControl *Parent, TPopupMenu *Popup) {
        auto *l = new TLabel(form.get());
        l->SetAutoSize(false);
        l->SetBounds(10, 10, 80, 20);
        l->SetCaption("Label");
        l->SetParent(Parent);
        l->SetPopupMenu(Popup);
        return l;
    };
    TPanel *withMenu = panel(form.get(), 10, 10, 390, 110, panelMenu);
    TPanel *withoutMenu = panel(form.get(), 10, 130, 390, 110, nullptr);
    const struct {
        const char *what;
        TControl *clicked;
        TPopupMenu *opens;
    } cases[] = {
        {"a windowless control without a menu", label(withMenu, nullptr), panelMenu},
        {"a windowless control with its own menu", label(panel(withMenu, 120, 10, 120, 60, nullptr), labelMenu),
         labelMenu},
        {"a windowed control without a menu", panel(withMenu, 260, 10, 120, 60, nullptr), panelMenu},
        {"a windowless control on a parent without a menu", label(withoutMenu, nullptr), formMenu},
        {"a windowed control without a menu on a parent without one", withoutMenu, formMenu},
    };
    form->Show();
    ActivateWindow(form->Handle());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        menus.opened.clear();
        // The menu is closed by a timer that keeps ticking until the menu has
        // opened: on a loaded machine the click may come later than one tick,
        // and a menu opened after its only tick would never close.
        SetTimer(PopupListWindow(), 79, 150, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        MouseClick(c.clicked, c.clicked->Width() - 5, 5, true);
        PumpUntil([&] { return !menus.opened.empty(); }, 5000);
        PumpFor(100);
        KillTimer(PopupListWindow(), 79);
        EXPECT_EQ(menus.opened, std::vector<TPopupMenu *>{c.opens});
    }
    MouseMoveToScreen(0, 0);
}

} // namespace

// A program minimising its main form (the application's Minimize, the form's
// WindowState) asks the form first: a hook on the form sees the request
// while the window is not minimised yet, and the window is minimised by
// passing it on. The application's OnMinimize and OnRestore still come.
TEST(FormsTest, AProgramsMinimiseAndRestoreReachTheFormsHooksBeforeTheWindow)
{
    PrivateApplication app;
    TForm *main = nullptr;
    Application->CreateForm(main);
    main->SetBounds(40, 40, 300, 200);
    main->SetPosition(poDesigned);
    main->Show();
    PumpFor(20);
    struct Recorder {
        void Proc(TMessage &Message)
        {
            if (Message.Msg == CM_WINDOWSTATE)
                seen.push_back({int(Message.WParam), IsIconic(window) != FALSE});
            hook.CallNext(Message);
        }
        void Minimised(TObject *) { ++minimised; }
        void Restored(TObject *) { ++restored; }
        HWND window = nullptr;
        TControlHook hook;
        std::vector<std::pair<int, bool>> seen; // the command, and whether the window was minimised then
        int minimised = 0, restored = 0;
    } recorder;
    recorder.window = main->Handle();
    recorder.hook.Install(main, TWndMethod(&recorder, &Recorder::Proc));
    Application->OnMinimize = TNotifyEvent(&recorder, &Recorder::Minimised);
    Application->OnRestore = TNotifyEvent(&recorder, &Recorder::Restored);
    Application->Minimize();
    EXPECT_TRUE(IsIconic(main->Handle()));
    EXPECT_EQ(recorder.minimised, 1);
    Application->Restore();
    EXPECT_FALSE(IsIconic(main->Handle()));
    EXPECT_EQ(recorder.restored, 1);
    main->SetWindowState(wsMinimized);
    EXPECT_TRUE(IsIconic(main->Handle()));
    main->SetWindowState(wsNormal);
    EXPECT_FALSE(IsIconic(main->Handle()));
    const std::vector<std::pair<int, bool>> expected{
        {SW_MINIMIZE, false}, {SW_RESTORE, true}, {SW_MINIMIZE, false}, {SW_RESTORE, true}};
    EXPECT_EQ(recorder.seen, expected);
    Application->OnMinimize = TNotifyEvent();
    Application->OnRestore = TNotifyEvent();
    recorder.hook.Remove();
}
