/*
 * Checks delayed calls that components request either by method name or as a callable. Requests go
 * into one engine-wide queue, frames are stepped by hand, and whatever fires appends a line to a
 * shared journal, so a single string comparison proves which calls ran and in what order. The
 * frame step is fixed: sixty frames at normal time scale make up one second. Tests therefore pick
 * frame counts that pass the due time, and many also check that the queue has drained.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;

namespace {

// Invoke finds a method by its text name among those listed in PLATFORM_METHODS. A method added
// here without being listed there could not be invoked by name.
struct Caller : Component
{
    PLATFORM_COMPONENT(Caller)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(A) PLATFORM_METHOD(B))
    std::string tag = "x";
    void A() { Journal().push_back(tag + ".A"); }
    void B() { Journal().push_back(tag + ".B"); }
};

class TimedCallTest : public testing_support::EngineTest
{
protected:
    // The node owns the component, so the returned pointer is valid only until the node is
    // destroyed and the frame has ended.
    Caller* Make(const std::string& tag)
    {
        auto* c = Node::Create(tag)->AddComponent<Caller>();
        c->tag = tag;
        return c;
    }
};

TEST_F(TimedCallTest, FireByDueTimeThenSchedulingOrderAndNeverCoalesce)
{
    Caller* x = Make("x");
    Caller* y = Make("y");
    x->Invoke("B", 0.5f);
    y->Invoke("A", 0.25f);
    x->Invoke("A", 0.25f);
    x->Invoke("B", 0.5f); // a second request of the same name fires too
    // Forty frames are about 0.67 s, past both due times. The two calls at 0.25 s come first, y
    // before x because y asked first; then both requests for B at 0.5 s.
    Engine::StepFrames(40);
    EXPECT_EQ(JournalText(), "y.A x.A x.B x.B");
}

TEST_F(TimedCallTest, DelayIsMeasuredInScaledTime)
{
    Caller* x = Make("x");
    x->Invoke("A", 1.0f);
    // One frame short of the 1 s delay. The 100 frames at scale 0 add nothing to the elapsed time,
    // so the single frame after them is the sixtieth that counts and the call fires there.
    Engine::StepFrames(59);
    EXPECT_EQ(JournalText(), "");
    Time::SetTimeScale(0.0f);
    Engine::StepFrames(100);
    EXPECT_EQ(JournalText(), "");
    Time::SetTimeScale(1.0f);
    Engine::StepFrames(1);
    EXPECT_EQ(JournalText(), "x.A");
}

TEST_F(TimedCallTest, CancelDropsEveryPendingCallOfThatName)
{
    Caller* x = Make("x");
    x->Invoke("A", 0.1f);
    x->Invoke("A", 0.2f);
    x->Invoke("B", 0.2f);
    EXPECT_TRUE(x->IsInvoking("A"));
    x->CancelInvoke("A");
    EXPECT_FALSE(x->IsInvoking("A"));
    // Thirty frames are 0.5 s, past all three delays, so a cancelled A that was still queued would
    // show up in the journal.
    Engine::StepFrames(30);
    EXPECT_EQ(JournalText(), "x.B");
}

TEST_F(TimedCallTest, CallsSurviveDeactivationButDieWithTheObject)
{
    Caller* hidden = Make("hidden");
    Caller* doomed = Make("doomed");
    hidden->Invoke("A", 0.1f);
    doomed->Invoke("A", 0.1f);
    // Both the node and the component are switched off, and neither holds the call back. Only
    // destruction, as for the other caller, drops it.
    hidden->node()->SetActive(false);
    hidden->SetEnabled(false);
    Destroy(doomed->node());
    Engine::StepFrames(30);
    EXPECT_EQ(JournalText(), "hidden.A");
    EXPECT_TRUE(Engine::PendingCalls().empty());
}

TEST_F(TimedCallTest, UnknownMethodIsLoggedAndIgnored)
{
    LogCapture log;
    Caller* x = Make("x");
    x->Invoke("Missing", 0.0f);
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_TRUE(Engine::PendingCalls().empty());
}

TEST_F(TimedCallTest, PersistentObjectsKeepTheirCallsAcrossLoads)
{
    Caller* kept = Make("kept");
    Caller* local = Make("local");
    // This has to precede the load: the unmarked node goes away with its scene and takes its
    // pending call along.
    MarkPersistent(kept->node());
    kept->Invoke("A", 0.5f);
    local->Invoke("A", 0.5f);
    SceneManager::Register("Next", [](Scene&) {});
    SceneManager::LoadScene("Next");
    Engine::StepFrames(60);
    EXPECT_EQ(JournalText(), "kept.A");
}

// A callable that writes "tag.what" to the journal.
std::function<void()> Say(const std::string& tag, const std::string& what)
{
    // The text is joined now and owned by the callable, so it does not depend on the arguments or
    // on a component that may be gone when it runs.
    return [line = tag + "." + what] { Journal().push_back(line); };
}

TEST_F(TimedCallTest, CallablesTakeTheirTurnAmongNamedCallsByDueTimeThenRequest)
{
    Caller* x = Make("x");
    Caller* y = Make("y");
    x->Invoke("B", 0.5f);
    y->Invoke(Say("y", "late"), 0.5f);
    x->Invoke(Say("x", "early"), 0.25f);
    y->Invoke("A", 0.25f);
    x->Invoke(Say("x", "early"), 0.25f); // not coalesced
    // At 0.25 s the order of request gives x.early, y.A, x.early; at 0.5 s it gives x.B, y.late.
    // Names and callables share one ordering, with neither kind going ahead of the other.
    Engine::StepFrames(40);
    EXPECT_EQ(JournalText(), "x.early y.A x.early x.B y.late");
    EXPECT_TRUE(Engine::PendingCalls().empty());
}

TEST_F(TimedCallTest, CallablesAreCancelledAloneAllTogetherOrWithTheirOwner)
{
    Caller* x = Make("x");
    Caller* doomed = Make("doomed");
    // The handle identifies this one request. The next line schedules another callable on the same
    // owner with the same delay, and it must survive the cancelling of the first.
    const TimedCall first = x->Invoke(Say("x", "first"), 0.1f);
    x->Invoke(Say("x", "second"), 0.1f);
    doomed->Invoke(Say("doomed", "call"), 0.1f);
    x->CancelInvoke(first);
    x->CancelInvoke("second"); // a name never cancels a callable
    Destroy(doomed->node());
    Engine::StepFrames(10);
    EXPECT_EQ(JournalText(), "x.second");

    Journal().clear();
    x->Invoke(Say("x", "callable"), 0.1f);
    x->Invoke("A", 0.1f);
    // Without an argument both kinds go, the callable as well as the named call.
    x->CancelInvoke();
    Engine::StepFrames(10);
    EXPECT_EQ(JournalText(), "");
    EXPECT_TRUE(Engine::PendingCalls().empty());
}

TEST_F(TimedCallTest, NoCallableRunsOnceItsOwnerIsDestroyedEvenByACallDueBeforeIt)
{
    Caller* killer = Make("killer");
    Caller* victim = Make("victim");
    // All three calls are due at the same time and this one was requested first, so the victim
    // dies while its own calls are already due in that frame. The owner must be checked just
    // before each call runs, not once when the frame's calls are gathered.
    killer->Invoke([victim] { Destroy(victim->node()); }, 0.1f);
    victim->Invoke(Say("victim", "call"), 0.1f);
    victim->Invoke("A", 0.1f);
    Engine::StepFrames(10);
    EXPECT_EQ(JournalText(), "");
    // A destroyed component schedules nothing (its memory lasts until the end of the frame).
    Caller* gone = Make("gone");
    Destroy(gone->node());
    // No frame has been stepped since Destroy, so the pointer may still be used. The handle that
    // comes back is false, which tells the requester that nothing was queued.
    EXPECT_FALSE(gone->Invoke(Say("gone", "late"), 0.0f));
    EXPECT_TRUE(Engine::PendingCalls().empty());
}

TEST_F(TimedCallTest, CallablesSurviveDeactivationAndOneMadeWhileCallsRunWaitsForTheNextFrame)
{
    Caller* x = Make("x");
    x->Invoke(
        [x] {
            Journal().push_back("x.outer");
            // Zero delay makes the inner call due at once, yet it waits for the second step. If it
            // ran in the same pass, a callable that reschedules itself with zero delay would never
            // let the frame end.
            x->Invoke(Say("x", "inner"), 0.0f);
        },
        0.0f);
    x->node()->SetActive(false);
    Engine::Step();
    EXPECT_EQ(JournalText(), "x.outer");
    Engine::Step();
    EXPECT_EQ(JournalText(), "x.outer x.inner");
}

TEST_F(TimedCallTest, CancellingBesideTheCallOfAReclaimedCallerReadsNothingOfIt)
{
    Caller* gone = Make("gone");
    Caller* x = Make("x");
    gone->Invoke("A", 1.0f);
    gone->Invoke(Say("gone", "call"), 1.0f);
    const TimedCall mine = x->Invoke(Say("x", "call"), 1.0f);
    Destroy(gone->node());
    Engine::Step(); // its memory goes; its calls wait in the queue until they fall due
    // The queue still holds two entries whose owner's memory is gone. Cancelling by name,
    // cancelling by handle, querying and cancelling everything each have to pass over them without
    // reading through that owner.
    x->CancelInvoke("A");
    x->CancelInvoke(mine);
    EXPECT_FALSE(x->IsInvoking("A"));
    x->CancelInvoke();
    // Seventy frames go beyond the 1 s delay, so the orphaned entries fall due and must be
    // discarded without being called.
    Engine::StepFrames(70);
    EXPECT_EQ(JournalText(), "");
}

} // namespace
