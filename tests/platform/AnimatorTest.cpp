#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Animator.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;

namespace {

struct View : Component
{
    PLATFORM_COMPONENT(View)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(OnAttackAnimation) PLATFORM_METHOD(OnAttackAnimationComplete)
                                    PLATFORM_METHOD(OnDamageAnimationComplete) PLATFORM_METHOD(OnStepAnimation))
    void OnAttackAnimation() { Journal().push_back("hit"); }
    void OnAttackAnimationComplete() { Journal().push_back("attackDone"); }
    void OnDamageAnimationComplete() { Journal().push_back("damageDone"); }
    void OnStepAnimation() { Journal().push_back("step"); }
};

std::shared_ptr<AnimatorController> Creature()
{
    auto c = std::make_shared<AnimatorController>();
    c->name = "creature";
    c->defaultClip = "Idle";
    c->clips = {
        {"Idle", 1.0f, true, {}, "", "", {}},
        {"Move", 0.5f, true, {{0.25f, "OnStepAnimation"}}, "", "Move", {}},
        // Events listed out of time order on purpose: they fire by time.
        {"Attack", 1.0f, false, {{1.0f, "OnAttackAnimationComplete"}, {0.5f, "OnAttackAnimation"}}, "Attack", "", {}},
        {"Damage", 0.5f, false, {{0.5f, "OnDamageAnimationComplete"}}, "Damage", "", {}},
    };
    return c;
}

class AnimatorTest : public testing_support::EngineTest
{
protected:
    Animator* Make()
    {
        Node* n = Node::Create("unit");
        n->AddComponent<View>();
        auto* a = n->AddComponent<Animator>();
        a->controller = Creature();
        a->Play("Idle");
        return a;
    }
};

TEST_F(AnimatorTest, ClipEventsFireInTimeOrderIncludingOneAtTheEnd)
{
    Animator* a = Make();
    a->SetTrigger("Attack");
    Engine::StepFrames(59);
    EXPECT_EQ(JournalText(), "hit");
    Engine::StepFrames(2);
    EXPECT_EQ(JournalText(), "hit attackDone");
    EXPECT_EQ(a->currentClip(), "Idle");
}

TEST_F(AnimatorTest, TriggerInterruptsAPlayingClip)
{
    Animator* a = Make();
    a->SetTrigger("Attack");
    Engine::StepFrames(10);
    a->SetTrigger("Damage");
    Engine::StepFrames(40);
    EXPECT_EQ(JournalText(), "damageDone");
    EXPECT_EQ(a->currentClip(), "Idle");
}

TEST_F(AnimatorTest, BoolClipLoopsWhileSetAndSpeedScalesIt)
{
    Animator* a = Make();
    a->SetBool("Move", true);
    a->SetFloat("Speed", 2.0f);
    Engine::StepFrames(60); // one second at double speed: four steps
    EXPECT_EQ(JournalText(), "step step step step");
    a->SetBool("Move", false);
    Engine::Step();
    EXPECT_EQ(a->currentClip(), "Idle");
}

TEST_F(AnimatorTest, InstantModeCompletesATriggeredClipAtTheNextStep)
{
    Animator::SetInstantMode(true);
    Animator* a = Make();
    a->SetTrigger("Attack");
    Engine::Step();
    Animator::SetInstantMode(false);
    EXPECT_EQ(JournalText(), "hit attackDone");
    ASSERT_EQ(Animator::EventLog().size(), 2u);
    EXPECT_EQ(Animator::EventLog()[1].method, "OnAttackAnimationComplete");
    EXPECT_EQ(a->currentClip(), "Idle");
}

TEST_F(AnimatorTest, PausedTimeFreezesClips)
{
    Animator* a = Make();
    a->SetTrigger("Attack");
    Engine::Step();
    Time::SetTimeScale(0.0f);
    Engine::StepFrames(120);
    EXPECT_EQ(JournalText(), "");
}

TEST_F(AnimatorTest, MissingRequiredEventsAreListed)
{
    auto missing = Creature()->MissingEvents({{"Attack", {"OnAttackAnimation", "OnFireAnimationComplete"}}});
    EXPECT_EQ(missing, std::vector<std::string>{"creature/Attack/OnFireAnimationComplete"});
}

} // namespace

