/*
 * Fixes the rules an Event follows while its handlers change the subscriptions or raise it again
 * in the middle of a raise. Listeners write their tag and the value to a shared journal and then
 * perform the disturbance their flags ask for, so the journal text shows exactly which handlers
 * ran and in what order. A separate test covers InvokeOnce, which empties a callback as it runs
 * it.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;

namespace {

struct Listener : Component
{
    PLATFORM_COMPONENT(Listener)
    std::string tag = "l";
    Event<int>* event = nullptr;
    bool removeSelf = false;
    Listener* removeOther = nullptr;
    bool addLate = false;
    bool reRaise = false;

    // The journal entry is written before anything else, so it marks when the handler was reached,
    // ahead of whatever a nested raise adds.
    void OnValue(int v)
    {
        Journal().push_back(tag + std::to_string(v));
        if (removeSelf)
            event->Remove(this, &Listener::OnValue);
        if (removeOther)
            event->Remove(removeOther, &Listener::OnValue);
        if (addLate) {
            addLate = false;
            event->Add([](int v2) { Journal().push_back("late" + std::to_string(v2)); });
        }
        if (reRaise) {
            // Cleared before the nested raise, which comes back into this same handler; otherwise
            // it would recurse without end.
            reRaise = false;
            event->Raise(v + 1);
        }
    }
};

class EventTest : public testing_support::EngineTest
{
protected:
    Event<int> event;
    Listener* Make(const std::string& tag)
    {
        auto* l = Node::Create(tag)->AddComponent<Listener>();
        l->tag = tag;
        // The listener keeps a plain pointer to the fixture's event so that it can unsubscribe or
        // raise from inside its handler.
        l->event = &event;
        event.Add(l, &Listener::OnValue);
        return l;
    }
};

TEST_F(EventTest, SelfRemovalDuringRaiseStillRunsTheNextHandler)
{
    Listener* a = Make("a");
    Make("b");
    a->removeSelf = true;
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(JournalText(), "a1 b1 b2");
}

TEST_F(EventTest, HandlerRemovedBeforeItIsReachedIsSkipped)
{
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->removeOther = b;
    event.Raise(1);
    EXPECT_EQ(JournalText(), "a1");
}

TEST_F(EventTest, HandlersAddedDuringRaiseWaitForTheNextRaise)
{
    Listener* a = Make("a");
    a->addLate = true;
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(JournalText(), "a1 a2 late2");
}

TEST_F(EventTest, NestedRaiseTakesItsOwnSnapshot)
{
    Listener* a = Make("a");
    Make("b");
    a->reRaise = true;
    event.Raise(1);
    // The inner raise runs to its end, a2 then b2, before the outer one goes on to b1.
    EXPECT_EQ(JournalText(), "a1 a2 b2 b1");
}

TEST_F(EventTest, DeadOwnerIsSkippedAndDropped)
{
    Listener* a = Make("a");
    Make("b");
    // Nobody unsubscribes here: the event has to notice by itself that the owner is gone.
    Destroy(a->node());
    event.Raise(1);
    EXPECT_EQ(JournalText(), "b1");
    EXPECT_TRUE(event.HasSubscribers());
}

TEST_F(EventTest, RemoveDropsTheLatestDuplicateAndIgnoresAbsentHandlers)
{
    Listener* a = Make("a");
    event.Add(a, &Listener::OnValue);
    event.Remove(a, &Listener::OnValue);
    // Two subscriptions less one leave a single call, so the journal gets a1 once.
    event.Raise(1);
    event.Remove(a, &Listener::OnValue);
    event.Remove(a, &Listener::OnValue); // absent: nothing
    event.Raise(2);
    EXPECT_EQ(JournalText(), "a1");
    EXPECT_FALSE(event.HasSubscribers());
    // A lambda has no owner and method to be found by, so the token returned by Add is the way to
    // remove it.
    auto token = event.Add([](int v) { Journal().push_back("t" + std::to_string(v)); });
    event.Raise(3);
    event.Remove(token);
    event.Raise(4);
    EXPECT_EQ(JournalText(), "a1 t3");
}

TEST(InvokeOnce, ReArmedCallbackSurvives)
{
    std::function<void()> callback;
    int calls = 0;
    callback = [&] {
        ++calls;
        // Replaces the callback while it is running. InvokeOnce must empty the variable before the
        // call, since emptying it afterwards would wipe out this new callback. The totals are 1
        // after the first call and 1 + 10 = 11 after the second.
        callback = [&] { calls += 10; };
    };
    InvokeOnce(callback);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(callback);
    InvokeOnce(callback);
    EXPECT_EQ(calls, 11);
    EXPECT_FALSE(callback);
}

} // namespace
