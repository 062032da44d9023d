// The change notifier on temporary folders: a new file is reported on the
// user-interface thread, a new folder is watched as soon as it is set, a
// handler cleared before its call runs is not called, and the thread ends
// at once when the notifier goes, leaving nothing behind.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "Forms.h"
#include "GuiTest.h"
#include "Messages.h"
#include "TempFolder.h"
#include "ekShellCtrls_Notify.h"

namespace {

class TChangeCounter : public TObject {
public:
    void Changed()
    {
        ++calls;
        onUiThread = onUiThread && GetCurrentThreadId() == uiThread;
    }
    int calls = 0;
    bool onUiThread = true;
    DWORD uiThread = GetCurrentThreadId();
};

void MakeFile(const std::string &Path) { std::ofstream(Path) << "x"; }

// Waits, handling nothing, until a call for the user-interface thread has
// been handed over (its wake-up message waits in the queue).
bool CallHandedOver(int TimeoutMs)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!PeekMessageA(&msg, Application->Handle(), CM_SYNCHRONIZE, CM_SYNCHRONIZE, PM_NOREMOVE)) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= DWORD(TimeoutMs))
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(TimeoutMs) - spent, QS_POSTMESSAGE);
    }
    return true;
}

class Notifier : public testing::Test {
protected:
    // A notifier watching Folder, started by its handler.
    std::unique_ptr<TekShellChangeNotifier> Watch(const std::string &Folder)
    {
        auto n = std::make_unique<TekShellChangeNotifier>(nullptr);
        n->SetWatchSubTree(false);
        n->SetRoot(Folder);
        n->SetOnChange(TekShellChangeEvent(&counter, &TChangeCounter::Changed));
        return n;
    }
    PrivateApplication app_;
    TChangeCounter counter;
    TempFolder a{"notify-a"}, b{"notify-b"};
};

TEST(NotifyFilters, EachFilterIsItsChangeFlag)
{
    struct Case {
        TekNotifyFilters filters;
        DWORD flags;
    };
    for (const Case c : {Case{{}, 0}, Case{{nfFileNameChange}, FILE_NOTIFY_CHANGE_FILE_NAME},
                         Case{{nfDirNameChange}, FILE_NOTIFY_CHANGE_DIR_NAME},
                         Case{{nfAttributeChange}, FILE_NOTIFY_CHANGE_ATTRIBUTES},
                         Case{{nfSizeChange}, FILE_NOTIFY_CHANGE_SIZE},
                         Case{{nfWriteChange}, FILE_NOTIFY_CHANGE_LAST_WRITE},
                         Case{{nfSecurityChange}, FILE_NOTIFY_CHANGE_SECURITY},
                         Case{{nfFileNameChange, nfDirNameChange}, 0x3}})
        EXPECT_EQ(NotifyFiltersToFlags(c.filters), c.flags);
}

TEST_F(Notifier, NothingWatchesUntilThereIsAHandler)
{
    TekShellChangeNotifier n(nullptr);
    n.SetRoot(a.Path());
    n.Start();
    EXPECT_EQ(n.Thread(), nullptr);
    EXPECT_EQ(n.Root(), a.Path());
    EXPECT_TRUE(n.WatchSubTree());
    EXPECT_EQ(n.NotifyFilters(), (TekNotifyFilters{nfFileNameChange, nfDirNameChange}));
}

TEST_F(Notifier, ANewFileIsReportedOnTheUserInterfaceThreadWithinASecond)
{
    auto n = Watch(a.Path());
    ASSERT_NE(n->Thread(), nullptr);
    MakeFile(a.File("new.txt"));
    EXPECT_TRUE(PumpUntil([&] { return counter.calls > 0; }, 1500));
    EXPECT_TRUE(counter.onUiThread);

    // Watched again after each report.
    const int before = counter.calls;
    PumpFor(50);
    MakeFile(a.File("second.txt"));
    EXPECT_TRUE(PumpUntil([&] { return counter.calls > before; }, 1500));
}

TEST_F(Notifier, ANewFolderIsWatchedAsSoonAsItIsSet)
{
    auto n = Watch(a.Path());
    // The thread is woken for the change, not left to find it later.
    const DWORD start = GetTickCount();
    n->SetRoot(b.Path());
    EXPECT_LT(GetTickCount() - start, 500u);
    // Made right after the change: the new folder is armed already.
    MakeFile(b.File("in-b.txt"));
    EXPECT_TRUE(PumpUntil([&] { return counter.calls > 0; }, 1500));

    // The old folder is no longer watched.
    PumpFor(100);
    const int before = counter.calls;
    MakeFile(a.File("in-a.txt"));
    PumpFor(300);
    EXPECT_EQ(counter.calls, before);
}

TEST_F(Notifier, AHandlerClearedBeforeItsCallRunsIsNotCalled)
{
    auto n = Watch(a.Path());
    MakeFile(a.File("new.txt"));
    // The change is seen and its call handed over while this thread pumps nothing.
    ASSERT_TRUE(CallHandedOver(1500));
    n->SetOnChange(TekShellChangeEvent());
    PumpFor(200);
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(Notifier, FreeingStopsTheThreadAtOnceAndLeavesNothingBehind)
{
    for (bool changed : {false, true}) {
        auto n = Watch(a.Path());
        ASSERT_NE(n->Thread(), nullptr);
        HANDLE thread = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), n->Thread()->Handle(), GetCurrentProcess(), &thread,
                                    SYNCHRONIZE, FALSE, 0));
        if (changed) // a call queued and not yet run when the notifier goes
            MakeFile(a.File(std::string("f") + (changed ? "1" : "0")));
        const DWORD start = GetTickCount();
        n.reset();
        EXPECT_LT(GetTickCount() - start, 500u) << changed;
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "the thread has ended";
        CloseHandle(thread);
        PumpFor(50);
    }
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(Notifier, AFolderThatCannotBeWatchedEndsTheThreadSilently)
{
    auto n = Watch(a.File("missing"));
    ASSERT_NE(n->Thread(), nullptr);
    EXPECT_EQ(WaitForSingleObject(n->Thread()->Handle(), 1000), WAIT_OBJECT_0);
    // A folder that exists again needs a new start.
    n->SetRoot(b.Path());
    PumpFor(50);
    EXPECT_EQ(counter.calls, 0);
    n.reset();
}

} // namespace