namespace {

AnimationTrack Track(AnimatedProperty property, Interpolation interpolation, std::vector<float> times,
                     std::vector<Vector4> values, std::string path = "")
{
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    t.times = std::move(times);
    t.values = std::move(values);
    return t;
}

struct SampleCase
{
    const char* what;
    Interpolation interpolation;
    float time;
    Vector4 expected;
};

TEST(AnimationTrackTest, SamplesHoldBeforeAndAfterTheKeysAndStepOrBlendBetween)
{
    const std::vector<float> times = {0.0f, 1.0f, 3.0f};
    const std::vector<Vector4> values = {Vector4(0, 0, 0, 0), Vector4(2, 4, 0, 1), Vector4(2, 4, 8, 1)};
    const SampleCase cases[] = {
        {"before the first key", Interpolation::Linear, -1.0f, values[0]},
        {"at the first key", Interpolation::Linear, 0.0f, values[0]},
        {"halfway to the second", Interpolation::Linear, 0.5f, Vector4(1, 2, 0, 0.5f)},
        {"at a middle key", Interpolation::Linear, 1.0f, values[1]},
        {"halfway in a longer span", Interpolation::Linear, 2.0f, Vector4(2, 4, 4, 1)},
        {"at the last key", Interpolation::Linear, 3.0f, values[2]},
        {"past the last key", Interpolation::Linear, 10.0f, values[2]},
        {"step holds the earlier key", Interpolation::Step, 0.5f, values[0]},
        {"step at a key takes it", Interpolation::Step, 1.0f, values[1]},
        {"step just before the last", Interpolation::Step, 2.99f, values[1]},
        {"step at the last", Interpolation::Step, 3.0f, values[2]},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector4 got = Track(AnimatedProperty::LocalPosition, c.interpolation, times, values).Sample(c.time);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f);
    }
}

TEST(AnimationTrackTest, RotationsBlendSphericallyTheShorterWayRound)
{
    const Quaternion quarter = maths::AngleAxis(90.0f, Vector3(0, 0, 1));
    const Quaternion eighth = maths::AngleAxis(45.0f, Vector3(0, 0, 1));
    const Vector4 a(0, 0, 0, 1);
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        const Vector4 b = Vector4(quarter.x, quarter.y, quarter.z, quarter.w) * sign;
        const Vector4 got =
            Track(AnimatedProperty::LocalRotation, Interpolation::Linear, {0.0f, 1.0f}, {a, b}).Sample(0.5f);
        EXPECT_NEAR(std::fabs(glm::dot(Quat(got.x, got.y, got.z, got.w), eighth)), 1.0f, 1e-5f);
    }
}

// Records the frames a sprite-frame track writes.
struct FrameProbe : Component, SpriteFrameTarget
{
    PLATFORM_COMPONENT(FrameProbe)
    std::vector<int32_t> frames;
    void SetFrame(int32_t frame) override
    {
        if (frames.empty() || frames.back() != frame)
            frames.push_back(frame);
    }
};

class AnimatorTrackTest : public testing_support::EngineTest
{
protected:
    // A unit with a body and an arm under it, playing Idle until a clip is triggered.
    Animator* Make(std::vector<AnimationClip> clips)
    {
        Node* unit = Node::Create("unit");
        unit->AddComponent<View>();
        Node* body = Node::Create("Body", unit);
        Node::Create("Arm", body);
        auto c = std::make_shared<AnimatorController>();
        c->name = "unit";
        c->defaultClip = "Idle";
        c->clips = {NamedClip("Idle")};
        c->clips[0].loop = true;
        for (auto& clip : clips)
            c->clips.push_back(std::move(clip));
        auto* a = unit->AddComponent<Animator>();
        a->controller = c;
        return a;
    }
    static Node* Arm(Animator* a) { return a->node()->child(0)->child(0); }
    static AnimationClip NamedClip(std::string name)
    {
        AnimationClip clip;
        clip.name = std::move(name);
        return clip;
    }
};

