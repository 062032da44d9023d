/*
 * Checks how an owned collection creates, numbers, orders, copies and frees its items, and when it
 * reports changes. The item class counts the copies made into it, and the collection class logs
 * the pointer that comes with a change report. The tests work through the base class's methods and
 * then read those records, clearing the log after setup so that setup cannot be counted.
 */
#include <gtest/gtest.h>
#include "Classes.h"

namespace {
class TestItem : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TestItem)
    using TCollectionItem::TCollectionItem;
    String Caption;
    int AssignCount = 0;
    void Assign(TPersistent *Source) override
    {
        if (auto *other = dynamic_cast<TestItem *>(Source)) {
            Caption = other->Caption;
            ++AssignCount;
            return;
        }
        TCollectionItem::Assign(Source);
    }
    String GetDisplayName() const override { return Caption.empty() ? ClassName() : Caption; }
    // Changed(false) names this one item, so Update receives its pointer; a null pointer there
    // stands for the collection as a whole.
    void Touch() { Changed(false); }
};

class TestCollection : public TOwnedCollection {
public:
    TestCollection(TPersistent *owner)
        : TOwnedCollection(owner, CollectionItemClass<TestItem>()) {}
    std::vector<TCollectionItem *> updates;
    TestItem *Item(int i) const { return static_cast<TestItem *>(Items(i)); }

protected:
    void Update(TCollectionItem *Item) override { updates.push_back(Item); }
};
} // namespace

TEST(Collection, AddsItemsOfItsClassAndKeepsIdsIndexesAndOwner)
{
    TPersistent owner;
    TestCollection c(&owner);
    EXPECT_EQ(c.GetOwner(), &owner);
    auto *a = static_cast<TestItem *>(c.Add());
    auto *b = static_cast<TestItem *>(c.Add());
    auto *d = static_cast<TestItem *>(c.Add());
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(a->Collection(), &c);
    EXPECT_EQ(a->GetOwner(), &c);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(d->Index(), 2);
    EXPECT_EQ(a->DisplayName(), "TestItem");

    d->SetIndex(0);
    EXPECT_EQ(c.Items(0), d);
    EXPECT_EQ(a->Index(), 1);
    // Moving d to the front made the order d, a, b, so index 1 is a, although the item with ID 1
    // is b.
    c.Delete(1); // a
    EXPECT_EQ(c.Count(), 2);
    // IDs are not reused after a delete.
    EXPECT_EQ(c.Add()->ID(), 3);
    EXPECT_EQ(c.FindItemID(1), b);
    EXPECT_THROW(c.Items(5), EListError);
    delete b; // an item freed on its own leaves the collection
    EXPECT_EQ(c.Count(), 2);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, AssignCopiesItemByItem)
{
    TestCollection src(nullptr), dst(nullptr);
    for (const char *t : {"one", "two", "three"})
        static_cast<TestItem *>(src.Add())->Caption = t;
    // An item already in the target shows that Assign replaces the contents: the count ends at 3,
    // not 4.
    dst.Add();
    dst.Assign(&src);
    ASSERT_EQ(dst.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dst.Item(i)->Caption, src.Item(i)->Caption);
        EXPECT_EQ(dst.Item(i)->AssignCount, 1);
    }
    // Copies into the item already at index 0, so the count stays 3.
    dst.SetItems(0, src.Item(2));
    EXPECT_EQ(dst.Item(0)->Caption, "three");
    EXPECT_EQ(dst.Count(), 3);
    TPersistent other;
    EXPECT_THROW(dst.Assign(&other), EConvertError);
}

TEST(Collection, UpdateRunsOncePerBatchAndNamesTheChangedItem)
{
    TestCollection c(nullptr);
    auto *a = static_cast<TestItem *>(c.Add());
    c.updates.clear();
    a->Touch();
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0], a);

    c.updates.clear();
    c.BeginUpdate();
    c.Add();
    c.Add();
    a->Touch();
    EXPECT_TRUE(c.updates.empty());
    c.EndUpdate();
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0], nullptr);
}
