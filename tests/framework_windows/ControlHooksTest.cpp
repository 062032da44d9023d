// Several hooks on one control and several subclasses on one native window:
// they come and leave in any order, change the chain while a message runs
// through it, and outlive what they hook.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>
#include "Controls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "StdCtrls.h"

namespace {

// What the hooks of a test saw, one letter each in the order they saw it;
// '.' is the control's own WndProc, 'W' a handler put in WindowProc.
std::string trail;
// The hooks told that what they hooked went away, in the order told.
std::string told;

constexpr UINT kProbe = WM_USER + 7;

// A control that marks the probe messages reaching its own WndProc: windowed
// (TTrailControl) or windowless (TTrailGraphic).
template <typename Base> class TTrail : public Base {
public:
    DECLARE_CLASSNAME(TTrail)
    using Base::Base;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == kProbe)
            trail += '.';
        Base::WndProc(Message);
    }
};
using TTrailControl = TTrail<TCustomControl>;
using TTrailGraphic = TTrail<TGraphicControl>;

// A hook that marks the probe message with its letter and passes everything
// on; a test can make it do something more while it holds the message.
class TLetterHook {
public:
    explicit TLetterHook(char Letter) : letter(Letter)
    {
        hook.OnControlDestroyed = TControlHook::TControlDestroyedEvent(this, &TLetterHook::Destroyed);
    }
    void Install(TControl *Control) { hook.Install(Control, TWndMethod(this, &TLetterHook::Proc)); }
    void Proc(TMessage &Message)
    {
        if (Message.Msg == kProbe) {
            trail += letter;
            if (during) {
                auto once = std::move(during);
                during = nullptr;
                once();
            }
        }
        hook.CallNext(Message);
    }
    void Destroyed(TControlHook *Hook)
    {
        told += letter;
        EXPECT_EQ(Hook, &hook);
        if (onDestroyed)
            onDestroyed();
    }
    char letter;
    TControlHook hook;
    std::function<void()> during;
    std::function<void()> onDestroyed;
};

// A handler put straight into WindowProc, keeping the old one.
class TSlotHandler {
public:
    explicit TSlotHandler(TControl *Control) : control(Control), old(Control->WindowProc)
    {
        Control->WindowProc = TWndMethod(this, &TSlotHandler::Proc);
    }
    ~TSlotHandler() { control->WindowProc = old; }
    void Proc(TMessage &Message)
    {
        if (Message.Msg == kProbe)
            trail += 'W';
        old(Message);
    }
    TControl *control;
    TWndMethod old;
};

class ControlHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trail.clear();
        told.clear();
        form = new TForm(Application, 0);
        form->SetBounds(60, 60, 300, 200);
        form->SetPosition(poDesigned);
        control = new TTrailControl(form);
        control->SetBounds(10, 10, 50, 30);
        control->SetParent(form);
        control->HandleNeeded();
    }
    void TearDown() override
    {
        delete form;
        PumpFor(10);
    }
    // The trail one probe message leaves, sent through the window and performed.
    std::string Probe()
    {
        trail.clear();
        SendMessageA(control->Handle(), kProbe, 0, 0);
        std::string sent = trail;
        trail.clear();
        control->Perform(kProbe);
        EXPECT_EQ(trail, sent) << "Perform and the window take different roads";
        return sent;
    }
    TForm *form = nullptr;
    TTrailControl *control = nullptr;
};

TEST_F(ControlHooksTest, ThreeHooksComeAndLeaveInAnyOrder)
{
    // "+X" installs X on top (moving it there when it is installed already),
    // "-X" removes it, "W" puts a handler straight into WindowProc.
    struct Case {
        const char *steps;
        const char *expected;
    } cases[] = {
        {"", "."},
        {"+A+B+C", "CBA."},
        {"+A+B+C-C", "BA."},
        {"+A+B+C-B", "CA."},
        {"+A+B+C-A", "CB."},
        {"+A+B+C-A-C", "B."},
        {"+A+B+C-B-A-C", "."},
        {"+A+B-A+C", "CB."},
        {"+A+B+C+A", "ACB."},
        {"+A+A", "A."},
        {"-A+B", "B."},
        {"+A+B-B-B", "A."},
        {"+AW+B", "BAW."},
        {"W+A+B-A", "BW."},
    };
    for (const Case &c : cases) {
        TLetterHook a('A'), b('B'), cc('C');
        TLetterHook *hooks[] = {&a, &b, &cc};
        std::unique_ptr<TSlotHandler> slot;
        for (const char *s = c.steps; *s;) {
            if (*s == 'W') {
                slot = std::make_unique<TSlotHandler>(control);
                ++s;
                continue;
            }
            TLetterHook *h = hooks[s[1] - 'A'];
            if (s[0] == '+')
                h->Install(control);
            else
                h->hook.Remove();
            s += 2;
        }
        EXPECT_EQ(Probe(), c.expected) << c.steps;
        for (TLetterHook *h : hooks)
            h->hook.Remove();
        slot.reset();
        EXPECT_EQ(Probe(), ".") << c.steps << ": the control is back to itself";
    }
}

