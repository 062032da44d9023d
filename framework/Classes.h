// Classes: persistent objects and components, streams, lists of pointers and
// of strings, collections and threads.
#pragma once
#include <windows.h>
#include <cstdint>
#include <atomic>
#include <functional>
#include <new>
#include <vector>
#include "System.h"

class TPersistent : public TObject {
public:
    DECLARE_CLASSNAME(TPersistent)
    // Copies Source into this object; a class that cannot take it asks Source
    // (AssignTo), and when neither can, an EConvertError names both classes.
    virtual void Assign(TPersistent *Source);
    // The object that owns this one in the streaming sense (a collection item's
    // collection, a nested property's component), or nullptr.
    virtual TPersistent *GetOwner() { return nullptr; }

protected:
    virtual void AssignTo(TPersistent *Dest);
};

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
    csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance, csCreating
};

using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

// Runs Body between Object->BeginUpdate() and Object->EndUpdate() (a string
// list, a collection, ...). EndUpdate runs when Body throws too, and the
// exception goes on.
template <typename P, typename F> void WithUpdate(const P &Object, F &&Body)
{
    Object->BeginUpdate();
    try {
        Body();
    } catch (...) {
        Object->EndUpdate();
        throw;
    }
    Object->EndUpdate();
}

// Calls Line(text) for each line of Text from offset Start on. A line ends at
// CR, LF or CR LF; a last line without an ending counts when it is not empty.
template <typename F> void ForEachLine(const String &Text, size_t Start, F &&Line)
{
    size_t i = Start;
    while (i < Text.size()) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            Line(Text.substr(Start, i - Start));
            ++i;
            if (c == '\r' && i < Text.size() && Text[i] == '\n')
                ++i;
            Start = i;
        } else {
            ++i;
        }
    }
    if (Start < Text.size())
        Line(Text.substr(Start));
}

// Shortcuts of menu items and actions: a virtual key plus the shift bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

class TReader;
class TControl;

class TComponent : public TPersistent {
public:
    DECLARE_CLASSNAME(TComponent)
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;

    TComponent *Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent *Components(int Index) const;
    // -1 when the component has no owner.
    int ComponentIndex() const;

    const String &Name() const { return name_; }
    // Raises EComponentError for a name that is not an identifier or that
    // another component of the same owner already has (names compare without case).
    virtual void SetName(const String &NewName);
    TComponent *FindComponent(const String &AName) const;

    TComponentState ComponentState() const { return state_; }
    std::intptr_t Tag = 0;

    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);
    void DestroyComponents();

    // AComponent tells this one when it is destroyed (Notification opRemove).
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);

    // Called by whoever creates a component (the form reader, CreateForm) once
    // the constructor has finished, so virtual calls reach the final class.
    virtual void AfterConstruction() {}
    // Called by every delete of a component before any destructor runs, while
    // the whole component, its own class's members too, is still there (a
    // form leaves the screen whole there, before its controls go).
    virtual void BeforeDestruction();
    // The delete of a component: BeforeDestruction, then the destructors,
    // then the memory. An exception BeforeDestruction raises goes to the
    // application's handler, and the component is destroyed all the same.
    static void operator delete(TComponent *Component, std::destroying_delete_t) noexcept;
    // A component's memory comes from its class's own new, the pair of the
    // delete above; should a constructor throw, the plain delete gives the
    // memory back (the one above never meets a half-made component).
    static void *operator new(std::size_t Size);
    static void operator delete(void *Memory) noexcept;

    // The component as a control, nullptr for any other component: the answer
    // of a type test that code walking a form's components asks of each,
    // without the cost of a dynamic_cast (which compares the names of the
    // classes along the way).
    virtual TControl *AsControl() { return nullptr; }
    virtual const TControl *AsControl() const { return nullptr; }

    // Streaming hooks of the form reader. A component that lives inside another
    // one (a control in its parent, a menu item in its menu) answers HasParent
    // true; the reader then passes it the enclosing component's GetChildParent()
    // through SetParentComponent before it reads the component's properties.
    virtual bool HasParent() const { return false; }
    virtual TComponent *GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent *Value) {}
    virtual TComponent *GetChildParent() { return this; }
    // Reads this component's properties and child components (defined in
    // FormReader.cpp); an override may work around the inherited reading.
    virtual void ReadState(TReader *Reader);

    // Loading protocol of the form reader.
    virtual void Loaded();
    void SetLoading(bool On);
    void SetReading(bool On);
    void SetDesigning(bool On);
    void SetInline(bool On);

    TPersistent *GetOwner() override { return owner_; }

