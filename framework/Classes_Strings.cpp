// Classes: lists of strings (the abstract strings with their text, comma text,
// name=value pairs and files, and the string list that stores them).
#include "Classes.h"
#include <algorithm>
#include "SysUtils.h"

// ---- TStrings -------------------------------------------------------------------

void TStrings::Error(const String &Msg, int Data) const
{
    throw EStringListError(Msg + " (" + std::to_string(Data) + ")");
}

int TStrings::Add(const String &S)
{
    // Built on Insert at the end. A descendant whose Insert can refuse, as TStringList does when
    // sorted, needs its own Add.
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
    // The object is saved first because Delete drops it together with the text. This default works
    // through Delete and Insert; TStringList overrides it and changes the text in place.
    TObject *object = GetItemObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::Exchange(int Index1, int Index2)
{
    WithUpdate(this, [&] {
        // Text and object of the first entry are kept aside because the next two steps overwrite
        // them.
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
    // Ignores case by default. IndexOf and IndexOfName both compare through this method, so
    // overriding it changes both searches.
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
        // Only the first '=' separates, so "a=b=c" has the name "a" and the value "b=c". Entries
        // without '=' are passed over, even if their whole text equals Name.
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
    // An empty result can mean either an entry without '=' or one with nothing after it.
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
    // Setting an empty value removes the entry, or does nothing if the name is absent.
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
        // The last line gets a line end too: "a" and "b" give "a\r\nb\r\n".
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
        // Blanks, control characters, commas and quotes force quoting. The cast keeps bytes above
        // 127 from counting as negative and so as control characters.
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"')
                quote = true;
        if (!quote) {
            r += s;
            continue;
        }
        r += '"';
        // A quote inside an item is doubled. The items a b, say "hi" and an empty one give "a
        // b","say ""hi""","".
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
            // In a quoted item a doubled quote stands for one quote and a single one ends the
            // item. If the closing quote is missing, the rest of the text belongs to the item.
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
                // An unquoted item ends at a blank as well as at a comma, so a b,c gives three
                // items.
                while (i < n && Value[i] != ',' && !blank(Value[i]))
                    item += Value[i++];
            }
            // Also adds items of no length: in a,,b the second pass starts on a comma, reads
            // nothing and adds an empty string. The comma is then consumed below, so the loop
            // moves on.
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
        // Clearing first would otherwise destroy the strings that are to be copied.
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
    // Compares the text exactly with !=, not through CompareStrings, so case counts even where
    // IndexOf ignores it. Objects are not compared.
    if (!Strings || Strings->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TStrings::BeginUpdate()
{
    // Updates nest; only the outermost BeginUpdate and its matching EndUpdate call SetUpdateState.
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
    // Reads from the current position to the end, without rewinding. A position past the end gives
    // a negative n, which is treated as empty text.
    std::int64_t n = Stream->Size() - Stream->Position();
    String text(static_cast<size_t>(std::max<std::int64_t>(n, 0)), '\0');
    if (!text.empty())
        Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // The list is replaced only after the read succeeded, so a failing stream leaves the old
    // strings in place.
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
    // The handlers are dropped first, so code that runs while the owned objects are deleted cannot
    // set them off through this list.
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
    // Silent inside an update; SetUpdateState sends one OnChanging and one OnChange for the whole
    // batch.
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
    // Calls the event directly because BeginUpdate has already raised the counter, and Changing
    // would therefore stay silent.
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
    // New text at a fixed place could break the order that Find's binary search relies on.
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted list");
    Check(Index);
    Changing();
    items_[static_cast<size_t>(Index)].text = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject *AObject)
{
    // Allowed on a sorted list too, since the order depends on the text alone.
    Check(Index);
    Changing();
    items_[static_cast<size_t>(Index)].object = AObject;
    Changed();
}

// Overrides the base version because that one goes through Insert, which refuses sorted lists.
int TStringList::Add(const String &S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const String &S, TObject *AObject)
{
    int index = GetCount();
    // In a sorted list Find sets index to the place for S whether or not it is there; in an
    // unsorted one index stays at the end. Duplicates are therefore looked for only in sorted
    // lists. With dupIgnore the existing index is returned and AObject is not stored.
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
    // Does no checking: callers pass an index from 0 to Count that also respects the order of a
    // sorted list.
    Changing();
    items_.insert(items_.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index)
{
    Check(Index);
    Changing();
    // The entry leaves the list before its object is deleted, so the object's destructor no longer
    // finds itself there.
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
    // The list is already empty while the old objects are deleted, so code run by their
    // destructors sees no dying entries.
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
    // Swaps whole items, so each object stays with its text and there is one pair of events for
    // the exchange.
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
    Changed();
}

// Binary search that needs the items ordered by CompareStrings. Index receives the match, or the
// place where S would keep the order: for "bb" in a, b, c that is 2.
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
                // With dupAccept the search goes on to the left to reach the first of several
                // equal strings: in a, b, b, c, looking for b hits index 1, tries 0 and ends at 1.
                // Otherwise setting lo to mid, with hi already below it, ends the loop at the
                // match.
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
    // Only a sorted list can be searched by halves; otherwise the base class walks through it.
    if (!sorted_)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

void TStringList::Sort()
{
    // Uses the same CompareStrings as Find, so the resulting order is one that Find can search.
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
    // Compare reads the list through its indexes, so items_ has to stay unchanged until the sort
    // is done. Equal entries keep their order.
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
    // Sorting comes before the flag is set, so Find is not used on items still out of order.
    // Switching the flag off leaves the order as it is.
    if (Value)
        Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_)
        return;
    // Set before sorting because CompareStrings reads it. The two comparisons can order the same
    // strings differently, so a sorted list must be sorted again.
    caseSensitive_ = Value;
    if (sorted_)
        Sort();
}
