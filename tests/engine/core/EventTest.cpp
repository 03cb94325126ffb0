/*
 * Tests the event and its subscriptions, where a Subscription keeps an observer registered for as
 * long as it lives. The cases cover call order, changes made while a notification is running,
 * either side being destroyed first, and copying against moving. Most observers append to a list
 * or raise a counter, which shows who was called and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(EventTest, CallsObserversInSubscriptionOrderUntilUnsubscribed) {
    Event<int> e;
    std::vector<std::string> calls;
    Subscription a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Subscription b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    a.Reset();
    e.Invoke(2);
    {
        // Moving hands the registration over, so b's observer still receives 3. It is removed when
        // moved leaves the scope, and 4 reaches nobody.
        Subscription moved = std::move(b);
        e.Invoke(3);
    }
    e.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2", "b3"}));
    EXPECT_EQ(e.ObserverCount(), 0u);
}

// Changes made from inside a notification: removing oneself, removing a later observer, adding one.
TEST(EventTest, ChangesDuringANotificationAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared before the callbacks, which capture them by reference and reset or assign them
    // while the event is running.
    Subscription self, later, added;
    self = e.Subscribe([&] {
        calls.push_back("self");
        self.Reset();  // the running callback must survive this
        later.Reset();
        added = e.Subscribe([&] { calls.push_back("added"); });
    });
    later = e.Subscribe([&] { calls.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "removed skipped, added waits";
    // Both self and later are gone by now, so only the observer added during the first call runs.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(EventTest, EitherSideMayDieFirst) {
    Subscription orphan;
    {
        Event<> e;
        orphan = e.Subscribe([] {});
    }
    orphan.Reset();  // the event is gone: nothing to do, nothing to crash

    Event<> e;
    int calls = 0;
    {
        // Going out of scope unsubscribes, so the later Invoke finds no observer.
        Subscription shortLived = e.Subscribe([&] { ++calls; });
    }
    e.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(EventTest, AnObserverMayDestroyTheEventItIsCalledFrom) {
    auto owner = std::make_unique<Event<>>();
    int after = 0;
    // Destroys the event in the middle of its own Invoke. The second observer must still be
    // called, so the walk cannot depend on the event object staying alive.
    Subscription first = owner->Subscribe([&] { owner.reset(); });
    Subscription second = owner->Subscribe([&] { ++after; });
    owner->Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1) << "the walk over the observers it started still completes";
}

TEST(EventTest, CopiesStartWithoutObservers) {
    Event<> original;
    int calls = 0;
    Subscription s = original.Subscribe([&] { ++calls; });
    // The subscription belongs to the original, so invoking the copy calls nothing. The move below
    // carries the observer along, and the count becomes 1.
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    Event<> moved = std::move(original);
    moved.Invoke();
    EXPECT_EQ(calls, 1) << "moving keeps the observers";
}