protected:
    virtual void Notification(TComponent *AComponent, TOperation Operation);
    void SetComponentStateItem(TComponentStateItem Item, bool On);
    // Sends Notification(AComponent, Operation) to this component and all it owns.
    void NotifyAll(TComponent *AComponent, TOperation Operation);
    // Tells the owner and all it owns once more that this component was
    // inserted. The insertion is announced while this constructor runs, when
    // the component is still only a TComponent; a class that others look for
    // by its type calls this when its own constructor has finished.
    void AnnounceInsertion();

private:
    TComponent *owner_ = nullptr;
    String name_;
    std::vector<TComponent *> components_;
    std::vector<TComponent *> freeNotifies_;
    TComponentState state_;
};

// Points Field, a reference Owner keeps to another component, at Value, and
// moves Owner's free notification from the old component to the new one, so
// that Owner hears when the component it points at goes. False when Field
// pointed at Value already (nothing changed).
template <class T, class U> bool ReplaceFreeNotified(TComponent *Owner, T *&Field, U *Value)
{
    if (Field == Value)
        return false;
    if (Field)
        Field->RemoveFreeNotification(Owner);
    Field = Value;
    if (Field)
        Field->FreeNotification(Owner);
    return true;
}

DECLARE_EXCEPTION(EComponentError, Exception);

DECLARE_EXCEPTION(EStreamError, Exception);
DECLARE_EXCEPTION(EReadError, EStreamError);
DECLARE_EXCEPTION(EWriteError, EStreamError);
DECLARE_EXCEPTION(EFOpenError, EStreamError);
DECLARE_EXCEPTION(EFCreateError, EStreamError);
DECLARE_EXCEPTION(EResNotFound, Exception);
DECLARE_EXCEPTION(EStringListError, EListError);

// ---- Streams ----------------------------------------------------------------

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// The older spelling of the origins.
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

// A sequence of bytes with a position. Read and Write move as many bytes as
// they can and say how many; ReadBuffer and WriteBuffer insist on all of them.
class TStream : public TObject {
public:
    DECLARE_CLASSNAME(TStream)
    virtual std::int64_t Read(void *Buffer, std::int64_t Count) = 0;
    virtual std::int64_t Write(const void *Buffer, std::int64_t Count) = 0;
    // Returns the new position.
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t NewSize);

    // EReadError "Stream read error" when fewer than Count bytes are there.
    void ReadBuffer(void *Buffer, std::int64_t Count);
    // EWriteError "Stream write error" when fewer than Count bytes were taken.
    void WriteBuffer(const void *Buffer, std::int64_t Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of
    // Source from its start. Returns the number of bytes copied.
    std::int64_t CopyFrom(TStream *Source, std::int64_t Count);
};

// A stream over a block of memory; the block belongs to the subclass.
class TCustomMemoryStream : public TStream {
public:
    DECLARE_CLASSNAME(TCustomMemoryStream)
    std::int64_t Read(void *Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return size_; }
    void *Memory() const { return memory_; }
    void SaveToStream(TStream *Stream);
    void SaveToFile(const String &FileName);

protected:
    void SetPointer(void *Ptr, std::int64_t Size);
    std::int64_t position_ = 0;

private:
    void *memory_ = nullptr;
    std::int64_t size_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
    DECLARE_CLASSNAME(TMemoryStream)
    TMemoryStream() = default;
    // Writing past the end grows the stream; a gap before the position is zeros.
    std::int64_t Write(const void *Buffer, std::int64_t Count) override;
    void SetSize(std::int64_t NewSize) override;
    void Clear();
    // Replaces the contents with the whole of Stream (from its start).
    void LoadFromStream(TStream *Stream);
    void LoadFromFile(const String &FileName);

private:
    std::vector<unsigned char> data_;
};

