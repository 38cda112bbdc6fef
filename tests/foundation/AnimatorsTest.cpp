/*
 * Steps the engine by chosen frame times and compares the decorative effects with values worked
 * out by hand. Most effects are wired on an inactive node and switched on last, so that activation
 * meets a complete set-up. Intervals with equal ends take the chance out of random picks, and
 * constant or linear curves keep the expected numbers simple. A frame of zero length plays the
 * part of a paused game. The fixtures build on one another, and their base puts a pool in the
 * scene for effects that are instantiated and removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BlinkEffect.h"
#include "foundation/BlurEffect.h"
#include "foundation/Firework.h"
#include "foundation/FlagAnimation.h"
#include "foundation/FoundationShaders.h"
#include "foundation/SceneResources.h"
#include "foundation/UnitRenderer.h"
#include "foundation/WaterEffect.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::AnimationCurve;
using platform::Engine;
using platform::Node;

namespace {

class AnimatorsTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node::Create("Pool")->AddComponent<SceneResources>();
    }
    // For templates and half-built effects: nothing on the node runs until the caller switches it
    // on.
    static Node* Inactive(const std::string& name)
    {
        Node* n = Node::Create(name);
        n->SetActive(false);
        return n;
    }
};

// --- Fireworks ------------------------------------------------------------------------------------------------------

class FireworkTest : public AnimatorsTest
{
protected:
    void SetUp() override
    {
        AnimatorsTest::SetUp();
        burst = Inactive("Burst")->AddComponent<Effect>();
        rocket = Inactive("Rocket")->AddComponent<Firework>();
        // A rocket needs at least one explosion, since a system refuses to launch one that has
        // none.
        rocket->explosions = {burst};
    }
    FireworkSystem* MakeSystem(float delay, float time)
    {
        Node* n = Inactive("Fireworks");
        auto* system = n->AddComponent<FireworkSystem>();
        system->fireworkTemplate = rocket;
        // Both ends are equal, so the random pick can only give this value; the same goes for time
        // and speed below.
        system->delay = Interval(delay, delay);
        system->time = Interval(time, time);
        system->speed = Interval(1, 1);
        n->SetActive(true);
        return system;
    }
    // The inactive rocket template is not counted, so this is zero before the first launch.
    static size_t Flying() { return platform::FindAll<Firework>().size(); }

    Effect* burst = nullptr;
    Firework* rocket = nullptr;
};

TEST_F(FireworkTest, FirstRocketGoesUpInTheFirstFrameAndTheNextAfterTheDelay)
{
    // A flight time of 100 seconds keeps the first rocket in the air throughout, so the count
    // changes through launches alone.
    MakeSystem(2.0f, 100.0f);
    Engine::Step(0.5f);
    EXPECT_EQ(Flying(), 1u);
    // The frame in which the timer runs out only counts it down; the launch comes in the next one.
    Engine::StepFrames(4, 0.5f);
    EXPECT_EQ(Flying(), 1u);
    // Frame 1 launched, frames 2 to 5 used up the delay with 4 * 0.5 = 2 seconds, and this sixth
    // frame launches again.
    Engine::Step(0.5f);
    EXPECT_EQ(Flying(), 2u);
}

// One flight in frames of 0.25 seconds: burstFrame is the number of frames until the rocket
// switches itself off, and burstAt is where its explosion must then stand.
struct FlightCase
{
    const char* name;
    AnimationCurve damping;
    Vector3 gravity;
    float speed;
    float time;
    int burstFrame;
    Vector3 burstAt;
};

TEST_F(FireworkTest, RocketBurstsAtTheTopOfItsFlightOrWhenItsTimeRunsOut)
{
    // Damping takes away thrust, and gravity is added as a plain velocity. Full thrust climbs 4 *
    // 4 * 0.25 = 4; no thrust drifts 4 * 1 * 0.25 = 1 sideways. In the falling case, after n
    // frames the vertical speed is 10 * (1 - n/8) - 4, giving 4.75, 3.5, 2.25, 1 and -0.25. The
    // fifth step is still taken before the burst: 11.25 * 0.25 = 2.8125.
    const FlightCase cases[] = {
        {"full thrust", AnimationCurve::Constant(0.0f), Vector3(0.0f), 4.0f, 1.0f, 4, Vector3(0, 4, 0)},
        {"no thrust", AnimationCurve::Constant(1.0f), Vector3(1, 0, 0), 4.0f, 1.0f, 4, Vector3(1, 0, 0)},
        // Thrust dies away linearly; with gravity 4 the step first points down in the fifth frame.
        {"falls", AnimationCurve::Linear({{0, 0}, {1, 1}}), Vector3(0, -4, 0), 10.0f, 2.0f, 5, Vector3(0, 2.8125f, 0)},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        rocket->damping = c.damping;
        rocket->gravity = c.gravity;
        Firework* r = rocket->Instantiate(Vector3(0.0f));
        // Instantiate may return the pooled rocket of the case before, with its old values, so the
        // fields are set on the rocket as well as on the template.
        r->damping = c.damping;
        r->gravity = c.gravity;
        r->Launch(Vector3(0, 1, 0), c.time, c.speed);
        int frame = 0;
        // The end of a flight shows as the node going inactive, and r is still read after that, so
        // a finished rocket must not be destroyed. The limit of 20 frames ends the loop if it
        // never bursts.
        while (r->node()->activeSelf() && frame < 20) {
            Engine::Step(0.25f);
            ++frame;
        }
        EXPECT_EQ(frame, c.burstFrame);
        Node* explosion = platform::FindActiveNode("Burst");
        ASSERT_NE(explosion, nullptr);
        EXPECT_NEAR(glm::distance(explosion->position(), c.burstAt), 0.0f, 1e-4f);
        // A burst left active would be found by FindActiveNode in the next case, in place of the
        // new one.
        explosion->GetComponent<Effect>()->Remove();
    }
}

TEST_F(FireworkTest, PausedFrameDoesNotChangeTheFlight)
{
    rocket->damping = AnimationCurve::Linear({{0, 0}, {1, 1}});
    rocket->gravity = Vector3(0, -4, 0);
    Firework* r = rocket->Instantiate(Vector3(0.0f));
    r->Launch(Vector3(0, 1, 0), 2.0f, 10.0f);
    Engine::StepFrames(2, 0.25f);
    // The step of a zero-length frame does not point up, which must not be taken for the top of
    // the flight. The moving frames still add up to 2 + 2 + 1 = 5, with the same burst height as
    // in the falling case above.
    Engine::Step(0.0f);
    Engine::StepFrames(2, 0.25f);
    EXPECT_TRUE(r->node()->activeSelf());
    Engine::Step(0.25f);
    EXPECT_FALSE(r->node()->activeSelf());
    ASSERT_NE(platform::FindActiveNode("Burst"), nullptr);
    EXPECT_NEAR(platform::FindActiveNode("Burst")->position().y, 2.8125f, 1e-4f);
}

TEST_F(FireworkTest, SystemWhoseRocketHasNoExplosionsLaunchesNothing)
{
    rocket->explosions.clear();
    // Capturing starts before the system is switched on, so a message written during activation is
    // caught too.
    platform::LogCapture log;
    MakeSystem(1.0f, 1.0f);
    Engine::StepFrames(3, 0.5f);
    EXPECT_EQ(Flying(), 0u);
    // One message for three frames: the system does not repeat its complaint each time it could
    // launch.
    EXPECT_EQ(log.Count("no explosions"), 1);
}

// --- Flag -----------------------------------------------------------------------------------------------------------

class FlagTest : public AnimatorsTest
{
protected:
    // Builds a flag whose point i rests at x = i, so a test can tell the sideways rest position
    // from the height that the wave adds along y.
    FlagAnimation* MakeFlag(int points, float damping, AnimationCurve curve, float delta = 1.0f)
    {
        Node* n = Inactive("Flag");
        auto* renderer = n->AddComponent<platform::MeshRenderer>();
        // No camera draws the flag here, and a flag that counts as unseen does not move.
        renderer->SetVisibleOverride(true);
        auto* flag = n->AddComponent<FlagAnimation>();
        flag->flagRenderer = renderer;
        for (int i = 0; i < points; ++i) {
            Node* p = Node::Create("p" + std::to_string(i), n);
            p->SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
            flag->points.emplace_back(p);
        }
        flag->animationCurve = std::move(curve);
        flag->vector = Vector3(0, 1, 0);
        flag->damping = damping;
        flag->delta = delta;
        n->SetActive(true);
        // This lets the flag start without advancing its phase, so the test's own first step
        // begins from phase 0.
        Engine::Step(0.0f);
        return flag;
    }
    static std::vector<float> Heights(FlagAnimation* flag)
    {
        std::vector<float> out;
        for (auto& p : flag->points)
            out.push_back(p->localPosition().y);
        return out;
    }
};

TEST_F(FlagTest, DampingShrinksTheWaveTowardsTheLastPoint)
{
    FlagAnimation* flag = MakeFlag(5, 0.5f, AnimationCurve::Constant(1.0f));
    Engine::Step(0.1f);
    // The share lost grows evenly from the first point to the last: 1 - 0.5 * i / 4, so point 1
    // stands at 0.875 and point 4 at 0.5.
    EXPECT_THAT(Heights(flag), ::testing::ElementsAre(1.0f, 0.875f, 0.75f, 0.625f, 0.5f));
    EXPECT_EQ(flag->points[4]->localPosition().x, 4.0f);
}

TEST_F(FlagTest, EachPointIsAPhaseStepFurtherAlongOnePeriod)
{
    FlagAnimation* flag = MakeFlag(5, 0.0f, AnimationCurve::Linear({{0, 0}, {1, 1}}), 0.25f);
    Engine::Step(0.5f);
    // The phase of point i is 0.5 + 0.25 * i, wrapped at 1: the third point reaches 1.0 and starts
    // over at 0. The linear curve returns the phase itself as the height.
    EXPECT_THAT(Heights(flag), ::testing::ElementsAre(0.5f, 0.75f, 0.0f, 0.25f, 0.5f));
}

TEST_F(FlagTest, PausedOrOffScreenFlagStaysStill)
{
    FlagAnimation* flag = MakeFlag(3, 0.0f, AnimationCurve::Linear({{0, 0}, {1, 1}}));
    Engine::Step(0.0f);
    EXPECT_THAT(Heights(flag), ::testing::Each(0.0f));
    flag->flagRenderer->SetVisibleOverride(false);
    Engine::Step(0.5f);
    EXPECT_THAT(Heights(flag), ::testing::Each(0.0f));
    flag->flagRenderer->SetVisibleOverride(true);
    Engine::Step(0.25f);
    // A height of 0.25 and not 0.75 shows that the half second spent off screen did not advance
    // the wave. With a phase step of a whole period the points move together.
    EXPECT_THAT(Heights(flag), ::testing::Each(0.25f));
}

// With one point the place along the flag would be 0 / 0; it has to count as the first point and
// keep its full height.
TEST_F(FlagTest, SinglePointFlagWavesFullyWithDamping)
{
    FlagAnimation* flag = MakeFlag(1, 0.5f, AnimationCurve::Constant(1.0f));
    Engine::Step(0.1f);
    EXPECT_THAT(Heights(flag), ::testing::ElementsAre(1.0f));
}

// --- Water, twinkle, blur, creature pictures ------------------------------------------------------------------------

class WaterTest : public AnimatorsTest
{
protected:
    void SetUp() override
    {
        AnimatorsTest::SetUp();
        // Must come before MakeWater, which creates a material from "Game/Water" by name.
        RegisterFoundationShaders();
    }
    WaterEffect* MakeWater(int texturesA, int texturesB, float curveValue)
    {
        Node* n = Inactive("Water");
        auto* water = n->AddComponent<WaterEffect>();
        water->border = std::make_shared<platform::Material>("Unlit/Texture");
        water->water = std::make_shared<platform::Material>("Game/Water");
        for (int i = 0; i < texturesA; ++i)
            water->wavesA.push_back(std::make_shared<platform::Texture2D>(1, 1));
        for (int i = 0; i < texturesB; ++i)
            water->wavesB.push_back(std::make_shared<platform::Texture2D>(1, 1));
        // Both offsets are 5 long and jitter moves them by at most 1, so a jittered offset cannot
        // come out as zero. That lets a test recognise jitter by comparing with zero.
        water->wavesAOffset = Vector2(5, 0);
        water->wavesBOffset = Vector2(0, 5);
        water->borderOffsetVector = Vector2(1, 2);
        water->wavesAnimationCurve = AnimationCurve::Constant(curveValue);
        n->SetActive(true);
        return water;
    }
};

TEST_F(WaterTest, WaveSequencesRunInOppositeDirectionsAndJitterAtTheirFirstTexture)
{
    struct Case
    {
        float value;
        int a;
        int b;
        bool jitterA;
        bool jitterB;
    };
    // 1.5 goes to the even neighbour.
    for (Case c : {Case{0.5f, 2, 2, false, false}, Case{1.0f, 3, 0, false, true}, Case{0.0f, 0, 3, true, false}}) {
        SCOPED_TRACE(c.value);
        WaterEffect* w = MakeWater(4, 4, c.value);
        // Holds exactly the draws that the case should use, so the check that none remain also
        // shows that a sequence expected to jitter did draw.
        platform::ScriptedRandom random;
        // Two draws for each point of the unit disc.
        for (int i = 0; i < 2 * (int(c.jitterA) + int(c.jitterB)); ++i)
            random.PushValue(0.5f);
        platform::Random::ScopedSource scoped(random);
        Engine::Step(0.5f);
        EXPECT_EQ(w->water->GetTexture("_WavesTex0"), w->wavesA[static_cast<size_t>(c.a)]);
        EXPECT_EQ(w->water->GetTexture("_WavesTex1"), w->wavesB[static_cast<size_t>(c.b)]);
        const Vector2 offsetA = w->water->GetTextureOffset("_WavesTex0");
        const Vector2 offsetB = w->water->GetTextureOffset("_WavesTex1");
        EXPECT_EQ(c.jitterA, offsetA != Vector2(0.0f));
        EXPECT_EQ(c.jitterB, offsetB != Vector2(0.0f));
        if (c.jitterA) {
            EXPECT_LE(glm::distance(offsetA, w->wavesAOffset), 1.0f);
        }
        if (c.jitterB) {
            EXPECT_LE(glm::distance(offsetB, w->wavesBOffset), 1.0f);
        }
        EXPECT_EQ(random.Remaining(), 0u);
        // The border moves by its vector times the elapsed time, (1, 2) * 0.5, and independently
        // of the wave curve.
        EXPECT_EQ(w->border->mainTextureOffset(), Vector2(0.5f, 1.0f));
        // A water left alive would animate again in the next case and take draws meant for that
        // one.
        platform::Destroy(w->node());
    }
}

TEST_F(WaterTest, WaterWithoutWavesIsNotAnimated)
{
    platform::LogCapture log;
    WaterEffect* w = MakeWater(3, 0, 0.5f);
    // One empty sequence is enough: the component disables itself as soon as it is activated, and
    // the border then stays still as well.
    EXPECT_FALSE(w->enabled());
    EXPECT_EQ(log.Count("not animated"), 1);
    Engine::Step(0.5f);
    EXPECT_EQ(w->border->mainTextureOffset(), Vector2(0.0f));
}

TEST_F(AnimatorsTest, TwinkleTurnsItsTextureAboutTheCentreAndPulsesAlpha)
{
    Node* n = Inactive("Twinkle");
    auto* filter = n->AddComponent<platform::MeshFilter>();
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({Vector3(0.0f)});
    // The point lies half a unit right of the centre (0.5, 0.5). A quarter turn per second takes
    // it to (0.5, 1) and then to (0, 0.5).
    mesh->SetUVs({Vector2(1.0f, 0.5f)});
    mesh->SetColors({platform::Color::White()});
    filter->SetSharedMesh(mesh);
    auto* blink = n->AddComponent<BlinkEffect>();
    blink->meshFilter = filter;
    blink->rotationSpeed = Interval(90, 90);
    blink->animationSpeed = Interval(0.25f, 0.25f);
    blink->alphaAnimationCurve = AnimationCurve::Linear({{0, 0}, {1, 1}});
    n->SetActive(true);
    Engine::Step(1.0f);
    const auto& own = filter->sharedMesh();
    // The effect works on a mesh of its own, because others may share the one it was given; the
    // last line of the test checks that the shared one kept its coordinates.
    EXPECT_NE(own, mesh);
    EXPECT_NEAR(own->uvData()[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(own->uvData()[0].y, 1.0f, 1e-5f);
    // The animation advances 0.25 in one second, and the linear curve turns that straight into the
    // alpha.
    EXPECT_NEAR(own->colorData()[0].a, 0.25f, 1e-5f);
    // The turns accumulate.
    Engine::Step(1.0f);
    EXPECT_NEAR(own->uvData()[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(own->uvData()[0].y, 0.5f, 1e-5f);
    EXPECT_EQ(mesh->uvData()[0], Vector2(1.0f, 0.5f));
}

TEST_F(AnimatorsTest, BlurTextureHasTheScreensHeightAndIsReleasedOnTheNextInit)
{
    auto* main = Node::Create("Main")->AddComponent<platform::Camera>();
    // Half the screen's width gives a view that differs from the default one, so a rect that was
    // not copied would show.
    main->rect = platform::Rect{0, 0, 0.5f, 1};
    Node* n = Node::Create("Blur");
    auto* camera = n->AddComponent<platform::Camera>();
    auto* blur = n->AddComponent<BlurEffect>();
    blur->blurCamera = camera;
    blur->Init(*main);
    EXPECT_EQ(camera->rect, main->rect);
    // This copy of the shared pointer keeps the first texture object alive past the second Init,
    // so it can still be asked whether it was released.
    auto first = blur->texture;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->height(), platform::Screen::height());
    // The width follows from the aspect the camera has once it has taken over the rect, cut down
    // to a whole number of pixels.
    EXPECT_EQ(first->width(), static_cast<int>(platform::Screen::height() * camera->aspect()));
    EXPECT_EQ(first->depth(), 16);
    blur->Init(*main);
    EXPECT_TRUE(first->isReleased());
    EXPECT_FALSE(blur->texture->isReleased());
}

TEST_F(AnimatorsTest, CreaturePictureShowsOnlyThatKind)
{
    Node* n = Node::Create("UnitRenderer");
    auto* camera = n->AddComponent<platform::Camera>();
    auto* unitRenderer = n->AddComponent<UnitRenderer>();
    unitRenderer->rendererCamera = camera;
    for (int i = 0; i < 3; ++i)
        unitRenderer->creatures.emplace_back(Node::Create("creature" + std::to_string(i), n));
    EXPECT_EQ(UnitRenderer::Find(), unitRenderer);
    auto texture = std::make_shared<platform::RenderTexture>(64, 64);
    struct Case
    {
        int32_t kind;
        std::vector<bool> shown;
    };
    // The kind is an index into creatures. The first case leaves creature 1 showing, so the later
    // ones also check that it is hidden again; 3 is just past the end and -1 just before the
    // start, and both must show nothing.
    for (const Case& c :
         {Case{1, {false, true, false}}, Case{3, {false, false, false}}, Case{-1, {false, false, false}}}) {
        SCOPED_TRACE(c.kind);
        // The cases share one texture, so its render count is compared with the value before the
        // call.
        const int before = texture->renderCount;
        unitRenderer->RenderCreature(c.kind, texture);
        std::vector<bool> shown;
        for (auto& creature : unitRenderer->creatures)
            shown.push_back(creature->activeSelf());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(camera->targetTexture, texture);
        // A picture is drawn even for an unknown kind, so the texture does not keep the creature
        // drawn before.
        EXPECT_EQ(texture->renderCount, before + 1);
    }
}

} // namespace
