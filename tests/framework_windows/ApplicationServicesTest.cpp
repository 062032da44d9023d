// The application's services beside its loop: hints with their timing and
// hooks, the help manager with its viewers, threads waking the loop.
#include <gtest/gtest.h>
#include <atomic>
#include "Forms.h"
#include "GuiTest.h"
#include "HelpIntfs.h"
#include "StdCtrls.h"

namespace {

// A hint window class of its own, as a skin installs one.
class TRecordingHintWindow : public THintWindow {
public:
    // The declared name also becomes the window class name, which the test reads back with
    // GetClassNameA.
    DECLARE_CLASSNAME(TRecordingHintWindow)
    using THintWindow::THintWindow;
    void ActivateHint(TRect Rect, const String &AHint) override
    {
        lastHint = AHint;
        ++activations;
        THintWindow::ActivateHint(Rect, AHint);
    }
    // Static because the application creates the hint window itself, and the test has no instance
    // to ask.
    static String lastHint;
    static int activations;
};
String TRecordingHintWindow::lastHint;
int TRecordingHintWindow::activations = 0;

class THintEvents : public TObject {
public:
    // HintStr and CanShow are in-out: the text is recorded as it came, then wrapped in angle
    // brackets so the test can tell the changed text from the original, and CanShow decides
    // whether a window appears at all.
    void ShowHint(String &HintStr, bool &CanShow, THintInfo &HintInfo)
    {
        seen.push_back(HintStr);
        control = HintInfo.HintControl;
        HintStr = "<" + HintStr + ">";
        CanShow = allow;
    }
    std::vector<String> seen;
    TControl *control = nullptr;
    bool allow = true;
};

TEST(ApplicationServicesTest, HintsShowAfterThePauseThroughOnShowHintAndTheHintWindowClass)
{
    THintEvents events;
    THintWindowClass savedClass = HintWindowClass;
    HintWindowClass = &CreateHintWindowOf<TRecordingHintWindow>;
    // A short pause keeps the test quick, while the hide pause is longer than the wait below, so
    // the hint does not vanish before it is checked.
    Application->SetHintPause(50);
    Application->SetHintHidePause(5000);
    Application->OnShowHint = TShowHintEvent(&events, &THintEvents::ShowHint);
    TRecordingHintWindow::activations = 0;

    TForm *form = new TForm(Application, 0);
    form->SetPosition(poDesigned);
    form->SetBounds(100, 100, 300, 200);
    TButton *button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(20, 20, 100, 30);
    button->SetHint("Add files|Adds source files to the list");
    button->SetShowHint(true);
    TButton *quiet = new TButton(form);
    quiet->SetParent(form);
    quiet->SetBounds(150, 20, 100, 30);
    form->Show();
    ActivateWindow(form->Handle());

    MouseMoveTo(button, 10, 10);
    MouseMoveTo(button, 12, 11);
    ASSERT_TRUE(PumpUntil([&] { return Application->HintWindow() != nullptr; }, 2000));
    // Only the part before the bar reaches the handler; the longer text after it is not what the
    // hint window shows.
    EXPECT_EQ(events.seen, std::vector<String>({"Add files"}));
    EXPECT_EQ(events.control, button);
    // The window got the handler's version, so the change made through the reference was used.
    EXPECT_EQ(TRecordingHintWindow::lastHint, "<Add files>");
    HWND hint = Application->HintWindow()->Handle();
    char name[64] = {};
    GetClassNameA(hint, name, sizeof(name));
    EXPECT_STREQ(name, "TRecordingHintWindow");
    EXPECT_TRUE(IsWindowVisible(hint));
    // Moving to a control without a hint takes it away.
    MouseMoveTo(quiet, 10, 10);
    EXPECT_TRUE(PumpUntil([&] { return Application->HintWindow() == nullptr; }, 1000));
    // A handler that refuses shows nothing.
    events.allow = false;
    MouseMoveTo(button, 10, 10);
    // Nothing can be awaited when no hint is expected, so the loop runs for 200, four times the
    // hint pause of 50.
    PumpFor(200);
    EXPECT_EQ(Application->HintWindow(), nullptr);

    // The handler points at the local events and the window class is a global, so both are put
    // back before the test ends.
    Application->OnShowHint = TShowHintEvent();
    HintWindowClass = savedClass;
    Application->CancelHint();
    delete form;
}

// A viewer as an HTML Help viewer would be: it takes contexts of ".chm" files.
class TFakeViewer : public ICustomHelpViewer, public IExtendedHelpViewer {
public:
    String GetViewerName() override { return "Fake"; }
    int UnderstandsKeyword(const String &) override { return 1; }
    // A new list on each call, with no pointer kept here, so freeing it falls to the caller.
    TStringList *GetHelpStrings(const String &HelpString) override
    {
        auto *list = new TStringList();
        list->Add("Fake: " + HelpString);
        return list;
    }
    bool CanShowTableOfContents() override { return true; }
    void ShowTableOfContents() override { log.push_back("toc"); }
    void ShowHelp(const String &HelpString) override { log.push_back("help " + HelpString); }
    void NotifyID(int ViewerID) override { id = ViewerID; }
    void SoftShutDown() override { log.push_back("soft"); }
    void ShutDown() override { log.push_back("shutdown"); }
    bool UnderstandsTopic(const String &) override { return true; }
    void DisplayTopic(const String &Topic) override { log.push_back("topic " + Topic); }
    bool UnderstandsContext(int, const String &HelpFileName) override
    {
        // The length test comes first because the size is unsigned and the subtraction would wrap
        // on a short name. For ".\qelmo.chm", 11 characters, the comparison starts at offset 7 and
        // matches; "manual.txt" yields ".txt" and is refused. Case is ignored.
        return HelpFileName.size() > 4 && _stricmp(HelpFileName.c_str() + HelpFileName.size() - 4, ".chm") == 0;
    }
    void DisplayHelpByContext(int ContextID, const String &) override
    {
        // The file name is asked of the manager rather than taken from the parameter, so manager
        // must be set before a context is displayed.
        log.push_back("context " + std::to_string(ContextID) + " " + manager->GetHelpFile());
    }
    std::vector<String> log;
    int id = 0;
    IHelpManager *manager = nullptr;
};

// A tester that tells the WinHelp viewer to leave everything alone.
class TNoWinHelp : public IWinHelpTester {
public:
    // Refusing links, topics and contexts alike keeps WinHelp out, so a request can only end at
    // the fake viewer.
    bool CanShowALink(const String &, const String &) override { return false; }
    bool CanShowTopic(const String &, const String &) override { return false; }
    bool CanShowContext(int, const String &) override { return false; }
    TStringList *GetHelpStrings(const String &ALink) override
    {
        auto *list = new TStringList();
        list->Add(": " + ALink);
        return list;
    }
    String GetHelpPath() override { return String(); }
    String GetDefaultHelpFile() override { return String(); }
};

TEST(ApplicationServicesTest, HelpContextReachesTheRegisteredViewerWithTheApplicationsHelpFile)
{
    TFakeViewer viewer;
    TNoWinHelp tester;
    IWinHelpTester *savedTester = WinHelpTester;
    WinHelpTester = &tester;
    // Registration fills viewer.manager through the reference and tells the viewer its id through
    // NotifyID(); the returned id is needed later for Release().
    const int id = RegisterViewer(&viewer, viewer.manager);
    ASSERT_NE(viewer.manager, nullptr);
    EXPECT_EQ(viewer.id, id);
    EXPECT_EQ(viewer.manager->GetHandle(), Application->Handle());

    const String savedFile = Application->HelpFile();
    Application->SetHelpFile(".\\qelmo.chm");
    EXPECT_TRUE(Application->HelpContext(7));
    ASSERT_EQ(viewer.log.size(), 1u);
    EXPECT_EQ(viewer.log[0], "context 7 .\\qelmo.chm");
    // A help file the viewer does not take reaches nobody.
    Application->SetHelpFile("manual.txt");
    Application->HelpContext(1);
    // Still the one entry from context 7: UnderstandsContext() refused the file.
    EXPECT_EQ(viewer.log.size(), 1u);
    // Keywords and topics.
    Application->SetHelpFile(".\\qelmo.chm");
    Application->HelpKeyword("profiles");
    Application->HelpJump("intro");
    ASSERT_EQ(viewer.log.size(), 3u);
    // The keyword passed through GetHelpStrings() first, so ShowHelp() receives the viewer's own
    // string, "Fake: profiles", not the bare keyword.
    EXPECT_EQ(viewer.log[1], "help Fake: profiles");
    EXPECT_EQ(viewer.log[2], "topic intro");

    viewer.manager->Release(id);
    Application->HelpContext(7);
    // After Release() the same context that was logged before adds nothing.
    EXPECT_EQ(viewer.log.size(), 3u);
    Application->SetHelpFile(savedFile);
    // The tester is a local of this test, so the global must not keep pointing at it.
    WinHelpTester = savedTester;
}

class TWorker : public TThread {
public:
    // Created suspended, so the thread does not run until the test calls Start().
    TWorker() : TThread(true) {}
    std::atomic<int> ranOn{0};
    int mainRuns = 0;

protected:
    void Execute() override
    {
        // Queue() returns at once, while Synchronize() waits until its call has run. Queued first,
        // the increment is done by the time ranOn is set, so the test can wait for ranOn alone.
        Queue([this] { ++mainRuns; });
        Synchronize([this] { ranOn = static_cast<int>(GetCurrentThreadId()); });
    }
};

TEST(ApplicationServicesTest, AThreadsQueuedCallsWakeTheMessageLoop)
{
    TWorker worker;
    worker.Start();
    // HandleMessage waits for messages: the thread's calls must wake it.
    const DWORD start = GetTickCount();
    // Zero means the call has not run yet, as no thread has that id. The unsigned difference stays
    // right when the tick count wraps, and the limit is checked only between messages.
    while (worker.ranOn == 0 && GetTickCount() - start < 3000)
        Application->HandleMessage();
    // The call stored the id of the thread it ran on, which must be the one running this loop, not
    // the worker.
    EXPECT_EQ(worker.ranOn, static_cast<int>(GetCurrentThreadId()));
    EXPECT_EQ(worker.mainRuns, 1);
    // The thread must have ended before the local worker, which its calls captured, is destroyed.
    worker.WaitFor();
}

TEST(ApplicationServicesTest, ExceptionsCaughtInCallbacksAreShownByTheApplication)
{
    std::vector<String> shown;
    TMessageBoxHook saved = MessageBoxHook;
    // Stands in for the message box, so no dialog blocks the run; IDOK answers as a user closing
    // it would.
    MessageBoxHook = [&](HWND, const String &Text, const String &, UINT) {
        shown.push_back(Text);
        return IDOK;
    };
    try {
        // Really thrown, because std::current_exception() gives an exception only while one is
        // being handled.
        throw EConvertError("'x' is not a valid integer value");
    } catch (...) {
        HandleCallbackException(nullptr, std::current_exception());
    }
    // Restored before the assertions: a failed ASSERT leaves the test at once, and the hook refers
    // to the local shown.
    MessageBoxHook = saved;
    ASSERT_EQ(shown.size(), 1u);
    // The thrown text has no final period; the application adds it for display.
    EXPECT_EQ(shown[0], "'x' is not a valid integer value.");
}

} // namespace
