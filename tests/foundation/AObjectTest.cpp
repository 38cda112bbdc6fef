/*
 * Checks the show flag, tick counter and distance ordering of the base object, then the scene's
 * node pool through its static Push and Pop. The pool tests start from a live SceneResources and a
 * dormant template named "Spark", both made after the engine is up. Queues are keyed by node name,
 * so a copy has to carry its template's exact name to be found again. While a pool exists, the
 * tests switch a node off before they push it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/AObject.h"
#include "foundation/SceneResources.h"
#include "platform/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;
using testing_support::Recorder;

namespace {

// Redeclares the tick methods as public and reads the counter, so a test can call them from
// outside and see what they leave behind.
struct Thing : AObject
{
    PLATFORM_COMPONENT(Thing)
    using AObject::CheckTick;
    using AObject::GetTick;
    using AObject::RandomizeTick;
    int32_t tickValue() const { return tick; }
};

class AObjectTest : public testing_support::EngineTest
{
protected:
    Thing* MakeThing(Vector3 at = Vector3(0.0f))
    {
        Node* n = Node::Create("thing");
        n->SetPosition(at);
        return n->AddComponent<Thing>();
    }
};

TEST_F(AObjectTest, ShowWritesOnlyOnChange)
{
    Thing* t = MakeThing();
    auto* r = t->node()->AddComponent<Recorder>();
    r->tag = "r";
    // Attaching the recorder may itself have been journalled; clearing here leaves just the
    // entries that SetShow causes.
    Journal().clear();
    t->SetShow(true);
    EXPECT_EQ(JournalText(), "");
    t->SetShow(false);
    t->SetShow(false);
    EXPECT_EQ(JournalText(), "r.OnDisable");
    EXPECT_FALSE(t->show());
}

TEST_F(AObjectTest, ShowReadsTheOwnFlagRegardlessOfParents)
{
    Node* parent = Node::Create("parent");
    Thing* t = MakeThing();
    t->SetParent(parent);
    parent->SetActive(false);
    // The node is inactive in the hierarchy now, yet show() stays true, so it cannot be used to
    // ask whether the object is really visible.
    EXPECT_TRUE(t->show());
}

TEST_F(AObjectTest, TickCounters)
{
    Thing* t = MakeThing();
    // CheckTick only looks: it is true at zero and leaves the counter there, so the GetTick run
    // below also starts from zero.
    EXPECT_TRUE(t->CheckTick(3));
    EXPECT_EQ(t->tickValue(), 0);
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i)
        seen.push_back(t->GetTick(3));
    // With a period of 3, calls 1, 4 and 7 fire; the first one does not wait for a period to pass.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, false, false, true}));
    // A period of 1 leaves zero as the one possible result, so the random value can be compared
    // exactly.
    t->RandomizeTick(1);
    EXPECT_EQ(t->tickValue(), 0);
}

TEST_F(AObjectTest, DistanceComparerOrdersNearestOrFarthestFirst)
{
    Thing* near = MakeThing(Vector3(1.0f, 0.0f, 0.0f));
    Thing* far = MakeThing(Vector3(0.0f, 3.0f, 0.0f));
    // Measured from the origin, near and tie are both 1 away in different directions and far is 3
    // away.
    Thing* tie = MakeThing(Vector3(0.0f, 0.0f, -1.0f));
    AObject::DistanceComparer<Thing> asc;
    EXPECT_EQ(asc.Compare(near, far), -1);
    EXPECT_EQ(asc.Compare(near, tie), 0);
    AObject::DistanceComparer<Thing> desc;
    desc.order = AObject::OrderType::Descending;
    EXPECT_EQ(desc.Compare(near, tie), 0);
    std::vector<Thing*> list{near, far};
    // The comparer is also handed to std::sort as a less-than predicate; the list starts nearest
    // first, so Descending has to reverse it.
    std::sort(list.begin(), list.end(), desc);
    EXPECT_EQ(list.front(), far);
}

class PoolTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node::Create("pool")->AddComponent<SceneResources>();
        effect = Engine::BuildDormant([] { return Node::Create("Spark"); });
    }
    Node* effect = nullptr;
};

TEST_F(PoolTest, PopOnEmptyPoolMakesANamedCopyAndPushedNodesComeBackMoved)
{
    Node* first = SceneResources::Pop(effect, Vector3(1.0f, 2.0f, 3.0f), kIdentity);
    EXPECT_EQ(first->name(), "Spark");
    first->SetActive(false);
    SceneResources::Push(first);
    Quaternion turned = maths::Euler(0.0f, 0.0f, 90.0f);
    // The queue holds the node pushed above, so Pop must return that one, with the new position
    // and rotation in place of the old.
    Node* again = SceneResources::Pop(effect, Vector3(5.0f, 0.0f, 0.0f), turned);
    EXPECT_EQ(again, first);
    // Pop does not switch a pooled node on; that is left to the caller.
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(again->position(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(again->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(PoolTest, QueuedNodeThatDiedWithItsParentIsSkipped)
{
    Node* holder = Node::Create("holder");
    Node* a = SceneResources::Pop(effect, Vector3(0.0f), kIdentity);
    Node* b = SceneResources::Pop(effect, Vector3(0.0f), kIdentity);
    a->SetParent(holder);
    a->SetActive(false);
    b->SetActive(false);
    SceneResources::Push(a); // still parented: it dies with the holder
    SceneResources::Push(b);
    // The node pushed first is dead now while its entry is still queued; Pop has to pass over it
    // and return b, not null or a new copy.
    Destroy(holder);
    EXPECT_EQ(SceneResources::Pop(effect, Vector3(0.0f), kIdentity), b);
}

TEST_F(PoolTest, DoublePushIsIgnored)
{
    Node* a = SceneResources::Pop(effect, Vector3(0.0f), kIdentity);
    a->SetActive(false);
    SceneResources::Push(a);
    // In a debug build the second Push dies in a child process; with NDEBUG the macro simply runs
    // it here. The count below must be 1 either way, so a release build has to drop the duplicate.
    EXPECT_DEBUG_DEATH(SceneResources::Push(a), "already queued");
    EXPECT_EQ(SceneResources::current()->QueuedCount("Spark"), 1u);
}

TEST_F(PoolTest, BufferingElementsReusesWhatIsPooled)
{
    struct Case
    {
        int alreadyQueued;
        int count;
        size_t expected;
    };
    // The count is a level to fill up to, not a number to add: 5 queued with a count of 3 stays at
    // 5, and an empty queue grows to 3.
    for (Case c : {Case{5, 3, 5}, Case{0, 3, 3}}) {
        SCOPED_TRACE(c.alreadyQueued);
        // The restart takes away what SetUp built, so the pool and the template are made again for
        // each case.
        Restart();
        Node::Create("pool")->AddComponent<SceneResources>();
        effect = Engine::BuildDormant([] { return Node::Create("Spark"); });
        std::vector<Node*> nodes;
        // The nodes are popped together before the first goes back; pushing each at once would
        // hand out the same node five times and leave one queued.
        for (int i = 0; i < c.alreadyQueued; ++i)
            nodes.push_back(SceneResources::Pop(effect, Vector3(0.0f), kIdentity));
        for (Node* n : nodes) {
            n->SetActive(false);
            SceneResources::Push(n);
        }
        auto* buffering = Node::Create("buffer")->AddComponent<BufferingElements>();
        buffering->elements = {Ref<Node>(effect)};
        buffering->count = c.count;
        Engine::Step();
        EXPECT_EQ(SceneResources::current()->QueuedCount("Spark"), c.expected);
    }
}

TEST_F(PoolTest, AfterASceneChangeTheNewScenesPoolIsEmpty)
{
    Node* a = SceneResources::Pop(effect, Vector3(0.0f), kIdentity);
    a->SetActive(false);
    SceneResources::Push(a);
    SceneManager::Register("Next", [](Scene&) { Node::Create("pool")->AddComponent<SceneResources>(); });
    SceneManager::LoadScene("Next");
    // LoadScene takes effect during this frame, so the new pool can be looked up only after it.
    Engine::Step();
    ASSERT_NE(SceneResources::current(), nullptr);
    EXPECT_EQ(SceneResources::current()->node()->scene(), SceneManager::activeScene());
    EXPECT_EQ(SceneResources::current()->QueuedCount("Spark"), 0u);
}

TEST_F(PoolTest, WithoutAPoolNodesAreCreatedAndDestroyedDirectly)
{
    Destroy(SceneResources::current()->node());
    LogCapture log;
    Node* a = SceneResources::Pop(effect, Vector3(0.0f), kIdentity);
    ASSERT_NE(a, nullptr);
    // The Ref notices the node's death, whereas the raw pointer must not be used once Push has
    // destroyed the node.
    Ref<Node> ref(a);
    SceneResources::Push(a);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "SceneResources: this scene has no pool; objects are created and destroyed directly"});
    // Said once: later uses go the same way in silence.
    SceneResources::Push(SceneResources::Pop(effect, Vector3(0.0f), kIdentity));
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