TEST_F(AnimatorTrackTest, ATriggeredClipMovesItsChildAndEndsOnItsLastPose)
{
    AnimationClip wave = NamedClip("Wave");
    wave.trigger = "Wave";
    wave.events = {{0.5f, "OnStepAnimation"}};
    wave.tracks = {Track(AnimatedProperty::LocalPosition, Interpolation::Linear, {0.0f, 1.0f},
                         {Vector4(0.0f), Vector4(10.0f, 0.0f, 0.0f, 0.0f)}, "Body/Arm")};
    Animator* a = Make({wave});
    a->SetTrigger("Wave");
    Engine::StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(Arm(a)->localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(JournalText(), "step");
    Engine::StepFrames(40, 1.0f / 60.0f);
    EXPECT_EQ(Arm(a)->localPosition().x, 10.0f) << "a finished clip leaves its last pose";
    EXPECT_EQ(a->currentClip(), "Idle");
    EXPECT_EQ(JournalText(), "step") << "events are raised once";
}

TEST_F(AnimatorTrackTest, ALoopingClipWrapsItsTracksAndRaisesItsEventsOncePerPass)
{
    AnimationClip pulse = NamedClip("Pulse");
    pulse.loop = true;
    pulse.whileBool = "Pulse";
    pulse.events = {{0.25f, "OnStepAnimation"}};
    pulse.tracks = {
        Track(AnimatedProperty::LocalScale, Interpolation::Linear, {0.0f, 1.0f}, {Vector4(1.0f), Vector4(3.0f)})};
    Animator* a = Make({pulse});
    a->SetBool("Pulse", true);
    Engine::Step(0.0f);
    Engine::StepFrames(5, 0.25f);
    EXPECT_NEAR(a->node()->localScale().x, 1.5f, 1e-5f) << "1.25 s into a 1 s loop";
    EXPECT_EQ(JournalText(), "step step");
}

TEST_F(AnimatorTrackTest, StepKeysAndFramesReachASpriteAndColourReachesOnlyItsOwnMaterial)
{
    AnimationClip flash = NamedClip("Flash");
    flash.trigger = "Flash";
    flash.tracks = {
        Track(AnimatedProperty::SpriteFrame, Interpolation::Linear, {0.0f, 1.0f}, {Vector4(0.0f), Vector4(4.0f)}),
        Track(AnimatedProperty::Color, Interpolation::Step, {0.0f, 0.5f}, {Vector4(1, 0, 0, 1), Vector4(0, 0, 1, 1)},
              "Body"),
        // A path that names no node writes nothing and stops no other track.
        Track(AnimatedProperty::LocalPosition, Interpolation::Linear, {0.0f}, {Vector4(1.0f)}, "Nowhere")};
    Animator* a = Make({flash});
    auto* probe = a->node()->AddComponent<FrameProbe>();
    auto shared = std::make_shared<Material>();
    auto* body = a->node()->child(0)->AddComponent<MeshRenderer>();
    auto* lookAlike = Node::Create("other")->AddComponent<MeshRenderer>();
    body->SetSharedMaterial(shared);
    lookAlike->SetSharedMaterial(shared);
    a->SetTrigger("Flash");
    Engine::StepFrames(2, 0.2f);
    EXPECT_EQ(body->sharedMaterial()->color(), (Color{1, 0, 0, 1}));
    Engine::StepFrames(3, 0.2f);
    EXPECT_EQ(probe->frames, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(body->sharedMaterial()->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(lookAlike->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Material().color());
}

} // namespace

namespace {

// Animators that each raise one event every frame of 1/60 s, so the event log of a frame lists the animators in the
// order the engine advanced them.
struct Ticker : Component
{
    PLATFORM_COMPONENT(Ticker)
    PLATFORM_METHODS(Component, PLATFORM_METHOD(OnStepAnimation))
    std::function<void()> onTick;
    void OnStepAnimation()
    {
        if (onTick)
            std::exchange(onTick, nullptr)();
    }
};

class AnimatorPassTest : public testing_support::EngineTest
{
protected:
    static Animator* Make(const std::string& name, Node* parent = nullptr)
    {
        static const auto controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->name = "ticker";
            c->defaultClip = "Tick";
            c->clips = {{"Tick", 1.0f / 60.0f, true, {{0.5f / 60.0f, "OnStepAnimation"}}, "", "", {}}};
            return c;
        }();
        Node* n = Node::Create(name, parent);
        n->AddComponent<Ticker>();
        auto* a = n->AddComponent<Animator>();
        a->controller = controller;
        return a;
    }
    // The animators that raised their event in one frame, in order.
    static std::string Frame()
    {
        Animator::ClearEventLog();
        Engine::Step(1.0f / 60.0f);
        std::string out;
        for (const AnimatorEventRecord& r : Animator::EventLog())
            out += (out.empty() ? "" : " ") + r.node;
        return out;
    }
};

// The animators are advanced in search order, as they are found, whatever happened to them since the last frame.
TEST_F(AnimatorPassTest, PassOrderFollowsChangesMadeBetweenFrames)
{
    struct Case
    {
        const char* what;
        std::function<void(Animator* a, Animator* b, Animator* c)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"created under the first", [](Animator* a, Animator*, Animator*) { Make("d", a->node()); }, "a d b c"},
        {"destroyed", [](Animator*, Animator* b, Animator*) { Destroy(b->node()); }, "a c"},
        {"disabled", [](Animator*, Animator* b, Animator*) { b->SetEnabled(false); }, "a c"},
        {"deactivated with its node", [](Animator*, Animator* b, Animator*) { b->node()->SetActive(false); }, "a c"},
        {"re-parented under the last", [](Animator* a, Animator*, Animator* c) { a->node()->SetParent(c->node()); },
         "b c a"},
        {"made persistent", [](Animator* a, Animator*, Animator*) { MarkPersistent(a->node()); }, "b c a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Animator* a = Make("a");
        Animator* b = Make("b");
        Animator* last = Make("c");
        EXPECT_EQ(Frame(), "a b c");
        c.change(a, b, last);
        EXPECT_EQ(Frame(), c.expected);
        EXPECT_EQ(Frame(), c.expected) << "the frame after";
    }
}

// A disabled animator left out of one pass is back in the next once enabled again.
TEST_F(AnimatorPassTest, AnimatorEnabledAgainRejoinsInItsPlace)
{
    Make("a");
    Animator* b = Make("b");
    Make("c");
    b->SetEnabled(false);
    EXPECT_EQ(Frame(), "a c");
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), "a b c");
}

