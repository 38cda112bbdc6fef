/*
 * Drives nodes and components through creation, activation, frames, scene loads and destruction,
 * and checks which notifications come out and in what order. Recorder components add entries such
 * as "a.Awake" to one shared journal, and the tests compare its text with the exact sequence
 * expected. Other checks read a recorder's own counters, Ref handles or search results.
 * MakeRecorder already leaves entries behind, so a test clears the journal before the part it
 * measures. Tests that compare the entries of whole frames often set the fixed step first, because
 * it decides whether FixedUpdate appears among them.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;
using testing_support::MakeRecorder;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineTest
{
};

TEST_F(LifecycleTest, CreationWaitsForFirstActivationThenStartRunsNextFrameBeforeUpdate)
{
    Node* n = Node::Create("n");
    n->SetActive(false);
    // Adding the component under an inactive node holds back Awake, which leaves time to set the
    // tag. Otherwise the first entries would be written before the tag is "a".
    auto* r = n->AddComponent<Recorder>();
    r->tag = "a";
    EXPECT_EQ(JournalText(), "");
    n->SetActive(true);
    EXPECT_EQ(JournalText(), "a.Awake a.OnEnable");
    Journal().clear();
    Engine::Step();
    EXPECT_EQ(JournalText(), "a.Start a.Update a.LateUpdate");
}

TEST_F(LifecycleTest, NotificationsOnlyOnRealChange)
{
    Recorder* parent = MakeRecorder("p");
    Recorder* child = MakeRecorder("c", parent->node());
    Journal().clear();

    parent->node()->SetActive(true); // already active
    child->SetEnabled(true);         // already enabled
    EXPECT_EQ(JournalText(), "");

    parent->node()->SetActive(false);
    EXPECT_EQ(JournalText(), "p.OnDisable c.OnDisable");
    Journal().clear();

    // Changes under an inactive ancestor notify nothing.
    child->node()->SetActive(false);
    child->node()->SetActive(true);
    // The child's node is active again but the component stays disabled, so the parent's
    // activation below reports p alone. The child is notified when its own flag is set.
    child->SetEnabled(false);
    EXPECT_EQ(JournalText(), "");

    parent->node()->SetActive(true);
    EXPECT_EQ(JournalText(), "p.OnEnable");
    Journal().clear();
    child->SetEnabled(true);
    EXPECT_EQ(JournalText(), "c.OnEnable");
}

TEST_F(LifecycleTest, StartOnlyWhileActiveAndOnlyOnce)
{
    // A fixed step of 100 seconds is far longer than these frames, so no FixedUpdate entry lands
    // in the compared text.
    Time::SetFixedDeltaTime(100.0f);
    Recorder* r = MakeRecorder("a");
    // Switched off before its first frame, the recorder still owes its Start. The first active
    // frame pays it, and the later off and on does not bring a second one.
    r->node()->SetActive(false);
    Engine::Step();
    EXPECT_EQ(JournalText(), "a.Awake a.OnEnable a.OnDisable");
    Journal().clear();
    r->node()->SetActive(true);
    Engine::Step();
    r->node()->SetActive(false);
    r->node()->SetActive(true);
    Engine::Step();
    EXPECT_EQ(JournalText(), "a.OnEnable a.Start a.Update a.LateUpdate a.OnDisable a.OnEnable a.Update a.LateUpdate");
}

TEST_F(LifecycleTest, DestroyNotifiesChildrenBeforeParentAndEmptiesHandlesAtOnce)
{
    Recorder* p = MakeRecorder("p");
    Recorder* c1 = MakeRecorder("c1", p->node());
    Recorder* c2 = MakeRecorder("c2", p->node());
    c2->node()->SetActive(false);
    Journal().clear();
    Ref<Node> parentRef(p->node());
    Ref<Recorder> childRef(c1);

    Destroy(p->node());
    // An inactive child gets no disable, only its destroy.
    EXPECT_EQ(JournalText(), "c1.OnDisable c1.OnDestroy c2.OnDestroy p.OnDisable p.OnDestroy");
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(scene().rootCount(), 0);
    Journal().clear();
    // One more frame shows that nothing of the destroyed tree is still queued for Start, Update or
    // a second destroy.
    Engine::Step();
    EXPECT_EQ(JournalText(), "");
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateWaitForTheNextFrame)
{
    struct Spawner : Component
    {
        PLATFORM_COMPONENT(Spawner)
        Ref<Recorder> spawned;
        void Update() override
        {
            // Update runs again in the second frame, so without this guard another recorder would
            // add its Awake and OnEnable to that journal.
            if (!spawned)
                spawned = MakeRecorder("late");
        }
    };
    Time::SetFixedDeltaTime(100.0f);
    Node::Create("s")->AddComponent<Spawner>();
    Engine::Step();
    EXPECT_EQ(JournalText(), "late.Awake late.OnEnable");
    Journal().clear();
    Engine::Step();
    EXPECT_EQ(JournalText(), "late.Start late.Update late.LateUpdate");
}

TEST_F(LifecycleTest, FramePhasesRunInOrder)
{
    struct Caller : Recorder
    {
        PLATFORM_COMPONENT(Caller)
        PLATFORM_METHODS(Recorder, PLATFORM_METHOD(Ping))
        void Ping()
        {
            Say("Ping");
            Invoke("Ping", 0.0f); // scheduled while calls run: waits for the next frame
        }
    };
    Time::SetFixedDeltaTime(0.015f);
    Node* n = Node::Create("n");
    n->SetActive(false);
    auto* c = n->AddComponent<Caller>();
    c->tag = "c";
    n->SetActive(true);
    // This frame uses up Start, so the measured one holds only recurring phases. Frame time equals
    // the fixed step, which gives one FixedUpdate.
    Engine::Step(0.015f);
    c->Invoke("Ping", 0.0f);
    Journal().clear();
    Engine::Step(0.015f);
    EXPECT_EQ(JournalText(), "c.FixedUpdate c.Update c.Ping c.LateUpdate");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime)
{
    Time::SetFixedDeltaTime(0.3f);
    Recorder* r = MakeRecorder("a");
    Engine::StepFrames(10, 0.1f); // 1.0 s: steps at 0.3, 0.6, 0.9
    EXPECT_EQ(r->fixedUpdates, 3);
    Time::SetTimeScale(0.0f);
    Engine::StepFrames(10, 0.1f);
    // At time scale zero no fixed step falls due, yet Update still runs once per frame: 10 + 10 =
    // 20 updates.
    EXPECT_EQ(r->fixedUpdates, 3);
    EXPECT_EQ(r->updates, 20);
}

TEST_F(LifecycleTest, SceneBuildRunsCreationThenEnablePerComponentBeforeAnyStart)
{
    SceneManager::Register("Built", [](Scene&) {
        Node* a = Node::Create("a");
        auto* r1 = a->AddComponent<Recorder>();
        r1->tag = "a1";
        auto* r2 = a->AddComponent<Recorder>();
        r2->tag = "a2";
        Node* b = Node::Create("b", a);
        b->AddComponent<Recorder>()->tag = "b";
        Node::Create("c")->AddComponent<Recorder>()->tag = "c";
        Journal().push_back("built");
    });
    // Loading is only requested here, and the builder runs inside the next Step. "built" precedes
    // the first Awake, so tags set after AddComponent are in place in time.
    SceneManager::LoadScene("Built");
    EXPECT_EQ(JournalText(), "");
    Engine::Step();
    EXPECT_EQ(JournalText(), "built a1.Awake a1.OnEnable a2.Awake a2.OnEnable b.Awake b.OnEnable c.Awake c.OnEnable");
    Journal().clear();
    Engine::Step();
    EXPECT_EQ(Journal().front(), "a1.Start");
}

TEST_F(LifecycleTest, NestedSetActiveInsideNotificationIsAppliedAtOnce)
{
    struct SelfHider : Component
    {
        PLATFORM_COMPONENT(SelfHider)
        void OnEnable() override { node()->SetActive(false); }
    };
    Node* n = Node::Create("n");
    n->SetActive(false);
    n->AddComponent<SelfHider>();
    n->AddComponent<Recorder>()->tag = "after";
    Recorder* child = MakeRecorder("child", n);
    Journal().clear();
    // SelfHider is the first component on the node, so it switches the node off before the second
    // component or the child is reached, and neither records anything.
    n->SetActive(true);
    EXPECT_FALSE(n->activeInHierarchy());
    EXPECT_FALSE(child->node()->activeInHierarchy());
    EXPECT_EQ(JournalText(), "");
}

TEST_F(LifecycleTest, SceneUnloadKillsHandlesAndPersistentObjectsSurvive)
{
    Recorder* local = MakeRecorder("local");
    Recorder* kept = MakeRecorder("kept");
    MarkPersistent(kept->node());
    Ref<Recorder> localRef(local);
    Ref<Recorder> keptRef(kept);
    SceneManager::Register("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    Engine::Step();
    EXPECT_FALSE(localRef);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(FindFirst<Recorder>(), kept);
    // The count is compared with its own earlier value, so the test does not depend on how many
    // updates the loading frame gave.
    int before = kept->updates;
    Engine::Step();
    EXPECT_EQ(kept->updates, before + 1);
}

TEST_F(LifecycleTest, SearchPrefersLoadedSceneThenPersistentInTraversalOrder)
{
    Recorder* persistent = MakeRecorder("persistent");
    MarkPersistent(persistent->node());
    Node* holder = Node::Create("holder");
    Recorder* deep = MakeRecorder("deep", holder);
    Recorder* second = MakeRecorder("second");
    // The persistent recorder was created first but is searched last. Within the scene, holder's
    // subtree is walked before its later sibling, so deep comes before second.
    EXPECT_EQ(FindFirst<Recorder>(), deep);
    holder->SetActive(false);
    EXPECT_EQ(FindFirst<Recorder>(), second);
    second->SetEnabled(false); // the enabled flag does not matter
    EXPECT_EQ(FindFirst<Recorder>(), second);
    Destroy(second->node());
    EXPECT_EQ(FindFirst<Recorder>(), persistent);
    EXPECT_EQ(FindActiveNode("persistent"), persistent->node());
    EXPECT_EQ(FindActiveNode("deep"), nullptr);
}

} // namespace