// Read-only stream over a resource of a module (by default RCDATA).
// EResNotFound "Resource X not found" when the module has no such resource.
class TResourceStream : public TCustomMemoryStream {
public:
    DECLARE_CLASSNAME(TResourceStream)
    TResourceStream(HINSTANCE Instance, const String &ResName, const char *ResType = RT_RCDATA);
    TResourceStream(HINSTANCE Instance, int ResID, const char *ResType = RT_RCDATA);
    // Raises EStreamError: resources cannot be written.
    std::int64_t Write(const void *Buffer, std::int64_t Count) override;

private:
    void Initialize(HINSTANCE Instance, const char *Name, const char *Type, const String &Shown);
};

// File open modes: one access mode or'ed with one sharing mode, or fmCreate
// (which may be or'ed with a sharing mode).
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

// A stream over a file handle that the stream owns.
// EFOpenError / EFCreateError "Cannot open file "name". <system message>".
class TFileStream : public TStream {
public:
    DECLARE_CLASSNAME(TFileStream)
    TFileStream(const String &FileName, unsigned Mode);
    ~TFileStream() override;
    std::int64_t Read(void *Buffer, std::int64_t Count) override;
    std::int64_t Write(const void *Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;
    HANDLE Handle() const { return handle_; }
    const String &FileName() const { return fileName_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    String fileName_;
};

// ---- TList --------------------------------------------------------------------

// A list of untyped pointers. Indexes out of range raise EListError.
class TList : public TObject {
public:
    DECLARE_CLASSNAME(TList)
    int Count() const { return static_cast<int>(items_.size()); }
    void *Items(int Index) const;
    void SetItems(int Index, void *Item);
    void *operator[](int Index) const { return Items(Index); }
    int Add(void *Item);
    void Insert(int Index, void *Item);
    void Delete(int Index);
    // Removes the first occurrence; returns its former index or -1.
    int Remove(void *Item);
    void *Extract(void *Item);
    int IndexOf(void *Item) const;
    void Clear() { items_.clear(); }
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void *First() const { return Items(0); }
    void *Last() const { return Items(Count() - 1); }
    // Compare returns <0, 0 or >0 like strcmp.
    void Sort(int (*Compare)(void *Item1, void *Item2));
    std::vector<void *> &List() { return items_; }

private:
    void Check(int Index) const;
    std::vector<void *> items_;
};

// ---- TStrings / TStringList -----------------------------------------------

// A list of strings, each with an object pointer beside it. Subclasses store
// the strings (TStringList in memory, list boxes in their window) by
// implementing the protected virtuals; everything else is built on them.
class TStrings : public TPersistent {
public:
    DECLARE_CLASSNAME(TStrings)

    int Count() const { return GetCount(); }
    String Strings(int Index) const { return Get(Index); }
    String operator[](int Index) const { return Get(Index); }
    void SetStrings(int Index, const String &S) { Put(Index, S); }
    TObject *Objects(int Index) const { return GetItemObject(Index); }
    void SetObjects(int Index, TObject *AObject) { PutObject(Index, AObject); }

    virtual int Add(const String &S);
    virtual int AddObject(const String &S, TObject *AObject);
    void Append(const String &S) { Add(S); }
    virtual void AddStrings(TStrings *Strings);
    virtual void Insert(int Index, const String &S) = 0;
    void InsertObject(int Index, const String &S, TObject *AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);

    // Whole strings compared without case (CaseSensitive in TStringList).
    virtual int IndexOf(const String &S) const;
    // The first "name=value" line whose name matches, without case.
    int IndexOfName(const String &Name) const;
    int IndexOfObject(TObject *AObject) const;

    // "name=value" lines: the name is what precedes the first "=", the value
    // everything after it (further "=" included).
    String Names(int Index) const;
    String ValueFromIndex(int Index) const;
    String Values(const String &Name) const;
    // An empty value removes the line; a new name appends a line.
    void SetValues(const String &Name, const String &Value);

    // Every line followed by CR LF.
    virtual String Text() const;
    // Splits at CR LF, a lone CR or a lone LF; a line break at the very end
    // does not start another line.
    virtual void SetText(const String &Value);
    // Comma separated; items with blanks, commas, quotes or control characters
    // in double quotes (inner quotes doubled).
    String CommaText() const;
    // Items are separated by commas or blanks; "..." items may hold both.
    void SetCommaText(const String &Value);

    void Assign(TPersistent *Source) override;
    bool Equals(TStrings *Strings) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    virtual void LoadFromStream(TStream *Stream);
    virtual void SaveToStream(TStream *Stream) const;
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName) const;

protected:
    virtual String Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject *GetItemObject(int Index) const { return nullptr; }
    virtual void Put(int Index, const String &S);
    virtual void PutObject(int Index, TObject *AObject) {}
    // Called with true when the first BeginUpdate starts and false when the
    // last EndUpdate ends.
    virtual void SetUpdateState(bool Updating) {}
    // <0, 0, >0; TStrings compares without case.
    virtual int CompareStrings(const String &S1, const String &S2) const;
    void Error(const String &Msg, int Data) const;

private:
    int updateCount_ = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = std::function<int(TStringList *List, int Index1, int Index2)>;

// Strings and objects kept in memory. A sorted list keeps its order (without
// case unless CaseSensitive) and refuses Insert; Duplicates decides what Add
// does with a string that is already there.
class TStringList : public TStrings {
public:
    DECLARE_CLASSNAME(TStringList)
    TStringList() = default;
    ~TStringList() override;

    int Add(const String &S) override;
    int AddObject(const String &S, TObject *AObject) override;
    void Insert(int Index, const String &S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const String &S) const override;
    // Binary search of a sorted list: true and the index when found, else
    // false and the index where S would go.
    virtual bool Find(const String &S, int &Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare &Compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);
    // When set, the list deletes its objects as the strings go.
    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    TObject *GetItemObject(int Index) const override;
    void Put(int Index, const String &S) override;
    void PutObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const String &S1, const String &S2) const override;
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const String &S, TObject *AObject);

private:
    struct Item {
        String text;
        TObject *object;
    };
    void Check(int Index) const;
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

// ---- TCollection ------------------------------------------------------------

class TCollection;
class TCollectionItem;

// Makes a new item of a collection's item class inside the collection.
using TCollectionItemClass = std::function<TCollectionItem *(TCollection *Collection)>;

template <typename T> TCollectionItemClass CollectionItemClass()
{
    return [](TCollection *c) -> TCollectionItem * { return new T(c); };
}

class TCollectionItem : public TPersistent {
public:
    DECLARE_CLASSNAME(TCollectionItem)
    explicit TCollectionItem(TCollection *Collection);
    ~TCollectionItem() override;