// Inside a pass the animators are those enabled when it began: one destroyed by an earlier one's event is not
// advanced, one created there waits for the next frame.
TEST_F(AnimatorPassTest, ChangesDuringAPassTakeEffectAtTheNext)
{
    Make("a");
    Animator* b = Make("b");
    Animator* c = Make("c");
    b->GetComponent<Ticker>()->onTick = [c] {
        Destroy(c->node());
        Make("d");
    };
    EXPECT_EQ(Frame(), "a b");
    EXPECT_EQ(Frame(), "a b d");
}

// Look-alikes share one sampling of a clip only where they stand at the same time of it.
TEST_F(AnimatorPassTest, LookAlikesAtDifferentTimesKeepTheirOwnPose)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "tree";
    controller->defaultClip = "Sway";
    controller->clips = {{"Sway", 1.0f, true, {}, "", "", {}}};
    controller->clips[0].tracks = {Track(AnimatedProperty::LocalPosition, Interpolation::Linear, {0.0f, 1.0f},
                                         {Vector4(0.0f), Vector4(10.0f, 0.0f, 0.0f, 0.0f)}, "Top")};
    auto tree = [&](const char* name) {
        Node* n = Node::Create(name);
        Node::Create("Top", n);
        auto* a = n->AddComponent<Animator>();
        a->controller = controller;
        return n->child(0);
    };
    Node* first = tree("first");
    Node* second = tree("second");
    Engine::StepFrames(15, 1.0f / 60.0f);
    Node* late = tree("late");
    Engine::StepFrames(15, 1.0f / 60.0f);
    EXPECT_NEAR(first->localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(second->localPosition().x, first->localPosition().x);
    EXPECT_NEAR(late->localPosition().x, 2.5f, 1e-3f) << "a quarter of a second behind";
}

} // namespace

