#include "Classes.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <process.h>
#include "SysUtils.h"

// ---- TPersistent ----------------------------------------------------------

void TPersistent::Assign(TPersistent *Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent *Dest)
{
    const String source = ClassName();
    const String dest = Dest ? Dest->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + source + " to a " + dest);
}

// ---- TComponent -----------------------------------------------------------

namespace {
bool IsIdentifier(const String &s)
{
    if (s.empty())
        return false;
    auto first = static_cast<unsigned char>(s[0]);
    if (!(std::isalpha(first) || first == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

bool SameTextAscii(const String &a, const String &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

TComponent::TComponent(TComponent *AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    state_.Include(csDestroying);
    // Those that asked to be told learn that this component goes away.
    while (!freeNotifies_.empty()) {
        TComponent *other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto &back = other->freeNotifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction()
{
    state_.Include(csDestroying);
}

TComponent *TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return components_[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto &list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetName(const String &NewName)
{
    if (NewName == name_)
        return;
    if (!NewName.empty()) {
        if (!IsIdentifier(NewName))
            throw EComponentError("'" + NewName + "' is not a valid component name");
        if (owner_) {
            TComponent *other = owner_->FindComponent(NewName);
            if (other && other != this)
                throw EComponentError("A component named " + NewName + " already exists");
        }
    }
    name_ = NewName;
}

TComponent *TComponent::FindComponent(const String &AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent *c : components_)
        if (SameTextAscii(c->name_, AName))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    if (!AComponent || AComponent->owner_ == this)
        return;
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    if (!AComponent->name_.empty()) {
        TComponent *other = FindComponent(AComponent->name_);
        if (other)
            throw EComponentError("A component named " + AComponent->name_ + " already exists");
    }
    components_.push_back(AComponent);
    AComponent->owner_ = this;
    NotifyAll(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    if (!AComponent || AComponent->owner_ != this)
        return;
    NotifyAll(AComponent, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), AComponent),
                      components_.end());
    AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // Last created first, as each one's destructor removes it from this list.
    while (!components_.empty()) {
        TComponent *c = components_.back();
        c->state_.Include(csDestroying);
        delete c;
    }
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    auto &back = AComponent->freeNotifies_;
    if (std::find(back.begin(), back.end(), this) == back.end())
        back.push_back(this);
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                        freeNotifies_.end());
    auto &back = AComponent->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

void TComponent::SetComponentStateItem(TComponentStateItem Item, bool On)
{
    if (On)
        state_.Include(Item);
    else
        state_.Exclude(Item);
}

void TComponent::SetLoading(bool On) { SetComponentStateItem(csLoading, On); }
void TComponent::SetReading(bool On) { SetComponentStateItem(csReading, On); }
void TComponent::SetDesigning(bool On)
{
    SetComponentStateItem(csDesigning, On);
    for (TComponent *c : components_)
        c->SetDesigning(On);
}
void TComponent::SetInline(bool On) { SetComponentStateItem(csInline, On); }

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    // A component that goes away no longer needs to tell this one.
    if (Operation == opRemove && AComponent) {
        freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                            freeNotifies_.end());
    }
}

void TComponent::NotifyAll(TComponent *AComponent, TOperation Operation)
{
    Notification(AComponent, Operation);
    // A copy: a handler may insert or remove components.
    std::vector<TComponent *> children = components_;
    for (TComponent *c : children)
        if (c != AComponent)
            c->Notification(AComponent, Operation);
}

// ---- TStream ----------------------------------------------------------------

std::int64_t TStream::Size()
{
    std::int64_t pos = Seek(0, soCurrent);
    std::int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t)
{
    throw EStreamError(ClassName() + " cannot change its size");
}

void TStream::ReadBuffer(void *Buffer, std::int64_t Count)
{
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count))
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void *Buffer, std::int64_t Count)
{
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
        throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream *Source, std::int64_t Count)
{
    if (!Source)
        throw EStreamError("No source stream to copy from");
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const std::int64_t total = Count;
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<std::int64_t>(Count, 0xF000)));
    while (Count > 0) {
        std::int64_t n = std::min<std::int64_t>(Count, static_cast<std::int64_t>(buffer.size()));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return total;
}

// ---- TCustomMemoryStream / TMemoryStream -------------------------------------

void TCustomMemoryStream::SetPointer(void *Ptr, std::int64_t Size)
{
    memory_ = Ptr;
    size_ = Size;
}

std::int64_t TCustomMemoryStream::Read(void *Buffer, std::int64_t Count)
{
    if (Count <= 0 || position_ >= size_)
        return 0;
    std::int64_t n = std::min(Count, size_ - position_);
    std::memcpy(Buffer, static_cast<const unsigned char *>(memory_) + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t base = Origin == soBeginning ? 0 : (Origin == soCurrent ? position_ : size_);
    std::int64_t target = base + Offset;
    if (target < 0)
        throw EStreamError("Stream seek before the start");
    position_ = target;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream *Stream)
{
    if (size_ > 0)
        Stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const String &FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

std::int64_t TMemoryStream::Write(const void *Buffer, std::int64_t Count)
{
    if (Count <= 0)
        return 0;
    std::int64_t end = position_ + Count;
    if (end > static_cast<std::int64_t>(data_.size())) {
        data_.resize(static_cast<size_t>(end));
        SetPointer(data_.data(), end);
    }
    std::memcpy(data_.data() + position_, Buffer, static_cast<size_t>(Count));
    position_ = end;
    return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError("Invalid stream size");
    data_.resize(static_cast<size_t>(NewSize));
    SetPointer(data_.empty() ? nullptr : data_.data(), NewSize);
    if (position_ > NewSize)
        position_ = NewSize;
}

void TMemoryStream::Clear()
{
    data_.clear();
    data_.shrink_to_fit();
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream *Stream)
{
    Stream->SetPosition(0);
    std::int64_t n = Stream->Size();
    SetSize(n);
    if (n > 0)
        Stream->ReadBuffer(data_.data(), n);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const String &FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- TResourceStream ---------------------------------------------------------

TResourceStream::TResourceStream(HINSTANCE Instance, const String &ResName, const char *ResType)
{
    Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int ResID, const char *ResType)
{
    Initialize(Instance, MAKEINTRESOURCEA(ResID), ResType, std::to_string(ResID));
}

void TResourceStream::Initialize(HINSTANCE Instance, const char *Name, const char *Type,
                                 const String &Shown)
{
    HRSRC info = FindResourceA(Instance, Name, Type);
    HGLOBAL data = info ? LoadResource(Instance, info) : nullptr;
    void *memory = data ? LockResource(data) : nullptr;
    if (!memory)
        throw EResNotFound("Resource " + Shown + " not found");
    // Resources live as long as the module: nothing to free.
    SetPointer(memory, SizeofResource(Instance, info));
}

std::int64_t TResourceStream::Write(const void *, std::int64_t)
{
    throw EStreamError("Can't write to a read-only resource stream");
}

// ---- TFileStream -------------------------------------------------------------

namespace {
DWORD ShareModeOf(unsigned Mode)
{
    switch (Mode & 0xF0) {
    case fmShareExclusive: return 0;
    case fmShareDenyWrite: return FILE_SHARE_READ;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE; // compatibility mode
    }
}
} // namespace

TFileStream::TFileStream(const String &FileName, unsigned Mode) : fileName_(FileName)
{
    if ((Mode & fmCreate) == fmCreate) {
        handle_ = CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, ShareModeOf(Mode),
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(error));
        }
        return;
    }
    static const DWORD access[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    DWORD error = ERROR_INVALID_PARAMETER;
    if ((Mode & 3) < 3) {
        handle_ = CreateFileA(FileName.c_str(), access[Mode & 3], ShareModeOf(Mode), nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
    }
    if (handle_ == INVALID_HANDLE_VALUE)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + SysErrorMessage(error));
}

TFileStream::~TFileStream()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

std::int64_t TFileStream::Read(void *Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    auto *p = static_cast<unsigned char *>(Buffer);
    while (done < Count) {
        DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(Count - done, 0x40000000));
        DWORD got = 0;
        if (!ReadFile(handle_, p + done, chunk, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t TFileStream::Write(const void *Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    auto *p = static_cast<const unsigned char *>(Buffer);
    while (done < Count) {
        DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(Count - done, 0x40000000));
        DWORD put = 0;
        if (!WriteFile(handle_, p + done, chunk, &put, nullptr) || put == 0)
            break;
        done += put;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    static const DWORD method[3] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance, result;
    distance.QuadPart = Offset;
    if (!SetFilePointerEx(handle_, distance, &result, method[Origin]))
        throw EStreamError("Stream seek error on \"" + fileName_ + "\". " +
                           SysErrorMessage(GetLastError()));
    return result.QuadPart;
}

void TFileStream::SetSize(std::int64_t NewSize)
{
    std::int64_t pos = Position();
    Seek(NewSize, soBeginning);
    if (!SetEndOfFile(handle_)) {
        DWORD error = GetLastError();
        Seek(pos, soBeginning);
        throw EStreamError("Cannot change the size of \"" + fileName_ + "\". " +
                           SysErrorMessage(error));
    }
    Seek(std::min(pos, NewSize), soBeginning);
}

// ---- TList --------------------------------------------------------------------

void TList::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void *TList::Items(int Index) const
{
    Check(Index);
    return items_[static_cast<size_t>(Index)];
}

void TList::SetItems(int Index, void *Item)
{
    Check(Index);
    items_[static_cast<size_t>(Index)] = Item;
}

int TList::Add(void *Item)
{
    items_.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void *Item)
{
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    Check(Index);
    items_.erase(items_.begin() + Index);
}

int TList::Remove(void *Item)
{
    int i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

void *TList::Extract(void *Item)
{
    return Remove(Item) >= 0 ? Item : nullptr;
}

int TList::IndexOf(void *Item) const
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    Check(Index1);
    Check(Index2);
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    Check(CurIndex);
    Check(NewIndex);
    void *item = items_[static_cast<size_t>(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, item);
}

void TList::Sort(int (*Compare)(void *, void *))
{
    std::stable_sort(items_.begin(), items_.end(),
                     [Compare](void *a, void *b) { return Compare(a, b) < 0; });
}

// ---- TStrings -------------------------------------------------------------------

void TStrings::Error(const String &Msg, int Data) const
{
    throw EStringListError(Msg + " (" + std::to_string(Data) + ")");
}

int TStrings::Add(const String &S)
{
    int i = GetCount();
    Insert(i, S);
    return i;
}

int TStrings::AddObject(const String &S, TObject *AObject)
{
    int i = Add(S);
    PutObject(i, AObject);
    return i;
}

void TStrings::AddStrings(TStrings *Strings)
{
    if (!Strings)
        return;
    WithUpdate(this, [&] {
        for (int i = 0; i < Strings->Count(); ++i)
            AddObject(Strings->Get(i), Strings->GetItemObject(i));
    });
}

void TStrings::InsertObject(int Index, const String &S, TObject *AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Put(int Index, const String &S)
{
    TObject *object = GetItemObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::Exchange(int Index1, int Index2)
{
    WithUpdate(this, [&] {
        String s1 = Get(Index1);
        TObject *o1 = GetItemObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetItemObject(Index2));
        Put(Index2, s1);
        PutObject(Index2, o1);
    });
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    WithUpdate(this, [&] {
        String s = Get(CurIndex);
        TObject *o = GetItemObject(CurIndex);
        Delete(CurIndex);
        InsertObject(NewIndex, s, o);
    });
}

int TStrings::CompareStrings(const String &S1, const String &S2) const
{
    return AnsiCompareText(S1, S2);
}

int TStrings::IndexOf(const String &S) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const String &Name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        String s = Get(i);
        size_t eq = s.find('=');
        if (eq != String::npos && CompareStrings(s.substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject *AObject) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemObject(i) == AObject)
            return i;
    return -1;
}

String TStrings::Names(int Index) const
{
    String s = Get(Index);
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(0, eq);
}

String TStrings::ValueFromIndex(int Index) const
{
    String s = Get(Index);
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(eq + 1);
}

String TStrings::Values(const String &Name) const
{
    int i = IndexOfName(Name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String &Name, const String &Value)
{
    int i = IndexOfName(Name);
    if (Value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0)
        Add(Name + "=" + Value);
    else
        Put(i, Name + "=" + Value);
}

String TStrings::Text() const
{
    String r;
    for (int i = 0; i < GetCount(); ++i) {
        r += Get(i);
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(const String &Value)
{
    WithUpdate(this, [&] {
        Clear();
        ForEachLine(Value, 0, [this](const String &Line) { Add(Line); });
    });
}

String TStrings::CommaText() const
{
    String r;
    for (int i = 0; i < GetCount(); ++i) {
        if (i)
            r += ',';
        String s = Get(i);
        bool quote = s.empty(); // so an empty item survives a round trip
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"')
                quote = true;
        if (!quote) {
            r += s;
            continue;
        }
        r += '"';
        for (char c : s) {
            if (c == '"')
                r += '"';
            r += c;
        }
        r += '"';
    }
    return r;
}

void TStrings::SetCommaText(const String &Value)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; };
    WithUpdate(this, [&] {
        Clear();
        size_t i = 0, n = Value.size();
        while (i < n && blank(Value[i]))
            ++i;
        while (i < n) {
            String item;
            if (Value[i] == '"') {
                ++i;
                while (i < n) {
                    if (Value[i] == '"') {
                        if (i + 1 < n && Value[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += Value[i++];
                }
            } else {
                while (i < n && Value[i] != ',' && !blank(Value[i]))
                    item += Value[i++];
            }
            Add(item);
            while (i < n && blank(Value[i]))
                ++i;
            if (i < n && Value[i] == ',') {
                ++i;
                while (i < n && blank(Value[i]))
                    ++i;
                if (i == n) // a trailing comma stands for one more empty item
                    Add(String());
            }
        }
    });
}

void TStrings::Assign(TPersistent *Source)
{
    if (auto *other = dynamic_cast<TStrings *>(Source)) {
        if (other == this)
            return;
        WithUpdate(this, [&] {
            Clear();
            AddStrings(other);
        });
        return;
    }
    TPersistent::Assign(Source);
}

bool TStrings::Equals(TStrings *Strings) const
{
    if (!Strings || Strings->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TStrings::BeginUpdate()
{
    if (updateCount_++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream *Stream)
{
    std::int64_t n = Stream->Size() - Stream->Position();
    String text(static_cast<size_t>(std::max<std::int64_t>(n, 0)), '\0');
    if (!text.empty())
        Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    SetText(text);
}

void TStrings::SaveToStream(TStream *Stream) const
{
    String text = Text();
    Stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStrings::LoadFromFile(const String &FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const String &FileName) const
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ---- TStringList ------------------------------------------------------------

TStringList::~TStringList()
{
    OnChange = TNotifyEvent();
    OnChanging = TNotifyEvent();
    if (ownsObjects_)
        for (Item &item : items_)
            delete item.object;
}

void TStringList::Check(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        Error("List index out of bounds", Index);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0)
        OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        OnChanging(this);
    else
        OnChange(this);
}

int TStringList::CompareStrings(const String &S1, const String &S2) const
{
    return caseSensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Get(int Index) const
{
    Check(Index);
    return items_[static_cast<size_t>(Index)].text;
}

TObject *TStringList::GetItemObject(int Index) const
{
    Check(Index);
    return items_[static_cast<size_t>(Index)].object;
}

void TStringList::Put(int Index, const String &S)
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted list");
    Check(Index);
    Changing();
    items_[static_cast<size_t>(Index)].text = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject *AObject)
{
    Check(Index);
    Changing();
    items_[static_cast<size_t>(Index)].object = AObject;
    Changed();
}

int TStringList::Add(const String &S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const String &S, TObject *AObject)
{
    int index = GetCount();
    if (sorted_ && Find(S, index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(int Index, const String &S)
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > GetCount())
        Error("List index out of bounds", Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String &S, TObject *AObject)
{
    Changing();
    items_.insert(items_.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index)
{
    Check(Index);
    Changing();
    TObject *object = items_[static_cast<size_t>(Index)].object;
    items_.erase(items_.begin() + Index);
    if (ownsObjects_)
        delete object;
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    Changing();
    std::vector<Item> old;
    old.swap(items_);
    if (ownsObjects_)
        for (Item &item : old)
            delete item.object;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    Check(Index1);
    Check(Index2);
    Changing();
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
    Changed();
}

bool TStringList::Find(const String &S, int &Index) const
{
    int lo = 0, hi = GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(items_[static_cast<size_t>(mid)].text, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != dupAccept)
                    lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

int TStringList::IndexOf(const String &S) const
{
    if (!sorted_)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

void TStringList::Sort()
{
    CustomSort([](TStringList *list, int a, int b) {
        return list->CompareStrings(list->items_[static_cast<size_t>(a)].text,
                                    list->items_[static_cast<size_t>(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare &Compare)
{
    if (items_.size() < 2)
        return;
    Changing();
    // The comparison takes indexes into the list, so sort a permutation and
    // apply it afterwards.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order)
        sorted.push_back(items_[static_cast<size_t>(i)]);
    items_.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (Value == sorted_)
        return;
    if (Value)
        Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_)
        return;
    caseSensitive_ = Value;
    if (sorted_)
        Sort();
}

// ---- TCollectionItem / TCollection -------------------------------------------

TCollectionItem::TCollectionItem(TCollection *Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection *Value)
{
    if (Value == collection_)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    auto &items = collection_->items_;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    int current = Index();
    if (current < 0 || Value == current)
        return;
    auto &items = collection_->items_;
    if (Value < 0 || Value >= static_cast<int>(items.size()))
        throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

TPersistent *TCollectionItem::GetOwner() { return collection_; }

void TCollectionItem::Changed(bool AllItems)
{
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass ItemClass) : itemClass_(std::move(ItemClass)) {}

TCollection::~TCollection()
{
    // Destroying an item removes it from the list; Update is not called for a
    // collection that is going away.
    ++updateCount_;
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem *TCollection::Add()
{
    if (!itemClass_)
        throw EInvalidOperation(ClassName() + " has no item class");
    TCollectionItem *item = itemClass_(this);
    if (item && item->collection_ != this)
        item->SetCollection(this); // a factory that made the item elsewhere
    Changed();
    return item;
}

TCollectionItem *TCollection::Insert(int Index)
{
    TCollectionItem *item = Add();
    item->SetIndex(Index);
    return item;
}

TCollectionItem *TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<size_t>(Index)];
}

void TCollection::SetItems(int Index, TCollectionItem *Value)
{
    Items(Index)->Assign(Value);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    WithUpdate(this, [&] {
        while (!items_.empty())
            delete items_.back();
    });
}

void TCollection::Delete(int Index)
{
    TCollectionItem *item = Items(Index);
    Notify(item, cnDeleting);
    delete item;
}

TCollectionItem *TCollection::FindItemID(int ID) const
{
    for (TCollectionItem *item : items_)
        if (item->id_ == ID)
            return item;
    return nullptr;
}

void TCollection::Assign(TPersistent *Source)
{
    auto *other = dynamic_cast<TCollection *>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    if (other == this)
        return;
    WithUpdate(this, [&] {
        Clear();
        for (TCollectionItem *item : other->items_)
            Add()->Assign(item);
    });
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem *Item)
{
    items_.push_back(Item);
    Item->collection_ = this;
    Item->id_ = nextId_++;
    Notify(Item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem *Item)
{
    Notify(Item, cnExtracting);
    items_.erase(std::remove(items_.begin(), items_.end(), Item), items_.end());
    Item->collection_ = nullptr;
    Changed();
}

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
