// The wrapper base on real windows: it is found through its property, stands
// on a framework control's hooks or a window's subclass stack, answers the
// library's commands, and leaves in any order, on request, when its control
// dies or at WM_NCDESTROY, giving back exactly what it found.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include "GuiTest.h"
#include "StdCtrls.h"
#include "WrapperTestSupport.h"
#include "sStyleSimply.h"

using namespace wrappers;

namespace {

// A wrapper that counts how many of its kind are alive.
class TCountedWnd : public TekMainWnd {
public:
    using TekMainWnd::TekMainWnd;
    ~TCountedWnd() override { --alive; }
    static inline int alive = 0;
};

std::unique_ptr<TCountedWnd> NewCounted(HWND Wnd, TsCommonData *Data, TsSkinManager *Manager)
{
    ++TCountedWnd::alive;
    return NewEkWnd<TCountedWnd>(Wnd, Data, Manager, String("EDIT"), false);
}

class WrapperBase : public WrapperSuite {};

} // namespace

TEST_F(WrapperBase, AttachesAndIsFoundThroughItsProperty)
{
    HWND edit = Child("EDIT", ES_MULTILINE, 10, 10, 200, 150, "hello");
    HWND other = Child("EDIT", 0, 10, 200);
    const WNDPROC original = ProcOf(edit);
    auto wnd = NewEkWnd<TekMainWnd>(edit, nullptr, manager_, String("edit"), false);

    EXPECT_EQ(Ek_GetScrollWndFromHwnd(edit), wnd.get());
    EXPECT_EQ(PropOf(edit), reinterpret_cast<HANDLE>(wnd.get())); // the whole pointer
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(other), nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(nullptr), nullptr);
    EXPECT_NE(ProcOf(edit), original);
    EXPECT_TRUE(wnd->Hooked());
    EXPECT_EQ(wnd->HookedControl(), nullptr); // a foreign window: the subclass route
    EXPECT_TRUE(wnd->OwnSkinData);
    EXPECT_EQ(wnd->SkinData->SkinSection(), "EDIT");
    EXPECT_EQ(wnd->SkinManager, manager_);
    EXPECT_EQ(wnd->Caption, "hello");
    EXPECT_EQ(SendAMessage(edit, EK_ISSKINNED), 1);

    // The text is read again after every WM_SETTEXT.
    SetWindowTextA(edit, "changed");
    EXPECT_EQ(wnd->Caption, "changed");
    EXPECT_EQ(GetWndText(edit), "changed");

    UninitializeEKWnd(edit, true, false, wnd);
    EXPECT_EQ(wnd, nullptr);
    EXPECT_EQ(ProcOf(edit), original);
    EXPECT_EQ(PropOf(edit), nullptr);
    EXPECT_EQ(SendAMessage(edit, EK_ISSKINNED), 0);
    DestroyWindow(edit);
    DestroyWindow(other);
}