namespace {

// A device that, like the window's, draws only what its cameras see; it draws nothing, but notes where the watched
// node stands each time the main camera is drawn, which is what the picture would show.
class SeeingRenderer final : public RenderDevice
{
public:
    std::function<void()> onDraw;
    void RenderCamera(Camera& camera) override
    {
        if (camera.isMain && onDraw)
            onDraw();
    }
    bool drawsOnlySeen() const override { return true; }
};

struct Follow : Component
{
    PLATFORM_COMPONENT(Follow)
    std::function<void()> late;
    void LateUpdate() override { late(); }
};

class AnimatorOutOfViewTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto device = std::make_unique<SeeingRenderer>();
        seeing = device.get();
        Devices::SetRenderer(std::move(device));
        camera = Node::Create("camera")->AddComponent<Camera>();
        camera->isMain = true;
        camera->orthographicSize = 5.0f;
        camera->node()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    }
    void TearDown() override
    {
        Devices::UseHeadless();
        EngineTest::TearDown();
    }

    // A unit far to the right of the view: a quad on its body, an arm under the body, and two triggered clips: Wave
    // moves the arm 0 -> 10 over a second, raising a step at its middle; Nod moves only the body, and loops.
    Animator* MakeUnit()
    {
        Node* unit = Node::Create("unit");
        unit->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        unit->AddComponent<View>();
        Node* body = Node::Create("Body", unit);
        Node::Create("Arm", body);
        auto quad = std::make_shared<Mesh>();
        quad->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        body->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        body->AddComponent<MeshRenderer>();
        auto c = std::make_shared<AnimatorController>();
        c->name = "unit";
        c->defaultClip = "Idle";
        c->clips = {{"Idle", 1.0f, true, {}, "", "", {}},
                    {"Wave", 1.0f, false, {{0.5f, "OnStepAnimation"}}, "Wave", "", {}},
                    {"Nod", 1.0f, true, {}, "Nod", "", {}}};
        c->clips[1].tracks = {Track(AnimatedProperty::LocalPosition, Interpolation::Linear, {0.0f, 1.0f},
                                    {Vector4(0.0f), Vector4(10.0f, 0.0f, 0.0f, 0.0f)}, "Body/Arm")};
        c->clips[1].hold = true;
        c->clips[2].tracks = {Track(AnimatedProperty::LocalScale, Interpolation::Linear, {0.0f, 1.0f},
                                    {Vector4(1.0f), Vector4(3.0f)}, "Body")};
        auto* a = unit->AddComponent<Animator>();
        a->controller = c;
        return a;
    }
    static Node* Body(Animator* a) { return a->node()->child(0); }
    static Node* Arm(Animator* a) { return a->node()->child(0)->child(0); }
    void LookAt(Animator* a) { camera->node()->SetPosition(a->node()->position() + Vector3(0.0f, 0.0f, -10.0f)); }

    SeeingRenderer* seeing = nullptr;
    Camera* camera = nullptr;
};

TEST_F(AnimatorOutOfViewTest, AnUnseenAnimatorKeepsItsTimeAndEventsAndIsPosedBeforeItIsDrawnAgain)
{
    Animator* a = MakeUnit();
    Engine::StepFrames(2, 1.0f / 60.0f);
    a->SetTrigger("Wave");
    Engine::StepFrames(45, 1.0f / 60.0f);
    EXPECT_EQ(JournalText(), "step") << "events fire out of view";
    EXPECT_NEAR(a->clipTime(), 0.75f, 1e-3f);
    EXPECT_TRUE(a->poseWaiting());
    EXPECT_EQ(Arm(a)->localPosition().x, 0.0f) << "nothing sees the arm, so its pose waits";

    // The camera comes round in the late update of a frame, after the animators stepped: the pose must still be
    // the frame's own when it is drawn.
    auto* follow = Node::Create("follow")->AddComponent<Follow>();
    follow->late = [&] { LookAt(a); };
    std::vector<float> drawn;
    seeing->onDraw = [&] { drawn.push_back(Arm(a)->localPosition().x); };
    Engine::StepFrames(2, 1.0f / 60.0f);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0], 10.0f * 46.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(drawn[1], 10.0f * 47.0f / 60.0f, 1e-3f);
    EXPECT_FALSE(a->poseWaiting());
}