    TCollection *Collection() const { return collection_; }
    // Moves the item into another collection (or out of any with nullptr).
    void SetCollection(TCollection *Value);
    // A number unique within the collection, never reused.
    int ID() const { return id_; }
    int Index() const;
    void SetIndex(int Value);
    // The item's name in editors; the class name unless a subclass says more.
    virtual String GetDisplayName() const { return ClassName(); }
    String DisplayName() const { return GetDisplayName(); }
    virtual void SetDisplayName(const String &Value) { Changed(false); }
    TPersistent *GetOwner() override;

protected:
    // Tells the collection that this item (or, with AllItems, every item) changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection *collection_ = nullptr;
    int id_ = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An owned list of items of one class.
class TCollection : public TPersistent {
public:
    DECLARE_CLASSNAME(TCollection)
    explicit TCollection(TCollectionItemClass ItemClass);
    ~TCollection() override;

    TCollectionItem *Add();
    TCollectionItem *Insert(int Index);
    TCollectionItem *Items(int Index) const;
    // Assigns Value to the item at Index (the item itself stays).
    void SetItems(int Index, TCollectionItem *Value);
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear();
    void Delete(int Index);
    TCollectionItem *FindItemID(int ID) const;
    const TCollectionItemClass &ItemClass() const { return itemClass_; }

    // Clears this collection and adds one item per item of Source, each
    // assigned from its counterpart.
    void Assign(TPersistent *Source) override;

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return updateCount_; }

protected:
    // Called when Item (nullptr: the whole collection) changed and no update
    // is in progress.
    virtual void Update(TCollectionItem *Item) {}
    virtual void Notify(TCollectionItem *Item, TCollectionNotification Action) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem *Item);
    void RemoveItem(TCollectionItem *Item);
    void Changed(TCollectionItem *Item);

