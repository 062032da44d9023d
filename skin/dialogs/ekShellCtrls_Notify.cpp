#include "ekShellCtrls_Notify.h"

#include "SysUtils.h"
#include "TypInfo.h"

DWORD NotifyFiltersToFlags(TekNotifyFilters Filters)
{
    static constexpr DWORD flags[] = {FILE_NOTIFY_CHANGE_FILE_NAME,  FILE_NOTIFY_CHANGE_DIR_NAME,
                                      FILE_NOTIFY_CHANGE_ATTRIBUTES, FILE_NOTIFY_CHANGE_SIZE,
                                      FILE_NOTIFY_CHANGE_LAST_WRITE, FILE_NOTIFY_CHANGE_SECURITY};
    DWORD result = 0;
    for (int f = nfFileNameChange; f <= nfSecurityChange; ++f)
        if (Filters.Contains(static_cast<TekNotifyFilter>(f)))
            result |= flags[f];
    return result;
}

namespace {

// A folder's change notification, closed with its owner.
class TChangeHandle {
public:
    TChangeHandle() = default;
    TChangeHandle(const TChangeHandle &) = delete;
    TChangeHandle &operator=(const TChangeHandle &) = delete;
    ~TChangeHandle() { Close(); }
    bool Open(const String &Directory, bool WatchSubTree, DWORD Flags)
    {
        Close();
        handle_ = FindFirstChangeNotificationA(Directory.c_str(), WatchSubTree ? TRUE : FALSE, Flags);
        return Valid();
    }
    void Close()
    {
        if (Valid())
            FindCloseChangeNotification(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// How long the thread sleeps without a reason to wake: only a safety net,
// since the wake event ends every wait that something waits for.
constexpr DWORD IdleWait = 1000;

} // namespace

// ---- TekShellChangeThread ---------------------------------------------------------

TekShellChangeThread::TekShellChangeThread(const TekShellChangeEvent &OnChange)
    : TThread(true), link_(std::make_shared<TLink>())
{
    link_->onChange = OnChange;
}

TekShellChangeThread::~TekShellChangeThread()
{
    // Woken, the thread ends at once; it is waited for here, while the
    // events and the options it uses still exist.
    Terminate();
    Wake();
    if (Started() && !Finished() && GetCurrentThreadId() != ThreadID())
        WaitFor();
}

void TekShellChangeThread::SetOnChange(const TekShellChangeEvent &Value)
{
    std::lock_guard<std::mutex> guard(link_->lock);
    link_->onChange = Value;
}

void TekShellChangeThread::Wake()
{
    if (wake_.handle)
        SetEvent(wake_.handle);
}

void TekShellChangeThread::WaitArmed()
{
    if (!Started() || Finished() || GetCurrentThreadId() == ThreadID())
        return;
    HANDLE handles[2] = {armed_.handle, Handle()};
    WaitForMultipleObjects(2, handles, FALSE, IdleWait);
}

void TekShellChangeThread::SetDirectoryOptions(const String &Directory, bool WatchSubTree, DWORD Flags)
{
    ResetEvent(armed_.handle);
    {
        std::lock_guard<std::mutex> guard(lock_);
        directory_ = Directory;
        watchSubTree_ = WatchSubTree;
        flags_ = Flags;
        rearm_ = true;
    }
    // The thread closes the old notification itself, once it no longer
    // waits on it, and arms the new one.
    Wake();
    WaitArmed();
}

void TekShellChangeThread::StartWatching()
{
    ResetEvent(armed_.handle);
    Start();
    WaitArmed();
}

void TekShellChangeThread::Notify()
{
    std::shared_ptr<TLink> link = link_;
    {
        std::lock_guard<std::mutex> guard(link->lock);
        if (!link->onChange || link->pending)
            return;
        link->pending = true;
    }
    Queue([link] {
        // Read at the moment it runs: a handler cleared after the change was
        // seen is not called.
        TekShellChangeEvent handler;
        {
            std::lock_guard<std::mutex> guard(link->lock);
            link->pending = false;
            handler = link->onChange;
        }
        handler();
    });
}

void TekShellChangeThread::Execute()
{
    TChangeHandle change;
    auto arm = [&] {
        std::lock_guard<std::mutex> guard(lock_);
        rearm_ = false;
        const bool ok = change.Open(directory_, watchSubTree_, flags_);
        SetEvent(armed_.handle);
        return ok;
    };
    // A folder that cannot be watched ends the thread without a word.
    if (!arm())
        return;
    while (!Terminated()) {
        HANDLE handles[2] = {change.Handle(), wake_.handle};
        const DWORD r = WaitForMultipleObjects(2, handles, FALSE, IdleWait);
        if (r == WAIT_FAILED)
            return;
        if (Terminated())
            break;
        if (r == WAIT_OBJECT_0) {
            Notify();
            if (!FindNextChangeNotification(change.Handle()))
                return;
        }
        bool rearm;
        {
            std::lock_guard<std::mutex> guard(lock_);
            rearm = rearm_;
        }
        if (rearm && !arm())
            return;
    }
}

// ---- TekCustomShellChangeNotifier ---------------------------------------------------------

TekCustomShellChangeNotifier::TekCustomShellChangeNotifier(TComponent *AOwner) : TComponent(AOwner) {}

TekCustomShellChangeNotifier::~TekCustomShellChangeNotifier() { Stop(); }

void TekCustomShellChangeNotifier::Stop()
{
    if (!thread_)
        return;
    // Nothing is called any more, also not by a call already queued; the
    // thread wakes at once, ends and is freed (which drops what it queued).
    thread_->SetOnChange(TekShellChangeEvent());
    thread_->Terminate();
    thread_->Wake();
    thread_.reset();
}

void TekCustomShellChangeNotifier::Start()
{
    if (!onChange_)
        return;
    Stop();
    thread_ = std::make_unique<TekShellChangeThread>(onChange_);
    thread_->SetDirectoryOptions(root_, watchSubTree_, NotifyFiltersToFlags(notifyFilters_));
    thread_->StartWatching();
}

void TekCustomShellChangeNotifier::Change()
{
    if (thread_)
        thread_->SetDirectoryOptions(root_, watchSubTree_, NotifyFiltersToFlags(notifyFilters_));
}

void TekCustomShellChangeNotifier::SetRoot(const TekRoot &Value)
{
    if (SameText(root_, Value))
        return;
    root_ = Value;
    Change();
}

void TekCustomShellChangeNotifier::SetNotifyFilters(TekNotifyFilters Value)
{
    notifyFilters_ = Value;
    Change();
}

void TekCustomShellChangeNotifier::SetWatchSubTree(bool Value)
{
    watchSubTree_ = Value;
    Change();
}

void TekCustomShellChangeNotifier::SetOnChange(const TekShellChangeEvent &Value)
{
    onChange_ = Value;
    if (thread_)
        thread_->SetOnChange(Value);
    else
        Start();
}

// ---- Published properties ---------------------------------------------------------

namespace {
const auto enumNotifyFilter = RegisterEnum<TekNotifyFilter>(
    "TekNotifyFilter",
    {"nfFileNameChange", "nfDirNameChange", "nfAttributeChange", "nfSizeChange", "nfWriteChange", "nfSecurityChange"});

const auto registeredCustomNotifier =
    RegisterClassInfo<TekCustomShellChangeNotifier, TComponent>("TekCustomShellChangeNotifier");
const auto registeredNotifier =
    RegisterClassInfo<TekShellChangeNotifier, TekCustomShellChangeNotifier>("TekShellChangeNotifier")
        .Set("NotifyFilters", &TekShellChangeNotifier::NotifyFilters, &TekShellChangeNotifier::SetNotifyFilters,
             TekNotifyFilters{nfFileNameChange, nfDirNameChange})
        .String("Root", &TekShellChangeNotifier::Root, &TekShellChangeNotifier::SetRoot)
        .Bool("WatchSubTree", &TekShellChangeNotifier::WatchSubTree, &TekShellChangeNotifier::SetWatchSubTree, true)
        .Event("OnChange", &TekShellChangeNotifier::OnChange, &TekShellChangeNotifier::SetOnChange);
} // namespace
