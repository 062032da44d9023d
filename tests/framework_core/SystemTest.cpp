/*
 * Checks the base pieces that others build on: an exception's text, the comparison and calling of
 * events, and the ownership and notification between components. Handler and Watcher record the
 * calls that reach them, and the tests read those records afterwards.
 */
#include <gtest/gtest.h>
#include "System.h"

TEST(Exception, CarriesItsMessage)
{
    try {
        throw Exception("Invalid ZStream operation!");
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
    }
}

#include "Classes.h"

namespace {
struct Handler : TObject {
    int calls = 0;
    void OnEvent(TObject *) { ++calls; }
    void Other(TObject *) {}
};
} // namespace

TEST(Event, CallsAndComparesByObjectAndMethod)
{
    Handler a, b;
    TNotifyEvent empty;
    EXPECT_FALSE(empty);
    empty(nullptr); // an empty event does nothing

    TNotifyEvent e(&a, &Handler::OnEvent);
    e(nullptr);
    EXPECT_EQ(a.calls, 1);
    // Two events are equal only if both the object and the method match; the next two lines change
    // one of them each.
    EXPECT_TRUE(e == TNotifyEvent(&a, &Handler::OnEvent));
    EXPECT_FALSE(e == TNotifyEvent(&b, &Handler::OnEvent));
    EXPECT_FALSE(e == TNotifyEvent(&a, &Handler::Other));
}

namespace {
struct Watcher : TComponent {
    using TComponent::TComponent;
    std::vector<TComponent *> removed;
    void Notification(TComponent *c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove)
            removed.push_back(c);
    }
};
} // namespace

TEST(Component, OwnerFreesOwnedAndFreeNotificationTells)
{
    Watcher watcher(nullptr);
    auto *owner = new TComponent(nullptr);
    auto *child = new TComponent(owner);
    child->SetName("Button1");
    child->FreeNotification(&watcher);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("BUTTON1"), child);
    // Names are unique within an owner regardless of case. The refused component already belongs
    // to the owner and is freed with it.
    EXPECT_THROW((new TComponent(owner))->SetName("button1"), EComponentError);
    delete owner;
    // Deleting the owner deletes the child, and the watcher hears of that once.
    ASSERT_EQ(watcher.removed.size(), 1u);
    EXPECT_EQ(watcher.removed[0], child);
}
