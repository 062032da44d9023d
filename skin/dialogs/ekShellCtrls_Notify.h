// ekShellCtrls, the change notifier: a thread of its own waits on a folder's
// change notification and calls OnChange on the user-interface thread for
// each change Windows reports. The shell controls watch their folder with it
// while their AutoRefresh is on.
//
// The thread sleeps on two handles: the folder's change notification and an
// event of its own that wakes it at once when the folder or the filters
// change (it then arms a new notification itself, after it has stopped
// waiting on the old one) and when it is told to stop. OnChange travels to
// the user-interface thread queued, not waited for, and is read there at the
// moment it runs: a handler cleared before then is never called.
#pragma once
#include <windows.h>
#include <memory>
#include <mutex>
#include "Classes.h"
#include "System.h"

enum TekNotifyFilter { nfFileNameChange, nfDirNameChange, nfAttributeChange, nfSizeChange, nfWriteChange, nfSecurityChange };
using TekNotifyFilters = TSet<TekNotifyFilter>;
// A folder setting of the shell controls: a special folder's name or a path.
using TekRoot = String;
// Told on the user-interface thread that the watched folder changed.
using TekShellChangeEvent = TEvent<void()>;

// The FILE_NOTIFY_CHANGE_ flags of a set of filters.
DWORD NotifyFiltersToFlags(TekNotifyFilters Filters);

// The watching thread. It is made and freed by its notifier, which waits for
// it to end.
class TekShellChangeThread : public TThread {
public:
    DECLARE_CLASSNAME(TekShellChangeThread)
    // Made suspended: SetDirectoryOptions, then Start.
    explicit TekShellChangeThread(const TekShellChangeEvent &OnChange);
    ~TekShellChangeThread() override;

    // The folder, whether its sub-folders count and the FILE_NOTIFY_CHANGE_
    // flags: stored, and the running thread woken to watch them. While the
    // thread runs, returns once it watches the new folder (or has ended
    // because it cannot), so a change made after the call is reported.
    void SetDirectoryOptions(const String &Directory, bool WatchSubTree, DWORD Flags);
    void SetOnChange(const TekShellChangeEvent &Value);
    // Starts the thread and returns once it watches its folder (or has ended).
    void StartWatching();
    // Wakes the waiting thread (after Terminate: so that it ends at once).
    void Wake();

protected:
    void Execute() override;

private:
    // What the queued calls share with the thread; it outlives the thread
    // for a call still queued.
    struct TLink {
        std::mutex lock;
        TekShellChangeEvent onChange;
        bool pending = false; // a call is queued and has not run yet
    };
    // One change reported: a call of OnChange queued unless one is waiting.
    void Notify();
    // Waits (at most a second) until the thread has armed the folder it was
    // given, or has ended.
    void WaitArmed();

    std::shared_ptr<TLink> link_;
    std::mutex lock_; // the options and the re-arm flag
    String directory_;
    bool watchSubTree_ = false;
    DWORD flags_ = 0;
    bool rearm_ = false;
    // An auto-reset event, closed with its owner.
    struct TEventHandle {
        HANDLE handle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        TEventHandle() = default;
        TEventHandle(const TEventHandle &) = delete;
        TEventHandle &operator=(const TEventHandle &) = delete;
        ~TEventHandle()
        {
            if (handle)
                CloseHandle(handle);
        }
    };
    TEventHandle wake_;  // options changed, or the thread is to end
    TEventHandle armed_; // the thread watches what it was given
};

class TekCustomShellChangeNotifier : public TComponent {
public:
    DECLARE_CLASSNAME(TekCustomShellChangeNotifier)
    explicit TekCustomShellChangeNotifier(TComponent *AOwner);
    // Stops the thread and waits until it has ended.
    ~TekCustomShellChangeNotifier() override;

    TekNotifyFilters NotifyFilters() const { return notifyFilters_; }
    void SetNotifyFilters(TekNotifyFilters Value);
    const TekRoot &Root() const { return root_; }
    // A folder that differs only in case counts as the same one.
    void SetRoot(const TekRoot &Value);
    bool WatchSubTree() const { return watchSubTree_; }
    void SetWatchSubTree(bool Value);
    const TekShellChangeEvent &OnChange() const { return onChange_; }
    // Given to the running thread, or starts one when there is none.
    void SetOnChange(const TekShellChangeEvent &Value);

    // Starts watching when OnChange is set and nothing watches yet.
    void Start();
    // Hands the folder and the filters to the thread.
    void Change();
    // The watching thread; nullptr when none was started. A thread that could
    // not watch its folder has ended (Finished) and stays until the notifier
    // goes or starts another.
    TekShellChangeThread *Thread() const { return thread_.get(); }

private:
    void Stop();

    TekNotifyFilters notifyFilters_{nfFileNameChange, nfDirNameChange};
    TekRoot root_ = "C:\\";
    bool watchSubTree_ = true;
    TekShellChangeEvent onChange_;
    std::unique_ptr<TekShellChangeThread> thread_;
};

class TekShellChangeNotifier : public TekCustomShellChangeNotifier {
public:
    DECLARE_CLASSNAME(TekShellChangeNotifier)
    using TekCustomShellChangeNotifier::TekCustomShellChangeNotifier;
};
