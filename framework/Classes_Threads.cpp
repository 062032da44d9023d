// Classes: threads, and the closures they hand to the main thread.
#include "Classes.h"
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <process.h>
#include "SysUtils.h"

// ---- Threads ------------------------------------------------------------------

DWORD MainThreadID = GetCurrentThreadId();
constinit TGlobalHook<void()> WakeMainThread;

namespace {
// A closure handed to the main thread. Synchronize waits until done is set.
struct SyncEntry {
    TThread *thread = nullptr;
    TThreadMethod method;
    bool synchronous = false;
    bool done = false;
    std::exception_ptr error;
};

struct SyncState {
    std::mutex lock;
    std::condition_variable done;
    std::deque<std::shared_ptr<SyncEntry>> queue;
    // Set while the queue holds something; lets a waiting main thread wake up.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

SyncState &Sync()
{
    static SyncState *state = new SyncState; // lives as long as the process
    return *state;
}

bool OnMainThread() { return GetCurrentThreadId() == MainThreadID; }

// Queues Method for the main thread and returns its entry.
std::shared_ptr<SyncEntry> Post(TThread *Thread, const TThreadMethod &Method, bool Synchronous)
{
    auto entry = std::make_shared<SyncEntry>();
    entry->thread = Thread;
    entry->method = Method;
    entry->synchronous = Synchronous;
    SyncState &s = Sync();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.queue.push_back(entry);
        SetEvent(s.event);
    }
    if (WakeMainThread) {
        try {
            WakeMainThread();
        } catch (...) {
            // The wake-up is a hint; the closure still runs at the next check.
        }
    }
    return entry;
}

// Runs Method at once when called on the main thread (or does nothing for an
// empty one); false when it has to be handed over.
bool RanHere(const TThreadMethod &Method)
{
    if (!Method)
        return true;
    if (!OnMainThread())
        return false;
    Method();
    return true;
}

// Hands an exception that left a thread to the main thread's handler.
void ReportFromThread(std::exception_ptr E)
{
    Post(nullptr, [E] { HandleCallbackException(nullptr, E); }, false);
}
} // namespace

bool CheckSynchronize(DWORD Timeout)
{
    if (!OnMainThread())
        throw EThread("CheckSynchronize called from thread " + std::to_string(GetCurrentThreadId()) +
                      ", which is not the main thread");
    SyncState &s = Sync();
    if (Timeout > 0)
        WaitForSingleObject(s.event, Timeout);
    std::deque<std::shared_ptr<SyncEntry>> work;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        work.swap(s.queue);
        ResetEvent(s.event);
    }
    for (auto &entry : work) {
        if (entry->synchronous) {
            try {
                entry->method();
            } catch (...) {
                entry->error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> guard(s.lock);
                entry->done = true;
            }
            s.done.notify_all();
        } else {
            try {
                entry->method();
            } catch (...) {
                HandleCallbackException(entry->thread, std::current_exception());
            }
        }
    }
    return !work.empty();
}

void TThread::Synchronize(TThread *AThread, const TThreadMethod &Method)
{
    if (RanHere(Method))
        return;
    std::shared_ptr<SyncEntry> entry = Post(AThread, Method, true);
    SyncState &s = Sync();
    std::unique_lock<std::mutex> guard(s.lock);
    s.done.wait(guard, [&] { return entry->done; });
    if (entry->error)
        std::rethrow_exception(entry->error);
}

void TThread::Synchronize(const TThreadMethod &Method) { Synchronize(this, Method); }

void TThread::Queue(TThread *AThread, const TThreadMethod &Method)
{
    if (!RanHere(Method))
        Post(AThread, Method, false);
}

void TThread::Queue(const TThreadMethod &Method) { Queue(this, Method); }

void TThread::RemoveQueuedEvents(TThread *AThread)
{
    if (!AThread)
        return;
    SyncState &s = Sync();
    std::lock_guard<std::mutex> guard(s.lock);
    auto &q = s.queue;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [AThread](const std::shared_ptr<SyncEntry> &e) {
                               return e->thread == AThread && !e->synchronous;
                           }),
            q.end());
}

