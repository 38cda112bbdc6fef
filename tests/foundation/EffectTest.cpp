/*
 * Drives pooled effects through their whole life with hand-made clock steps. An inactive template
 * is instantiated into an active copy, stepped or removed, and then expected back in the pool,
 * from where the next Instantiate returns the same object. The tests therefore look for state
 * leaking from one use into the next, such as callbacks and pending labels. Timed effects are
 * checked on both sides of their deadlines, and random draws are scripted so that pitch and
 * rotation are exact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/Effect.h"
#include "foundation/Localizator.h"
#include "foundation/SceneResources.h"
#include "foundation/Sprite.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::Engine;
using platform::Node;

namespace {

// Base fixture for the effect tests. It runs the engine set-up first and then adds a node holding
// SceneResources, and the helpers below build templates by hand instead of loading a scene.
class EffectTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node::Create("Pool")->AddComponent<SceneResources>();
    }
    void TearDown() override
    {
        // Drops templates registered by a test, such as the Localizator one in ResistEffectTest,
        // so that they don't reach the next test.
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // A template in the scene data: an inactive node whose component is set up before anything runs.
    template <class E> E* Template(const std::string& name, const std::function<void(E&)>& sceneData = {})
    {
        Node* n = Node::Create(name);
        // Must come before AddComponent: the component then joins an inactive node, and sceneData
        // can fill its fields first.
        n->SetActive(false);
        E* e = n->AddComponent<E>();
        if (sceneData)
            sceneData(*e);
        return e;
    }

    TextEffect* LabelTemplate()
    {
        Node* n = Node::Create("Label");
        n->SetActive(false);
        auto* text = n->AddComponent<platform::TextMesh>();
        auto* effect = n->AddComponent<TextEffect>();
        effect->textMesh = text;
        // A straight line from 0 to 1 makes the scale equal to the fraction of life elapsed, so
        // tests can compare it with plain fractions.
        effect->scaleAnimation = platform::AnimationCurve::Linear({{0, 0}, {1, 1}});
        return effect;
    }

    // Back in the pool means both inactive and detached from its parent. A root template also
    // satisfies this, which is why tests first assert that the instance differs from its template.
    static bool Pooled(Effect* e) { return !e->node()->activeSelf() && e->node()->parent() == nullptr; }
};

TEST_F(EffectTest, CallbackRunsOnceAndNotForTheNextUseOfThePooledNode)
{
    Effect* effectTemplate = Template<Effect>("Flash");
    std::vector<Effect*> calls;
    Effect* first = effectTemplate->Instantiate(Vector3(1, 2, 3), [&](Effect* e) {
        // Still active while the callback runs.
        EXPECT_TRUE(e->node()->activeSelf());
        calls.push_back(e);
    });
    ASSERT_NE(first, effectTemplate);
    // Gives the effect a parent so that the Pooled check below proves Remove detaches it.
    Node* parent = Node::Create("holder");
    first->SetParent(parent);
    first->Remove();
    EXPECT_EQ(calls, std::vector<Effect*>{first});
    EXPECT_TRUE(Pooled(first));

    // This use passes no callback. If the first one were still attached, the second Remove would
    // raise the count to 2.
    Effect* second = effectTemplate->Instantiate(Vector3(0, 0, 0), platform::kIdentity);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->node()->activeSelf());
    second->Remove();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EffectTest, AutoRemoveWaitsUntilItHasLivedLongerThanItsDelay)
{
    // Matches the fixed step to the frame step used below, so both clocks advance by 0.3 s.
    platform::Time::SetFixedDeltaTime(0.3f);
    struct Case
    {
        float delay;
        int removedAtStep;
    };
    // Removal needs elapsed time above the delay: with 0 the first step (0.3 s) is enough, while
    // with 1.0 the third reaches 0.9 s and the fourth 1.2 s.
    for (Case c : {Case{0.0f, 1}, Case{1.0f, 4}}) {
        SCOPED_TRACE(c.delay);
        auto* t = Template<AutoRemoveEffect>("Auto" + std::to_string(c.removedAtStep) + std::to_string(c.delay),
                                             [&](AutoRemoveEffect& e) { e.delay = c.delay; });
        Effect* e = t->Instantiate(Vector3(0.0f), platform::kIdentity);
        int step = 0;
        // The cap of 10 ends the loop if the effect is never removed; the step count then fails
        // the check below.
        while (!Pooled(e) && step < 10) {
            Engine::Step(0.3f);
            ++step;
        }
        EXPECT_EQ(step, c.removedAtStep);
    }
}

// One hit direction with the local scale, position and tilt in degrees expected of the view. The
// position is the normalised direction times -1.5, the offset: (0, -1, 0) gives (0, 1.5, 0).
struct HitCase
{
    Vector3 vector;
    Vector3 scale;
    Vector3 position;
    float tiltZ;
};

TEST_F(EffectTest, HitIsMirroredMovedAndTiltedByItsDirection)
{
    // Left is the default side; the reverse scale's z of 2 doubles the tilt.
    const HitCase cases[] = {
        // From below: counts as from the right; -sign(-1) = +1.
        {Vector3(0, -1, 0), Vector3(-1, 1, 2), Vector3(0, 1.5f, 0), 60.0f},
        {Vector3(0, 1, 0), Vector3(-1, 1, 2), Vector3(0, -1.5f, 0), -60.0f},
        // Mostly sideways: no tilt.
        {Vector3(-2, 1, 0), Vector3(1, 1, 1), Vector3(3.0f / std::sqrt(5.0f), -1.5f / std::sqrt(5.0f), 0), 0.0f},
    };
    for (const HitCase& c : cases) {
        // Yields a distinct label per case: -10, 10 and 8.
        SCOPED_TRACE(c.vector.x + 10 * c.vector.y);
        Node* root = Node::Create("Hit");
        root->SetActive(false);
        Node* view = Node::Create("View", root);
        auto* source = Node::Create("Sound", root)->AddComponent<platform::AudioSource>();
        source->clip = std::make_shared<platform::AudioClip>();
        source->clip->name = "hit";
        source->clip->length = 1.0f;
        auto* hit = root->AddComponent<HitEffect>();
        hit->viewTransform = view;
        hit->audioSource = source;
        hit->defaultDirection = MapDirection::Left;
        hit->reverseScale = Vector3(-1, 1, 2);
        hit->modifyLocation = true;
        hit->offset = 1.5f;
        hit->rotateAngles = Vector3(0, 0, 30);
        hit->pitch = Interval(0.8f, 1.2f);

        platform::ScriptedRandom random;
        // Queues a single answer, 1.1, for a draw between 0.8 and 1.2. The Remaining check further
        // down proves that the pitch consumed it.
        random.PushRange(0.8f, 1.2f, 1.1f);
        platform::Random::ScopedSource scoped(random);
        HitEffect* instance = hit->Instantiate(Vector3(5, 5, 0), c.vector);
        ASSERT_NE(instance, hit);
        Node* shown = instance->viewTransform.get();
        // The copy must refer to its own child; if it still pointed at the template's view, each
        // hit would alter the template.
        ASSERT_NE(shown, view);
        EXPECT_EQ(shown->localScale(), c.scale);
        EXPECT_NEAR(glm::distance(shown->localPosition(), c.position), 0.0f, 1e-5f);
        const platform::Quaternion expected = platform::maths::Euler(0, 0, c.tiltZ);
        // A quaternion and its negation are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(glm::dot(shown->localRotation(), expected)), 1.0f, 1e-5f);
        EXPECT_TRUE(instance->audioSource->isPlaying());
        EXPECT_NEAR(instance->audioSource->pitch, 1.1f, 1e-5f);
        EXPECT_EQ(random.Remaining(), 0u);
        instance->Remove();
    }
}

TEST_F(EffectTest, FloatingNumberRisesScalesAndIsRemovedAfterItsLife)
{
    TextEffect* label = LabelTemplate();
    TextEffect* e = label->Instantiate(Vector3(0, 0, 0), -15);
    ASSERT_NE(e, label);
    EXPECT_EQ(e->textMesh->text(), "-15");
    // The curve's value at 0 is already applied on creation, so the label doesn't flash at full
    // size before the first step.
    EXPECT_EQ(e->node()->localScale(), Vector3(0.0f));
    // Life 3 s in 0.5 s frames: drawn at t = 1/6 .. 6/6, removed in the seventh frame.
    for (int frame = 1; frame <= 6; ++frame) {
        Engine::Step(0.5f);
        // Asserts rather than expects, so the checks below don't go on with a label already
        // returned to the pool.
        ASSERT_FALSE(Pooled(e)) << frame;
        EXPECT_NEAR(e->node()->localScale().x, frame / 6.0f, 1e-5f);
        EXPECT_NEAR(e->position().y, frame / 6.0f, 1e-5f);
    }
    Engine::Step(0.5f);
    EXPECT_TRUE(Pooled(e));
}

// Adds a localiser, a label template and a resist effect that spawns the label. With a label delay
// of 1 s and a life of 5 s, the label normally comes well before the removal.
class ResistEffectTest : public EffectTest
{
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // A localiser with the one text this effect shows.
        platform::Resources::RegisterTemplate("Localizator", [] {
            Node* n = Node::Create("Localizator");
            auto* l = n->AddComponent<Localizator>();
            auto data = std::make_shared<LocalizatorData>();
            // The texts are ordered by language: entry 0 is English and entry 1 Russian, matching
            // the indices in the languages list below.
            data->categories.push_back({"Battle", false, {{"Resist", false, {"Resist", "Сопротивление"}}}});
            l->data = data;
            l->languages = {{"English", 0}, {"Russian", 1}};
            return n;
        });
        label = LabelTemplate();
        resist = Template<ResistEffect>("Resist", [&](ResistEffect& r) {
            r.labelDelay = 1.0f;
            r.delay = 5.0f;
            r.hitEffect = label;
        });
    }
    // Finds a label on display. The inactive template is skipped, so null means that no label is
    // showing.
    TextEffect* ShownLabel() { return platform::FindFirst<TextEffect>(); }

    TextEffect* label = nullptr;
    ResistEffect* resist = nullptr;
};

TEST_F(ResistEffectTest, LabelAppearsAfterItsDelayWhereTheEffectIsThenInTheCurrentLanguage)
{
    platform::Settings().SetInt("localizator.language", 1);
    Effect* e = resist->Instantiate(Vector3(1, 2, 0), platform::kIdentity);
    Engine::Step(0.5f);
    // Moved at 0.5 s, before the label is due, so the label must take its position when it appears
    // and not when the effect starts. The next step reaches 0.9 s, still too early; the last one
    // reaches 1.0 s.
    e->SetPosition(Vector3(3, 0, 0));
    Engine::Step(0.4f);
    EXPECT_EQ(ShownLabel(), nullptr);
    Engine::Step(0.1f);
    TextEffect* shown = ShownLabel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textMesh->text(), "Сопротивление");
    EXPECT_EQ(shown->position(), Vector3(3, 0, 0));
}

TEST_F(ResistEffectTest, ReusedEffectShowsItsLabelForTheNewUseOnly)
{
    // Shorter than the 1 s label delay, so the effect is removed with its label still pending. The
    // 30 steps below cover 0.6 s.
    resist->delay = 0.5f;
    Effect* first = resist->Instantiate(Vector3(0.0f), platform::kIdentity);
    Engine::StepFrames(30, 0.02f);
    ASSERT_TRUE(Pooled(first));
    // The first use's label was due at 1.0 s; it went with the removal.
    Engine::StepFrames(25, 0.02f);
    EXPECT_EQ(ShownLabel(), nullptr);
    Effect* second = resist->Instantiate(Vector3(0.0f), platform::kIdentity);
    ASSERT_EQ(second, first);
    // Set on the reused instance, because it was copied from the template while the delay was 0.5
    // s and would otherwise be removed before its label. After 45 steps 0.9 s have passed, after
    // ten more 1.1 s.
    static_cast<ResistEffect*>(second)->delay = 5.0f;
    Engine::StepFrames(45, 0.02f);
    EXPECT_EQ(ShownLabel(), nullptr);
    Engine::StepFrames(10, 0.02f);
    ASSERT_NE(ShownLabel(), nullptr);
    EXPECT_EQ(ShownLabel()->textMesh->text(), "Resist");
}

// Unlike the plain effect, whose callback runs on Remove, the portal calls back at its opening
// time and stays silent when removed.
TEST_F(EffectTest, PortalCallsBackOnceAtItsOpeningAndIsRemovedSilently)
{
    Node* root = Node::Create("Portal");
    root->SetActive(false);
    Node* ring = Node::Create("Ring", root);
    auto* portal = root->AddComponent<PortalEffect>();
    portal->time = 2.0f;
    portal->openTime = 1.0f;
    portal->elements = {ring};
    portal->scaleCurve = platform::AnimationCurve::Linear({{0, 0}, {1, 1}});
    portal->minScale = Vector3(0.0f);
    portal->maxScale = Vector3(2.0f);

    int calls = 0;
    Effect* e = portal->Instantiate(Vector3(0.0f), [&](Effect*) { ++calls; });
    // Taken from the instance, since the copy scales its own ring and not the template's.
    Node* shownRing = static_cast<PortalEffect*>(e)->elements[0].get();
    EXPECT_EQ(shownRing->localScale(), Vector3(0.0f));
    // Steps of 0.25 s add up exactly in binary, so the fourth lands on the 1 s opening and the
    // eighth on the 2 s end. At 1 s half the life has passed, and the ring is halfway between
    // scales 0 and 2.
    Engine::StepFrames(3, 0.25f);
    EXPECT_EQ(calls, 0);
    Engine::Step(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(shownRing->localScale().x, 1.0f, 1e-5f);
    Engine::StepFrames(3, 0.25f);
    EXPECT_FALSE(Pooled(e));
    Engine::Step(0.25f);
    EXPECT_TRUE(Pooled(e));
    Engine::StepFrames(8, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectTest, PortalThatClosesBeforeItOpensIsReportedAndNeverCallsBackFromThePool)
{
    // Capture starts before the template exists, so the report is caught wherever it is raised.
    platform::LogCapture log;
    auto* portal = Template<PortalEffect>("BadPortal", [](PortalEffect& p) {
        p.time = 0.5f;
        p.openTime = 1.0f;
    });
    int calls = 0;
    Effect* e = portal->Instantiate(Vector3(0.0f), [&](Effect*) { ++calls; });
    EXPECT_TRUE(log.Contains("BadPortal"));
    // Runs for 2 s, past both the 0.5 s end and the 1 s opening, so a callback left pending in the
    // pool would show up.
    Engine::StepFrames(20, 0.1f);
    EXPECT_TRUE(Pooled(e));
    EXPECT_EQ(calls, 0);
}

class FogEffectTest : public EffectTest
{
protected:
    FogEffect* MakeFog()
    {
        Node* root = Node::Create("Fog");
        root->SetActive(false);
        Node* view = Node::Create("View", root);
        view->AddComponent<platform::MeshFilter>();
        auto* sprite = view->AddComponent<Sprite>();
        // Three by three gives nine frames, numbered 0 to 8.
        sprite->frames = {3, 3};
        auto* fog = root->AddComponent<FogEffect>();
        fog->sprite = sprite;
        return fog;
    }
    // Frames shown after each step until the effect is back in the pool.
    std::vector<int> Run(FogEffect* fogTemplate, float dt, int turns)
    {
        platform::ScriptedRandom random;
        // Scripts one integer draw: the number of quarter turns given to the sprite, so 2 means
        // 180 degrees.
        random.PushInt(0, 4, turns);
        platform::Random::ScopedSource scoped(random);
        auto* fog = static_cast<FogEffect*>(fogTemplate->Instantiate(Vector3(0.0f), platform::kIdentity));
        EXPECT_EQ(fog->sprite->frame, 0);
        EXPECT_NEAR(fog->sprite->node()->localEulerAngles().z, 90.0f * turns, 1e-3f);
        std::vector<int> frames;
        // The frame is recorded after the step, so the last entry comes from the step that removed
        // the effect. The cap of 100 stops a fog that never ends.
        for (int i = 0; i < 100 && !Pooled(fog); ++i) {
            Engine::Step(dt);
            frames.push_back(fog->sprite->frame);
        }
        return frames;
    }
};

// For example, the fourth step gives 9 x (4/60) / 0.25 = 2.4, shown as frame 2, and the sixth
// gives 3.6, shown as 4.
TEST_F(FogEffectTest, PlaysEachFrameOnceOverItsTimeIn32BitSteps)
{
    // The nearest frame of 9 x t / 0.25 at 1/60 s steps, halves to even; removed in the 15th step.
    EXPECT_EQ(Run(MakeFog(), 1.0f / 60.0f, 1), (std::vector<int>{1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7, 7, 8, 8, 8}));
}

// The second step gives 9 x 0.24 / 0.25 = 8.64, which rounds to 9 and is held at 8. The third, at
// 0.36 s, is past the 0.25 s life and removes the effect.
TEST_F(FogEffectTest, LastFramesStayOnTheAtlas)
{
    // At 0.12 s steps the second step would show frame 9 and the last one 13, past the 9-frame atlas.
    EXPECT_EQ(Run(MakeFog(), 0.12f, 2), (std::vector<int>{4, 8, 8}));
}

} // namespace