TEST_F(ControlHooksTest, EveryOrderOfLeavingLeavesTheOthersWorking)
{
    std::string order = "ABC";
    do {
        TLetterHook a('A'), b('B'), c('C');
        TLetterHook *hooks[] = {&a, &b, &c};
        for (TLetterHook *h : hooks)
            h->Install(control);
        std::string remaining = "CBA";
        for (char leaving : order) {
            hooks[leaving - 'A']->hook.Remove();
            remaining.erase(remaining.find(leaving), 1);
            EXPECT_EQ(Probe(), remaining + ".") << "leaving in the order " << order;
            EXPECT_FALSE(hooks[leaving - 'A']->hook.Installed());
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(told.empty());
}

TEST_F(ControlHooksTest, TheChainStaysSoundWhenHooksComeAndGoWhileAMessageRunsThroughIt)
{
    struct Case {
        const char *what;
        // What B does while it holds the probe; D is a fourth hook.
        std::function<void(TLetterHook &A, TLetterHook &B, TLetterHook &C, TLetterHook &D)> during;
        const char *thisMessage;
        const char *nextMessage;
    } cases[] = {
        {"B leaves", [](auto &, auto &B, auto &, auto &) { B.hook.Remove(); }, "CBA.", "CA."},
        {"B takes A out", [](auto &A, auto &, auto &, auto &) { A.hook.Remove(); }, "CB.", "CB."},
        {"B takes C out", [](auto &, auto &, auto &C, auto &) { C.hook.Remove(); }, "CBA.", "BA."},
        {"B takes every hook out", [](auto &A, auto &B, auto &C, auto &) {
             C.hook.Remove();
             B.hook.Remove();
             A.hook.Remove();
         }, "CB.", "."},
        {"B installs D", [this](auto &, auto &, auto &, auto &D) { D.Install(control); }, "CBA.", "DCBA."},
        {"B moves A to the top", [this](auto &A, auto &, auto &, auto &) { A.Install(control); }, "CB.", "ACB."},
        {"B moves itself to the top", [this](auto &, auto &B, auto &, auto &) { B.Install(control); }, "CBA.", "BCA."},
        {"B hands another message down meanwhile", [this](auto &, auto &, auto &, auto &) {
             control->Perform(kProbe);
         }, "CBCBA.A.", "CBA."},
    };
    for (const Case &c : cases) {
        TLetterHook a('A'), b('B'), cc('C'), d('D');
        a.Install(control);
        b.Install(control);
        cc.Install(control);
        b.during = [&] { c.during(a, b, cc, d); };
        trail.clear();
        control->Perform(kProbe);
        EXPECT_EQ(trail, c.thisMessage) << c.what;
        EXPECT_EQ(Probe(), c.nextMessage) << c.what;
    }
}

TEST_F(ControlHooksTest, AHookThatSwallowsAMessageKeepsItFromEverythingBelow)
{
    TLetterHook a('A');
    a.Install(control);
    TControlHook swallow;
    struct Answer {
        void Proc(TMessage &Message)
        {
            if (Message.Msg == kProbe) {
                trail += 'S';
                Message.Result = 42;
                return;
            }
            hook->CallNext(Message);
        }
        TControlHook *hook;
    } answer{&swallow};
    swallow.Install(control, TWndMethod(&answer, &Answer::Proc));
    trail.clear();
    EXPECT_EQ(SendMessageA(control->Handle(), kProbe, 0, 0), 42);
    EXPECT_EQ(trail, "S");
    // Everything else still reaches the window.
    SetWindowTextA(control->Handle(), "through");
    EXPECT_EQ(control->Text(), "through");
}

TEST_F(ControlHooksTest, HooksAreToldWhenTheirControlIsDestroyedAndOutliveItSafely)
{
    TLetterHook a('A'), b('B'), c('C');
    for (TLetterHook *h : {&a, &b, &c})
        h->Install(control);
    delete control;
    EXPECT_EQ(told, "CBA") << "each told once, the top first";
    for (TLetterHook *h : {&a, &b, &c}) {
        EXPECT_FALSE(h->hook.Installed());
        EXPECT_EQ(h->hook.Control(), nullptr);
        // Nothing to pass on to and nothing to take out any more.
        TMessage m{kProbe, 0, 0, 0};
        trail.clear();
        h->hook.CallNext(m);
        EXPECT_EQ(trail, "");
        h->hook.Remove();
    }
    EXPECT_EQ(told, "CBA");
}

TEST_F(ControlHooksTest, AControlDestroyedWhileAMessageRunsThroughItsHooksIsNotCalledAgain)
{
    auto *graphic = new TTrailGraphic(form);
    graphic->SetParent(form);
    TLetterHook a('A'), b('B'), c('C');
    for (TLetterHook *h : {&a, &b, &c})
        h->Install(graphic);
    // B frees the control it holds the message of, then passes the message on.
    b.during = [&] { delete graphic; };
    graphic->Perform(kProbe);
    EXPECT_EQ(trail, "CB") << "nothing below B was called";
    EXPECT_EQ(told, "CBA");
}

TEST_F(ControlHooksTest, AHookToldOfTheControlsEndMayFreeAnotherAndCannotComeBack)
{
    auto *a = new TLetterHook('A');
    TLetterHook b('B'), c('C');
    a->Install(control);
    b.Install(control);
    c.Install(control);
    TControl *doomed = control;
    // The first one told frees a hook further down; the second tries to come back.
    c.onDestroyed = [&] { delete a; };
    b.onDestroyed = [&] {
        b.Install(doomed);
        EXPECT_FALSE(b.hook.Installed()) << "no hook goes on a control being destroyed";
    };
    delete control;
    EXPECT_EQ(told, "CB");
}

// ---- Subclasses of native windows -------------------------------------------------------

// A subclass that marks the probe message with its letter and passes
// everything on; a test can make it act while it holds a message.
class TLetterSubclass {
public:
    explicit TLetterSubclass(char Letter) : letter(Letter)
    {
        sub.OnWindowDestroyed = TWindowSubclass::TWindowDestroyedEvent(this, &TLetterSubclass::Destroyed);
    }
    bool Install(HWND Wnd) { return sub.Install(Wnd, TWndMethod(this, &TLetterSubclass::Proc)); }
    void Proc(TMessage &Message)
    {
        if (Message.Msg == kProbe || Message.Msg == WM_SETTEXT)
            trail += letter;
        if (Message.Msg == WM_DESTROY)
            sawDestroy = true;
        if (on && Message.Msg == onMessage) {
            auto once = std::move(on);
            on = nullptr;
            once();
        }
        if (Message.Msg == swallow)
            return;
        sub.CallNext(Message);
    }
    void Destroyed(TWindowSubclass *Subclass)
    {
        told += letter;
        EXPECT_EQ(Subclass, &sub);
        EXPECT_EQ(Subclass->Window(), nullptr);
    }
    char letter;
    TWindowSubclass sub;
    bool sawDestroy = false;
    UINT swallow = 0;
    UINT onMessage = 0;
    std::function<void()> on;
};

// A control over a plain "EDIT" window: made by its own CreateWindowHandle,
// so the framework subclasses the window instead of owning its class.
class TForeignEdit : public TWinControl {
public:
    DECLARE_CLASSNAME(TForeignEdit)
    using TWinControl::TWinControl;
    void CreateWindowHandle(const TCreateParams &Params) override
    {
        TCreateParams p = Params;
        p.WinClassName = "EDIT";
        TWinControl::CreateWindowHandle(p);
    }
};

std::string WindowText(HWND Wnd)
{
    char text[64] = {};
    SendMessageA(Wnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

class WindowSubclassTest : public ControlHooksTest {};

TEST_F(WindowSubclassTest, AControlAndTwoWrappersOnOneEditLeaveInEveryOrder)
{
    // 'F' is the framework control (it leaves by being destroyed, and its
    // window with it); '1' and '2' are wrappers, '2' on top.
    for (bool foreign : {false, true}) {
        std::string order = "12F";
        do {
            const std::string what = std::string(foreign ? "subclassed EDIT" : "TEdit") + ", leaving " + order;
            TWinControl *edit = foreign ? static_cast<TWinControl *>(new TForeignEdit(form))
                                        : new TEdit(form);
            edit->SetBounds(10, 50, 120, 24);
            edit->SetParent(form);
            HWND wnd = edit->Handle();
            char cls[32] = {};
            GetClassNameA(wnd, cls, sizeof(cls));
            EXPECT_STRCASEEQ(cls, foreign ? "EDIT" : "TEdit");
            const LONG_PTR before = GetWindowLongPtrA(wnd, GWLP_WNDPROC);
            TLetterSubclass w1('1'), w2('2');
            ASSERT_TRUE(w1.Install(wnd));
            ASSERT_TRUE(w2.Install(wnd));
            told.clear();

            // The letters the framework's hook leaves for WM_SETTEXT.
            struct FrameworkMark {
                void Proc(TMessage &Message)
                {
                    if (Message.Msg == WM_SETTEXT)
                        trail += 'F';
                    hook.CallNext(Message);
                }
                TControlHook hook;
            } mark;
            mark.hook.Install(edit, TWndMethod(&mark, &FrameworkMark::Proc));

            std::string remaining = "21F";
            auto check = [&](const char *when) {
                trail.clear();
                SendMessageA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
                EXPECT_EQ(trail, remaining) << what << ", " << when;
                EXPECT_EQ(WindowText(wnd), "abc") << what << ", " << when << ": the EDIT still works";
                SendMessageA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            };
            check("all on");
            for (char leaving : order) {
                if (!edit) {
                    // Told already: leaving has nothing to do.
                    (leaving == '1' ? w1 : w2).sub.Remove();
                    continue;
                }
                remaining.erase(remaining.find(leaving), 1);
                if (leaving == 'F') {
                    const std::string toldBefore = told;
                    delete edit;
                    edit = nullptr;
                    EXPECT_FALSE(IsWindow(wnd)) << what;
                    // The wrappers still on saw the window go and were told.
                    std::string expectTold = toldBefore;
                    for (char w : remaining)
                        if (w != 'F')
                            expectTold += w;
                    EXPECT_EQ(told, expectTold) << what;
                    EXPECT_FALSE(w1.sub.Installed()) << what;
                    EXPECT_FALSE(w2.sub.Installed()) << what;
                    if (remaining.find('2') != std::string::npos) {
                        EXPECT_TRUE(w2.sawDestroy) << what;
                    }
                    remaining.clear();
                    continue;
                }
                (leaving == '1' ? w1 : w2).sub.Remove();
                check((std::string("after ") + leaving + " left").c_str());
                if (remaining == "F") {
                    EXPECT_EQ(GetWindowLongPtrA(wnd, GWLP_WNDPROC), before)
                        << what << ": the window has its procedure back";
                }
            }
            delete edit;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// The bytes the C runtime's heap has handed out and not had back.
size_t HeapBytesInUse()
{
    size_t used = 0;
    _HEAPINFO info{};
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY)
            used += info._size;
    return used;
}

HWND MakeEdit(HWND Parent)
{
    return CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 80, 20, Parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST_F(WindowSubclassTest, DestroyingAWindowTellsEveryEntryStillOnIt)
{
    struct Case {
        const char *what;
        std::function<void(HWND Wnd, TLetterSubclass &W1, TLetterSubclass &W2, TLetterSubclass &W3)> arrange;
        const char *expectTold;
    } cases[] = {
        {"all pass it on", [](HWND, auto &, auto &, auto &) {}, "321"},
        {"the top one keeps WM_NCDESTROY from the others",
         [](HWND, auto &, auto &, auto &W3) { W3.swallow = WM_NCDESTROY; }, "321"},
        {"the middle one leaves on WM_DESTROY", [](HWND, auto &, auto &W2, auto &) {
             W2.onMessage = WM_DESTROY;
             W2.on = [&W2] { W2.sub.Remove(); };
         }, "31"},
        {"the middle one destroys the window while it holds a message", [](HWND Wnd, auto &, auto &W2, auto &) {
             W2.onMessage = kProbe;
             W2.on = [Wnd] { DestroyWindow(Wnd); };
         }, "321"},
    };
    for (const Case &c : cases) {
        HWND wnd = MakeEdit(form->Handle());
        ASSERT_NE(wnd, nullptr);
        TLetterSubclass w1('1'), w2('2'), w3('3');
        ASSERT_TRUE(w1.Install(wnd));
        ASSERT_TRUE(w2.Install(wnd));
        ASSERT_TRUE(w3.Install(wnd));
        c.arrange(wnd, w1, w2, w3);
        told.clear();
        if (IsWindow(wnd))
            SendMessageA(wnd, kProbe, 0, 0);
        if (IsWindow(wnd))
            DestroyWindow(wnd);
        EXPECT_EQ(told, c.expectTold) << c.what;
        for (TLetterSubclass *w : {&w1, &w2, &w3}) {
            EXPECT_FALSE(w->sub.Installed()) << c.what;
            EXPECT_EQ(w->sub.Window(), nullptr) << c.what;
            TMessage m{kProbe, 0, 0, 0};
            trail.clear();
            w->sub.CallNext(m);
            EXPECT_EQ(trail, "") << c.what;
        }
    }
}

TEST_F(WindowSubclassTest, WindowsDestroyedWithSubclassesOnThemLeaveNothingBehind)
{
    auto cycle = [&] {
        HWND wnd = MakeEdit(form->Handle());
        TLetterSubclass w1('1'), w2('2');
        w1.Install(wnd);
        w2.Install(wnd);
        SendMessageA(wnd, kProbe, 0, 0);
        DestroyWindow(wnd);
    };
    for (int i = 0; i < 20; ++i)
        cycle();
    const size_t before = HeapBytesInUse();
    for (int i = 0; i < 200; ++i)
        cycle();
    const size_t after = HeapBytesInUse();
    // A stack left behind per window would add up to several kilobytes.
    EXPECT_LT(after, before + 1024) << before << " bytes in use before, " << after << " after";
}

TEST_F(WindowSubclassTest, AWrapperOnAForeignWindowSeesItsMessagesAndLeavesItAsItWas)
{
    HWND wnd = MakeEdit(form->Handle());
    const LONG_PTR original = GetWindowLongPtrA(wnd, GWLP_WNDPROC);
    TLetterSubclass w('W');
    EXPECT_FALSE(w.Install(nullptr));
    ASSERT_TRUE(w.Install(wnd));
    EXPECT_EQ(w.sub.Window(), wnd);
    EXPECT_NE(GetWindowLongPtrA(wnd, GWLP_WNDPROC), original);
    trail.clear();
    SetWindowTextA(wnd, "text");
    EXPECT_EQ(trail, "W");
    EXPECT_EQ(WindowText(wnd), "text");
    // Installing again keeps one entry.
    ASSERT_TRUE(w.Install(wnd));
    trail.clear();
    SetWindowTextA(wnd, "again");
    EXPECT_EQ(trail, "W");
    w.sub.Remove();
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWLP_WNDPROC), original);
    EXPECT_EQ(WindowText(wnd), "again");
    DestroyWindow(wnd);
    EXPECT_EQ(told, "");
}

// ---- Private message numbers of the layers above ------------------------------------------

// A system class of the test's own that notes every message its procedure gets.
std::vector<UINT> nativeSaw;

LRESULT CALLBACK RecorderProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    nativeSaw.push_back(Msg);
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

class TRecorderControl : public TWinControl {
public:
    DECLARE_CLASSNAME(TRecorderControl)
    using TWinControl::TWinControl;
    void CreateParams(TCreateParams &Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, "TestMessageRecorder");
    }
};

TEST_F(ControlHooksTest, MessagesOutsideTheFrameworksRangesReachTheNativeProcedure)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestMessageRecorder";
    RegisterClassA(&wc);
    auto *recorder = new TRecorderControl(form);
    recorder->SetParent(form);
    recorder->HandleNeeded();
    struct Case {
        UINT msg;
        bool reachesNative;
    } cases[] = {
        {0xA100, true},
        {0xBC4D, true},
        {0xBCB3, true},
        {0xBCB4, true},
        {WM_USER + 1, true},
        {CM_BIDIMODECHANGED, false},
        {CM_SYNCHRONIZE, false},
        {CN_COMMAND, false},
        {CN_BASE + WM_DEADCHAR, false},
        {CN_PARENTNOTIFY, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsFrameworkMessage(c.msg), !c.reachesNative) << std::hex << c.msg;
        nativeSaw.clear();
        recorder->Perform(c.msg);
        const bool reached = std::find(nativeSaw.begin(), nativeSaw.end(), c.msg) != nativeSaw.end();
        EXPECT_EQ(reached, c.reachesNative) << std::hex << c.msg;
    }
    delete recorder;
    UnregisterClassA("TestMessageRecorder", GetModuleHandleA(nullptr));
}

} // namespace
