// Classes: collections and their items.
#include "Classes.h"
#include <algorithm>
#include "SysUtils.h"

// ---- TCollectionItem / TCollection -------------------------------------------

TCollectionItem::TCollectionItem(TCollection *Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

// Sole route by which an item joins or leaves a collection: the constructor, the destructor and
// Add all come through here. The old collection is left first because RemoveItem clears
// collection_, which would wipe the link that InsertItem sets. Passing nullptr just detaches the
// item.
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
    // Checked before the erase, so a bad Value leaves the list untouched.
    if (Value < 0 || Value >= static_cast<int>(items.size()))
        throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
    // Value is the final position, counted after the erase. With A B C D, moving A from 0 to 2
    // gives B C D and then B C A D.
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

TPersistent *TCollectionItem::GetOwner() { return collection_; }

void TCollectionItem::Changed(bool AllItems)
{
    // A null argument to Update means the whole collection, otherwise it names the one item that
    // changed. Nothing is sent while an update is open; EndUpdate then reports the collection as a
    // whole.
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass ItemClass) : itemClass_(std::move(ItemClass)) {}

TCollection::~TCollection()
{
    // Destroying an item removes it from the list; Update is not called for a
    // collection that is going away.
    ++updateCount_;
    // The loop ends because the item's destructor calls SetCollection(nullptr), and RemoveItem
    // takes it out of items_.
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem *TCollection::Add()
{
    if (!itemClass_)
        throw EInvalidOperation(ClassName() + " has no item class");
    TCollectionItem *item = itemClass_(this);
    // An item built with this collection has already joined through its constructor, so a second
    // insertion is avoided here.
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
    // Copies the content of Value into the item already at Index; the pointer held in the list is
    // not replaced.
    Items(Index)->Assign(Value);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // Each delete reaches Changed through RemoveItem, so the loop runs as one update.
    WithUpdate(this, [&] {
        while (!items_.empty())
            delete items_.back();
    });
}

void TCollection::Delete(int Index)
{
    TCollectionItem *item = Items(Index);
    // Sent while the item is still whole and listed. The delete then sends cnExtracting as well,
    // from RemoveItem.
    Notify(item, cnDeleting);
    delete item;
}

// An id, unlike an index, is not altered by SetIndex. The search is linear and gives nullptr when
// no item has the id.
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
    // Without this test, assigning a collection to itself would clear the items it is about to
    // copy.
    if (other == this)
        return;
    WithUpdate(this, [&] {
        Clear();
        // The new items come from this collection's own itemClass_ and get ids of its own; only
        // their content is taken from the source.
        for (TCollectionItem *item : other->items_)
            Add()->Assign(item);
    });
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    // The test for a positive count keeps an unmatched EndUpdate from driving the counter below
    // zero.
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
    // List, back link and id are all in place before Notify, so its receiver can already use Index
    // and the id. An item that leaves and joins again gets a new id.
    items_.push_back(Item);
    Item->collection_ = this;
    Item->id_ = nextId_++;
    Notify(Item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem *Item)
{
    // Notify comes before the erase, while the item still has its index and its collection.
    Notify(Item, cnExtracting);
    items_.erase(std::remove(items_.begin(), items_.end(), Item), items_.end());
    Item->collection_ = nullptr;
    Changed();
}