TThread::TThread(bool CreateSuspended)
{
    unsigned id = 0;
    handle_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id));
    if (!handle_)
        throw EThread("Thread creation error: " + SysErrorMessage(GetLastError()));
    threadId_ = id;
    if (!CreateSuspended)
        Start();
}

TThread::~TThread()
{
    if (handle_) {
        if (GetCurrentThreadId() != threadId_) {
            if (!started_) {
                // Never started: let the thread end without running Execute.
                skipExecute_ = true;
                terminated_ = true;
                started_ = true;
                ResumeThread(handle_);
            } else {
                Terminate();
            }
            WaitFor();
        }
        CloseHandle(handle_);
    }
    RemoveQueuedEvents(this);
}

void TThread::Start()
{
    if (started_)
        throw EThread("Cannot call Start on a running or suspended thread");
    started_ = true;
    if (ResumeThread(handle_) == static_cast<DWORD>(-1)) {
        started_ = false;
        throw EThread("Thread start error: " + SysErrorMessage(GetLastError()));
    }
}

void TThread::Terminate() { terminated_ = true; }

int TThread::WaitFor()
{
    if (!started_)
        throw EThread("Cannot wait for a thread that was never started");
    if (GetCurrentThreadId() == threadId_)
        throw EThread("A thread cannot wait for itself");
    if (OnMainThread()) {
        // Keep serving Synchronize (and messages sent from other threads)
        // while waiting, or a thread blocked in Synchronize never ends.
        HANDLE handles[2] = {handle_, Sync().event};
        while (true) {
            DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r == WAIT_OBJECT_0 || r == WAIT_FAILED)
                break;
            if (r == WAIT_OBJECT_0 + 1) {
                CheckSynchronize(0);
            } else {
                MSG msg;
                PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
            }
        }
    } else {
        WaitForSingleObject(handle_, INFINITE);
    }
    return returnValue_;
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

unsigned __stdcall TThread::ThreadProc(void *Param)
{
    auto *thread = static_cast<TThread *>(Param);
    if (thread->skipExecute_) {
        thread->finished_ = true;
        return 0;
    }
    try {
        if (!thread->terminated_)
            thread->Execute();
    } catch (...) {
        thread->fatalException_ = std::current_exception();
        ReportFromThread(thread->fatalException_);
    }
    try {
        thread->DoTerminate();
    } catch (...) {
        ReportFromThread(std::current_exception());
    }
    const bool freeIt = thread->FreeOnTerminate;
    const auto result = static_cast<unsigned>(thread->returnValue_);
    // After this store the owner may destroy the object: touch it no more
    // (unless it is ours to free).
    thread->finished_ = true;
    if (freeIt)
        delete thread;
    return result;
}

namespace {
struct ThreadStart {
    TThreadFunc func;
    void *param;
};

unsigned __stdcall BeginThreadProc(void *Param)
{
    ThreadStart start = *static_cast<ThreadStart *>(Param);
    delete static_cast<ThreadStart *>(Param);
    try {
        return static_cast<unsigned>(start.func(start.param));
    } catch (...) {
        ReportFromThread(std::current_exception());
        return 1;
    }
}
} // namespace

HANDLE BeginThread(SECURITY_ATTRIBUTES *SecurityAttributes, unsigned StackSize, TThreadFunc ThreadFunc,
                   void *Parameter, DWORD CreationFlags, DWORD &ThreadId)
{
    auto *start = new ThreadStart{ThreadFunc, Parameter};
    unsigned id = 0;
    auto h = _beginthreadex(SecurityAttributes, StackSize, BeginThreadProc, start,
                            static_cast<unsigned>(CreationFlags), &id);
    if (!h) {
        delete start;
        return nullptr;
    }
    ThreadId = id;
    return reinterpret_cast<HANDLE>(h);
}