    TCollectionItemClass itemClass_;
    std::vector<TCollectionItem *> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

// A collection that names its owner (GetOwner) for streaming and editors.
class TOwnedCollection : public TCollection {
public:
    DECLARE_CLASSNAME(TOwnedCollection)
    TOwnedCollection(TPersistent *AOwner, TCollectionItemClass ItemClass)
        : TCollection(std::move(ItemClass)), owner_(AOwner) {}
    TPersistent *GetOwner() override { return owner_; }

private:
    TPersistent *owner_;
};

// ---- Helper windows -----------------------------------------------------------

// A hidden window of the program's own window class ClassName (registered at
// the first call) whose messages go to Proc: the helper window of a timer, of
// the popup menus, of a drag. A message-only one (MessageOnly) never takes
// part in what the user sees, the mouse capture included. nullptr when the
// system refuses it.
HWND AllocateHWnd(const char *ClassName, WNDPROC Proc, bool MessageOnly = false);

// ---- Threads ------------------------------------------------------------------

DECLARE_EXCEPTION(EThread, Exception);

// A closure run on the main (UI) thread by Synchronize or Queue.
using TThreadMethod = std::function<void()>;

// The thread that started the program; Synchronize and Queue run their
// closures there.
extern DWORD MainThreadID;

// Called (on any thread) whenever a closure has been queued for the main
// thread, so that the application can post itself a message and call
// CheckSynchronize from its message loop. Empty by default.
extern TGlobalHook<void()> WakeMainThread;

// Runs, on the main thread, every closure that Synchronize and Queue have
// handed over, after waiting up to Timeout ms for the first one. Returns
// true when something ran. Raises EThread on any other thread.
bool CheckSynchronize(DWORD Timeout = 0);

// A thread of the program. Execute runs on the new thread; an exception that
// leaves it is kept in FatalException and handed to HandleCallbackException on
// the main thread, so it never ends the process. OnTerminate runs on the main
// thread once Execute is over.
//
// Execute is virtual, and a thread that runs while a subclass is still being
// constructed (or already destroyed) would see a partial object: a subclass
// with state of its own creates the thread suspended and calls Start at the
// end of its constructor, and destroys a running thread only after Terminate
// and WaitFor (the TThread destructor does both, but after the subclass part
// is gone).
class TThread : public TObject {
public:
    DECLARE_CLASSNAME(TThread)
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    void Start();
    void Resume() { Start(); }
    // Asks Execute to stop: it sets Terminated, which Execute polls.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Waits for the thread to end and returns ReturnValue. On the main
    // thread it keeps running synchronised closures while it waits, so a
    // thread blocked in Synchronize can finish.
    int WaitFor();
    bool Finished() const { return finished_.load(); }
    bool Started() const { return started_; }

    bool FreeOnTerminate = false;
    TNotifyEvent OnTerminate;
    int ReturnValue() const { return returnValue_; }
    // The exception that ended Execute, or nullptr.
    std::exception_ptr FatalException() const { return fatalException_; }
    HANDLE Handle() const { return handle_; }
    DWORD ThreadID() const { return threadId_; }

    // Runs Method on the main thread and returns when it has run; an
    // exception it raises is raised again here. On the main thread it simply
    // runs Method.
    void Synchronize(const TThreadMethod &Method);
    static void Synchronize(TThread *AThread, const TThreadMethod &Method);
    // Hands Method to the main thread and returns at once; an exception it
    // raises there goes to HandleCallbackException. On the main thread it
    // runs at once, as a direct call.
    // Closures queued for a thread are dropped when that thread is destroyed.
    void Queue(const TThreadMethod &Method);
    static void Queue(TThread *AThread, const TThreadMethod &Method);
    // Drops the closures still queued for AThread.
    static void RemoveQueuedEvents(TThread *AThread);

protected:
    virtual void Execute() = 0;
    // Calls OnTerminate through Synchronize.
    virtual void DoTerminate();
    void SetReturnValue(int Value) { returnValue_ = Value; }

private:
    static unsigned __stdcall ThreadProc(void *Param);
    HANDLE handle_ = nullptr;
    DWORD threadId_ = 0;
    bool started_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool skipExecute_ = false;
    int returnValue_ = 0;
    std::exception_ptr fatalException_;
};

// Starts ThreadFunc(Parameter) on a new thread, as CreateThread does, and
// returns its handle (the caller closes it) or nullptr. An exception leaving
// ThreadFunc goes to HandleCallbackException instead of ending the process.
using TThreadFunc = int (*)(void *Parameter);
HANDLE BeginThread(SECURITY_ATTRIBUTES *SecurityAttributes, unsigned StackSize, TThreadFunc ThreadFunc,
                   void *Parameter, DWORD CreationFlags, DWORD &ThreadId);
