/*
 * Runs real threads against the main thread's queue of closures. LambdaThread turns a closure into
 * a thread body, PumpUntil plays the part of the application's message loop, and HandlerCapture
 * and TerminateWatcher note what arrived and on which thread. The test body is the main thread, so
 * a closure passed to Synchronize or Queue runs only while the test calls CheckSynchronize,
 * directly or through PumpUntil, or sits in WaitFor. ApplicationHandleException and WakeMainThread
 * are global, so whoever sets them resets them to null before the test ends.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "Classes.h"

namespace {
// Runs a closure as Execute.
class LambdaThread : public TThread {
public:
    // The base is created suspended, since body_ is set up only after it: a thread running at once
    // could reach Execute before there is a closure to call. It also gives the tests time to set
    // OnTerminate before Start.
    explicit LambdaThread(std::function<void(LambdaThread &)> body, bool* destroyed = nullptr)
        : TThread(true), body_(std::move(body)), destroyed_(destroyed) {}
    ~LambdaThread() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaThread &)> body_;
    bool *destroyed_;
};

// Pumps CheckSynchronize until Done() or about ten seconds have passed.
template <typename F> bool PumpUntil(F Done)
{
    // Up to 1000 rounds of about 10 ms each. The limit turns a hang into a failed assertion.
    for (int i = 0; i < 1000 && !Done(); ++i)
        CheckSynchronize(10);
    // Asked once more, so that a condition met in the very last round still counts.
    return Done();
}

// Collects what reaches the framework's exception handler during a test.
class HandlerCapture {
public:
    HandlerCapture()
    {
        ApplicationHandleException = [this](TObject *, std::exception_ptr e) {
            messages.push_back(ExceptionMessage(e));
            threads.push_back(GetCurrentThreadId());
        };
    }
    // The handler holds a pointer to this object and must not outlive it.
    ~HandlerCapture() { ApplicationHandleException = nullptr; }
    std::vector<String> messages;
    std::vector<DWORD> threads;
};

struct TerminateWatcher : TObject {
    DWORD calledOn = 0;
    void Handle(TObject *) { calledOn = GetCurrentThreadId(); }
};
} // namespace

TEST(Thread, SynchronizeRunsOnTheMainThreadAndBlocksTheWorker)
{
    DWORD ranOn = 0;
    std::atomic<bool> sawResult{false};
    LambdaThread t([&](LambdaThread &self) {
        int value = 0;
        // The closure may write to the worker's local variable because Synchronize keeps that
        // stack frame waiting until the closure is done.
        self.Synchronize([&] {
            ranOn = GetCurrentThreadId();
            value = 42;
        });
        // Synchronize returned only after the closure ran.
        sawResult = value == 42;
        self.SetReturnValue(7);
    });
    TerminateWatcher watcher;
    t.OnTerminate = TNotifyEvent(&watcher, &TerminateWatcher::Handle);
    t.Start();
    // The worker cannot get past Synchronize unless this thread pumps, so a plain wait on its
    // handle would never end.
    ASSERT_TRUE(PumpUntil([&] { return t.Finished(); }));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    EXPECT_EQ(ranOn, MainThreadID);
    EXPECT_TRUE(sawResult);
    EXPECT_EQ(watcher.calledOn, MainThreadID);
    EXPECT_EQ(t.WaitFor(), 7);
}

TEST(Thread, QueueReturnsAtOnceAndRunsAtTheNextCheck)
{
    std::atomic<int> wakes{0};
    WakeMainThread = [&] { ++wakes; };
    std::vector<int> order;
    LambdaThread t([&](LambdaThread &self) {
        self.Queue([&] { order.push_back(1); });
        TThread::Queue(nullptr, [&] { order.push_back(2); });
    });
    t.Start();
    // Not pumping: the worker must still finish.
    ASSERT_EQ(WaitForSingleObject(t.Handle(), 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(order.empty());
    // One wake for each queued closure, whether it was queued through the thread or with no thread
    // at all.
    EXPECT_EQ(wakes.load(), 2);
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(CheckSynchronize());
    // The hook refers to the local counter and must be gone before that is.
    WakeMainThread = nullptr;
}

TEST(Thread, WaitForOnTheMainThreadServesSynchronize)
{
    int calls = 0;
    LambdaThread t([&](LambdaThread &self) {
        for (int i = 0; i < 5; ++i)
            self.Synchronize([&] { ++calls; });
    });
    t.Start();
    t.WaitFor(); // would deadlock if it did not run the closures
    EXPECT_EQ(calls, 5);
}

TEST(Thread, ExceptionInExecuteReachesTheHandlerAndTheProcessLives)
{
    HandlerCapture capture;
    LambdaThread t([](LambdaThread &) { throw EConvertError("bad value in worker"); });
    TerminateWatcher watcher;
    t.OnTerminate = TNotifyEvent(&watcher, &TerminateWatcher::Handle);
    t.Start();
    // Waits for both, as the end of the thread and the delivery of its exception need not be seen
    // in the same round.
    ASSERT_TRUE(PumpUntil([&] { return t.Finished() && !capture.messages.empty(); }));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], "bad value in worker");
    // Handed over on the main thread, where the application shows it.
    EXPECT_EQ(capture.threads[0], MainThreadID);
    ASSERT_TRUE(t.FatalException());
    EXPECT_EQ(ExceptionMessage(t.FatalException()), "bad value in worker");
    EXPECT_EQ(watcher.calledOn, MainThreadID); // OnTerminate still runs

    // Anything thrown, not only Exception.
    LambdaThread u([](LambdaThread &) { throw 5; });
    u.Start();
    // The capture still holds the first thread's message, so the second one makes two.
    ASSERT_TRUE(PumpUntil([&] { return u.Finished() && capture.messages.size() == 2; }));
    EXPECT_EQ(capture.messages[1], "Unknown exception");
}

TEST(Thread, SynchronizeRaisesTheClosuresExceptionInTheWorker)
{
    HandlerCapture capture;
    String caught;
    LambdaThread t([&](LambdaThread &self) {
        try {
            self.Synchronize([] { throw EInvalidOperation("refused on the UI thread"); });
        } catch (const EInvalidOperation &e) {
            caught = e.Message();
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_EQ(caught, "refused on the UI thread");
    // The exception went back to the caller of Synchronize and to nobody else. As the body caught
    // it, the thread has no fatal exception either.
    EXPECT_TRUE(capture.messages.empty());
    EXPECT_FALSE(t.FatalException());
}

TEST(Thread, QueuedExceptionGoesToTheHandler)
{
    HandlerCapture capture;
    LambdaThread t([](LambdaThread &self) { self.Queue([] { throw Exception("queued failure"); }); });
    t.Start();
    t.WaitFor();
    // Runs whatever WaitFor may have left in the queue, so the count below is final.
    CheckSynchronize();
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], "queued failure");
}

TEST(Thread, FreeOnTerminateDeletesTheThreadAndUnstartedThreadsNeverRun)
{
    bool destroyed = false;
    // The flag lives outside the thread object, because t may be deleted at any moment after Start
    // and cannot be asked whether it has finished.
    auto *t = new LambdaThread([](LambdaThread &self) { self.Synchronize([] {}); }, &destroyed);
    t->FreeOnTerminate = true;
    t->Start();
    ASSERT_TRUE(PumpUntil([&] { return destroyed; }));

    bool ran = false;
    {
        LambdaThread never([&](LambdaThread &) { ran = true; });
        // A thread that was not started would never end, so waiting for it is refused instead of
        // blocking for ever.
        EXPECT_THROW(never.WaitFor(), EThread);
    }
    EXPECT_FALSE(ran);
}

TEST(Thread, TerminateIsSeenByExecute)
{
    std::atomic<bool> running{false};
    LambdaThread t([&](LambdaThread &self) {
        running = true;
        while (!self.Terminated())
            Sleep(1);
    });
    t.Start();
    // Makes sure that Terminate arrives while Execute is in its loop and not before the body has
    // begun.
    while (!running)
        Sleep(1);
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    // A finished thread cannot be started a second time.
    EXPECT_THROW(t.Start(), EThread);
}

TEST(Thread, CheckSynchronizeRefusesOtherThreads)
{
    std::atomic<bool> refused{false};
    LambdaThread t([&](LambdaThread &) {
        try {
            CheckSynchronize();
        } catch (const EThread &) {
            refused = true;
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(refused);
}

namespace {
int ThrowingThreadFunc(void *) { throw Exception("raw thread failure"); }
int AddingThreadFunc(void *p)
{
    *static_cast<int *>(p) += 1;
    return 3;
}
} // namespace

TEST(Thread, BeginThreadRunsAndHandsOnExceptions)
{
    HandlerCapture capture;
    int value = 1;
    DWORD id = 0;
    HANDLE h = BeginThread(nullptr, 0, AddingThreadFunc, &value, 0, id);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    // The function's return value becomes the thread's exit code.
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(value, 2);
    CloseHandle(h);

    h = BeginThread(nullptr, 0, ThrowingThreadFunc, nullptr, 0, id);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    CloseHandle(h);
    // The thread has already ended, but its exception reaches the handler only when the main
    // thread pumps.
    ASSERT_TRUE(PumpUntil([&] { return !capture.messages.empty(); }));
    EXPECT_EQ(capture.messages[0], "raw thread failure");
}

TEST(Thread, DefaultHandlerWritesTheMessageWithoutThrowing)
{
    ApplicationHandleException = nullptr;
    // Nothing is compared here: the test passes if neither call lets an exception out, first with
    // no handler set and then with a handler that throws itself.
    HandleCallbackException(nullptr, std::make_exception_ptr(Exception("only reported")));
    ApplicationHandleException = [](TObject *, std::exception_ptr) { throw 1; };
    HandleCallbackException(nullptr, std::make_exception_ptr(Exception("handler fails")));
    ApplicationHandleException = nullptr;
}
