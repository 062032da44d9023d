// Classes: the list of pointers.
#include "Classes.h"
#include <algorithm>
#include "SysUtils.h"

// ---- TList --------------------------------------------------------------------

void TList::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void *TList::Items(int Index) const
{
    Check(Index);
    // The list holds bare pointers: reading, replacing or deleting an entry does not free what it
    // points to.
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
    // Index may equal Count here, which appends; Check would refuse that value.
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
    // Just the first match goes. The result is the index it had, or -1 if the pointer was not in
    // the list.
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
    // NewIndex is the position after the removal. With A B C D, Move(0, 2) gives B C A D. Both
    // indexes are checked first, so a failure changes nothing.
    void *item = items_[static_cast<size_t>(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, item);
}

void TList::Sort(int (*Compare)(void *, void *))
{
    // Compare returns a negative, zero or positive number, and just the negative case means "comes
    // before". Entries that compare equal keep their relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [Compare](void *a, void *b) { return Compare(a, b) < 0; });
}