// The wrapper and another subclass of the same window come and go in every
// order; whoever stays keeps working and the window ends with its own
// procedure and no property.
TEST_F(WrapperBase, LeavesInEveryOrderBesideAnotherSubclass)
{
    enum Step { WrapperFirst, ProbeFirst, WindowDies, WrapperFreed };
    struct Case {
        const char *name;
        bool wrapperBelow; // the wrapper came before the probe
        Step step;
    };
    const Case cases[] = {
        {"below, wrapper leaves first", true, WrapperFirst},
        {"below, probe leaves first", true, ProbeFirst},
        {"above, wrapper leaves first", false, WrapperFirst},
        {"above, probe leaves first", false, ProbeFirst},
        {"below, window destroyed", true, WindowDies},
        {"above, window destroyed", false, WindowDies},
        {"below, wrapper freed without detaching", true, WrapperFreed},
        {"above, wrapper freed without detaching", false, WrapperFreed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = Child("EDIT", ES_MULTILINE);
        const WNDPROC original = ProcOf(edit);
        TSubclassProbe probe;
        std::unique_ptr<TCountedWnd> wnd;
        if (c.wrapperBelow) {
            wnd = NewCounted(edit, nullptr, manager_);
            ASSERT_TRUE(probe.Install(edit));
        } else {
            ASSERT_TRUE(probe.Install(edit));
            wnd = NewCounted(edit, nullptr, manager_);
        }
        ASSERT_EQ(PropOf(edit), reinterpret_cast<HANDLE>(wnd.get()));
        // Both see a message the wrapper passes on.
        SendMessageA(edit, WM_USER + 5, 0, 0);
        EXPECT_EQ(probe.Count(WM_USER + 5), 1);

        switch (c.step) {
        case WrapperFirst:
            UninitializeEKWnd(edit, false, false, wnd);
            EXPECT_TRUE(wnd->Destroyed);
            EXPECT_EQ(PropOf(edit), nullptr);
            SendMessageA(edit, WM_USER + 5, 0, 0);
            EXPECT_EQ(probe.Count(WM_USER + 5), 2) << "the probe stays in the stack";
            probe.sub.Remove();
            wnd.reset();
            break;
        case ProbeFirst:
            probe.sub.Remove();
            SendMessageA(edit, WM_UPDATEUISTATE, 0, 0);
            EXPECT_EQ(Ek_GetScrollWndFromHwnd(edit), wnd.get());
            UninitializeEKWnd(edit, true, false, wnd);
            break;
        case WindowDies:
            DestroyWindow(edit);
            EXPECT_TRUE(wnd->Destroyed) << "detached at WM_DESTROY or WM_NCDESTROY";
            EXPECT_FALSE(wnd->Hooked());
            EXPECT_FALSE(probe.sub.Installed());
            wnd.reset(); // does not touch the dead window
            break;
        case WrapperFreed:
            wnd.reset();
            EXPECT_EQ(PropOf(edit), nullptr);
            probe.sub.Remove();
            break;
        }
        EXPECT_EQ(TCountedWnd::alive, 0);
        if (c.step != WindowDies) {
            EXPECT_EQ(ProcOf(edit), original);
            EXPECT_EQ(PropOf(edit), nullptr);
            // The edit works as before.
            SetWindowTextA(edit, "still an edit");
            EXPECT_EQ(GetWndText(edit), "still an edit");
            DestroyWindow(edit);
        }
    }
}

// On a framework control the wrapper stands in the control's hook chain
// when the skin state belongs to the control, and in the window's stack
// above the framework's own procedure otherwise; either way the control gets
// back its own procedure and WindowProc.
TEST_F(WrapperBase, OnAFrameworkControlBothRoutesGiveEverythingBack)
{
    for (bool ownerRoute : {true, false}) {
        SCOPED_TRACE(ownerRoute ? "control hook" : "window subclass");
        auto *edit = new TEdit(form_.get());
        edit->SetParent(form_.get());
        edit->SetBounds(10, 10, 120, 24);
        HWND handle = edit->Handle();
        const WNDPROC frameworkProc = ProcOf(handle);
        const TWndMethod windowProc = edit->WindowProc;
        TsCommonData data(edit, true);
        data.SetSkinSection("EDIT");
        state::TRecorder recorder(edit); // the control's own WindowProc, below everything

        auto wnd = NewEkWnd<TekMainWnd>(handle, ownerRoute ? &data : nullptr, manager_, String("EDIT"), false);
        EXPECT_EQ(wnd->HookedControl(), ownerRoute ? static_cast<TControl *>(edit) : nullptr);
        EXPECT_EQ(ProcOf(handle) == frameworkProc, ownerRoute) << "the control route leaves the procedure alone";
        EXPECT_EQ(SendAMessage(handle, EK_ISSKINNED), 1);
        EXPECT_EQ(recorder.Count(EK_ISSKINNED), 0) << "answered by the wrapper alone";

        // A command for another manager reaches the control unchanged.
        SendAMessage(handle, EK_REFRESH, 12345);
        EXPECT_EQ(recorder.Count(EK_REFRESH), 1);

        UninitializeEKWnd(handle, true, false, wnd);
        EXPECT_EQ(ProcOf(handle), frameworkProc);
        EXPECT_EQ(PropOf(handle), nullptr);
        SendAMessage(handle, EK_REFRESH, 12345);
        EXPECT_EQ(recorder.Count(EK_REFRESH), 2);
        edit->SetText("after");
        EXPECT_EQ(edit->Text(), "after");
        delete edit;
        (void)windowProc;
    }
}

// Whichever comes first: the control destroyed while the wrapper stands on
// it; a wrapper owned by its window is freed with it.
TEST_F(WrapperBase, LeavesWhenItsControlOrWindowGoesFirst)
{
    struct Case {
        const char *name;
        bool ownerRoute;
        bool freeWithWindow;
    };
    const Case cases[] = {
        {"control hook, owned elsewhere", true, false},
        {"control hook, owned by the window", true, true},
        {"subclass, owned elsewhere", false, false},
        {"subclass, owned by the window", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *edit = new TEdit(form_.get());
        edit->SetParent(form_.get());
        HWND handle = edit->Handle();
        auto data = std::make_unique<TsCommonData>(edit, true);
        auto wnd = NewCounted(handle, c.ownerRoute ? data.get() : nullptr, manager_);
        TCountedWnd *raw = wnd.get();
        if (c.freeWithWindow) {
            raw->FreeWithWindow = true;
            wnd.release();
        }
        delete edit;
        if (c.freeWithWindow) {
            EXPECT_EQ(TCountedWnd::alive, 0) << "freed with its window";
        } else {
            EXPECT_EQ(TCountedWnd::alive, 1);
            EXPECT_TRUE(wnd->Destroyed);
            EXPECT_FALSE(wnd->Hooked());
            wnd.reset();
            EXPECT_EQ(TCountedWnd::alive, 0);
        }
    }
    // A window owned wrapper on a foreign window goes at WM_NCDESTROY.
    HWND edit = Child("EDIT", 0);
    auto wnd = NewCounted(edit, nullptr, manager_);
    wnd->FreeWithWindow = true;
    wnd.release();
    DestroyWindow(edit);
    EXPECT_EQ(TCountedWnd::alive, 0);
}

// The base's answers to the library's commands and the messages it keeps
// from the window.
TEST_F(WrapperBase, AnswersTheLibrarysCommands)
{
    HWND edit = Child("EDIT", ES_MULTILINE);
    TSubclassProbe below;
    ASSERT_TRUE(below.Install(edit));
    auto wnd = NewEkWnd<TekMainWnd>(edit, nullptr, manager_, String("EDIT"), false);
    TsCommonData *data = wnd->SkinData;

    SendMessageA(edit, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(below.Count(WM_UPDATEUISTATE), 0) << "swallowed";

    // Another manager's refresh passes and changes nothing.
    data->BGChanged = false;
    SendAMessage(edit, EK_REFRESH, 4242);
    EXPECT_FALSE(data->BGChanged);
    EXPECT_EQ(below.Commands(EK_REFRESH), 1);
    // The own manager's is handled here.
    SendAMessage(edit, EK_REFRESH, reinterpret_cast<LPARAM>(manager_));
    EXPECT_TRUE(data->BGChanged);
    EXPECT_EQ(below.Commands(EK_REFRESH), 1);

    // The cache answer: the wrapper's own cache at 0, 0.
    GlobalCacheInfo = TCacheInfo();
    SendAMessage(edit, EK_GETCACHE);
    EXPECT_EQ(GlobalCacheInfo.Bmp, data->FCacheBmp.get());
    EXPECT_EQ(below.Commands(EK_GETCACHE), 0);

    // Yes/no questions.
    data->BGChanged = true;
    TMessage m = VornicMessage(EK_ISUPDATING);
    wnd->ekWndProc(m);
    EXPECT_EQ(m.LParam, 1);
    data->BGChanged = false;
    m = VornicMessage(EK_ISUPDATING, 1);
    wnd->ekWndProc(m);
    EXPECT_EQ(m.LParam, 0);
    EXPECT_EQ(SendAMessage(edit, EK_ISSKINNED), 1);
    EXPECT_EQ(SendAMessage(edit, EK_GETAPPLICATION), reinterpret_cast<LRESULT>(Application));
    EXPECT_EQ(below.Commands(EK_ISSKINNED), 0);

    // The new skin: the indexes looked up again and the command passed on.
    data->SkinIndex = -1;
    SendAMessage(edit, EK_NEWSKIN, reinterpret_cast<LPARAM>(manager_));
    EXPECT_TRUE(manager_->IsValidSkinIndex(data->SkinIndex));
    EXPECT_EQ(below.Commands(EK_NEWSKIN), 1);

    wnd.reset();
    below.sub.Remove();
    DestroyWindow(edit);
}

// The cache of a wrapped window is painted with its section in state 0 at
// the window's size; without a parent nothing is painted.
TEST_F(WrapperBase, PrepareCachePaintsTheSectionAtTheWindowsSize)
{
    HWND edit = Child("EDIT", ES_MULTILINE, 10, 10, 90, 40);
    auto wnd = NewEkWnd<TekMainWnd>(edit, nullptr, manager_, String("EDIT"), false);
    TsCommonData *data = wnd->SkinData;
    data->BGChanged = true;
    SendAMessage(edit, EK_PREPARECACHE);
    EXPECT_FALSE(data->BGChanged);
    ASSERT_TRUE(data->FCacheBmp);
    EXPECT_EQ(data->FCacheBmp->Width(), 90);
    EXPECT_EQ(data->FCacheBmp->Height(), 40);
    wnd.reset();
    DestroyWindow(edit);

    // A top-level window has no parent to paint over.
    HWND popup = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    auto top = NewEkWnd<TekMainWnd>(popup, nullptr, manager_, String("EDIT"), false);
    top->SkinData->BGChanged = true;
    PrepareCache(top->SkinData, popup, false);
    EXPECT_TRUE(top->SkinData->BGChanged);
    top.reset();
    DestroyWindow(popup);
}

namespace {

// A wrapper whose handling of one message fails.
class TFailingWnd : public TekMainWnd {
public:
    using TekMainWnd::TekMainWnd;
    void ekWndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_USER + 9)
            throw Exception("painting failed");
        TekMainWnd::ekWndProc(Message);
    }
};

} // namespace

// A failure inside a wrapper goes to the application, never through the
// window procedure, and the window goes on working.
TEST_F(WrapperBase, FailuresReachTheApplicationAndTheWindowGoesOn)
{
    HWND edit = Child("EDIT", 0);
    auto wnd = NewEkWnd<TFailingWnd>(edit, nullptr, manager_, String("EDIT"), false);
    state::TExceptionCatcher catcher;
    const TExceptionEvent saved = Application->OnException;
    Application->OnException = TExceptionEvent(&catcher, &state::TExceptionCatcher::Caught);
    SendMessageA(edit, WM_USER + 9, 0, 0);
    Application->OnException = saved;
    EXPECT_EQ(catcher.count, 1);
    EXPECT_EQ(catcher.message, "painting failed");
    SetWindowTextA(edit, "still here");
    EXPECT_EQ(wnd->Caption, "still here");
    EXPECT_EQ(SendAMessage(edit, EK_ISSKINNED), 1);
    wnd.reset();
    DestroyWindow(edit);
}

// The skinned controls' refresh: a wrapper on the control's window while its
// skin state is skinned, none once it is not.
TEST_F(WrapperBase, RefreshScrollsFollowsTheSkinState)
{
    auto *edit = new TEdit(form_.get());
    edit->SetParent(form_.get());
    TsCommonData data(edit, true);
    data.SetSkinManager(manager_);
    data.SetSkinSection("EDIT");
    std::unique_ptr<TekScrollWnd> wnd;
    RefreshScrolls(&data, wnd);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(edit->Handle()), wnd.get());
    EXPECT_EQ(wnd->HookedControl(), edit);
    TekScrollWnd *first = wnd.get();
    RefreshScrolls(&data, wnd);
    EXPECT_EQ(wnd.get(), first) << "one wrapper per window";

    // One that left its window is replaced.
    UninitializeEKScroll(edit->Handle(), false, false, wnd);
    ASSERT_TRUE(wnd->Destroyed);
    RefreshScrolls(&data, wnd);
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->Destroyed);

    // No skin for the section: the wrapper goes.
    data.SetSkinSection("NO SUCH SECTION");
    RefreshScrolls(&data, wnd);
    EXPECT_EQ(wnd, nullptr);
    EXPECT_EQ(PropOf(edit->Handle()), nullptr);
    delete edit;
}