// Clips write only their own tracks, so what an unseen animator shows when it comes back is each clip's last pose:
// the arm where Wave left it, the body where Nod stands now.
TEST_F(AnimatorOutOfViewTest, ComingBackIntoViewShowsEveryClipsLastPose)
{
    Animator* a = MakeUnit();
    Engine::StepFrames(2, 1.0f / 60.0f);
    a->SetTrigger("Wave");
    Engine::StepFrames(70, 1.0f / 60.0f);
    a->SetTrigger("Nod");
    Engine::StepFrames(31, 1.0f / 60.0f);
    EXPECT_EQ(a->currentClip(), "Nod");
    EXPECT_EQ(Arm(a)->localPosition().x, 0.0f);
    EXPECT_EQ(Body(a)->localScale().x, 1.0f);
    LookAt(a);
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(Arm(a)->localPosition().x, 10.0f);
    EXPECT_NEAR(Body(a)->localScale().x, 1.0f + 2.0f * 32.0f / 60.0f, 1e-3f) << "and the step before it was drawn";
}

// An unseen animator playing a looping clip without events sleeps, and whatever wakes it (coming into view, being
// told something, being asked its time) finds it where stepping every frame would have left it, to the float. The
// twin stands beside the camera and is stepped and told alike.
TEST_F(AnimatorOutOfViewTest, AnAnimatorAsleepOutOfViewWakesWhereItsStepsWouldHaveTakenIt)
{
    Animator* a = MakeUnit();
    Animator* twin = MakeUnit();
    twin->node()->SetPosition(Vector3(0.0f));
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.0123f, 0.25f, 1.0f / 61.0f};
    int k = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(steps[k++ % std::size(steps)]);
    };
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(a->currentClip(), twin->currentClip());
        EXPECT_EQ(a->clipTime(), twin->clipTime());
    };
    run(2);
    for (Animator* each : {a, twin})
        each->SetTrigger("Nod");
    run(3);
    EXPECT_TRUE(a->asleep()) << "a looping clip without events, out of view";
    EXPECT_FALSE(twin->asleep()) << "in view";
    run(97);
    same("asked its time while asleep");
    EXPECT_TRUE(a->asleep());
    for (Animator* each : {a, twin})
        each->SetFloat("Speed", 1.5f);
    EXPECT_FALSE(a->asleep()) << "told something, it takes what it owes first";
    same("woken by a new speed");
    run(Animator::kMostOwedSteps + 40);
    same("after waking on its own for owing too much");
    LookAt(a);
    run(1);
    EXPECT_FALSE(a->asleep());
    same("seen again");
    EXPECT_EQ(Body(a)->localScale(), Body(twin)->localScale()) << "and posed as its twin is";

    // A clip with events does not sleep: the wave's step is heard on time.
    camera->node()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    a->SetTrigger("Wave");
    run(3);
    EXPECT_FALSE(a->asleep());
}

// Whatever the game reads off a node must stay true: an animator with nothing drawn under it, one that is turned
// off and one on the headless device pose as they always did.
TEST_F(AnimatorOutOfViewTest, AnimatorsThatCannotBeSeenOrAreTurnedOffKeepTheirPoseWritten)
{
    Animator* bare = MakeUnit();
    Destroy(Body(bare)->GetComponent<MeshRenderer>());
    Animator* off = MakeUnit();
    Engine::StepFrames(2, 1.0f / 60.0f);
    bare->SetTrigger("Wave");
    off->SetTrigger("Wave");
    Engine::StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(Arm(bare)->localPosition().x, 5.0f, 1e-3f) << "no renderer: always posed";
    EXPECT_TRUE(off->poseWaiting());
    off->SetEnabled(false);
    EXPECT_NEAR(Arm(off)->localPosition().x, 5.0f, 1e-3f) << "turned off, it shows its last step's pose";

    Devices::UseHeadless();
    Animator* headless = MakeUnit();
    Engine::StepFrames(2, 1.0f / 60.0f);
    headless->SetTrigger("Wave");
    Engine::StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(Arm(headless)->localPosition().x, 5.0f, 1e-3f);
}

} // namespace
