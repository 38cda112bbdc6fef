/*
 * Steps the engine through a creature view's poses, strikes, hits, death, footsteps and corpse,
 * and through the projectiles a shooter or a spell launches. The view tests take a view from
 * MakeView, fill in templates or sounds, and call Init where facing, label or animation matter;
 * the projectile tests instantiate a template and launch the copy directly. Callbacks write into
 * locals of the test, so their effects show up after StepFor has run enough frames. The waits are
 * chosen to fall just before and just after the moment an event is due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CreatureView.h"
#include "battle/Mount.h"
#include "foundation/SceneResources.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "tests/support/BattleSquadFixture.h"
#include "tests/support/EngineFixture.h"

using battle::CreatureView;
using battle::MagicBuff;
using battle::Mount;
using grid::Map;
using platform::Vector3;

namespace {

// Stands in for the squad's label and records what the view tells it. The starting values of -1
// for theme and amount cannot be mistaken for the values the test passes.
class Label final : public platform::Component, public battle::CreatureLabel
{
    PLATFORM_COMPONENT(Label)
public:
    void SetDirection(Map::Direction value) override { direction = value; }
    void SetTheme(int32_t value) override { theme = value; }
    void SetAmount(int32_t value) override { amount = value; }
    void Init() override { ++inits; }
    void ShowBuffIcon(int32_t icon) override { icons.push_back(icon); }
    // A hidden icon is stored as -1 - icon, so hiding icon 0 gives -1 and stays distinct from
    // showing it; showing then hiding icon 3 gives 3, -4.
    void HideBuffIcon(int32_t icon) override { icons.push_back(-1 - icon); }
    int inits = 0;
    Map::Direction direction = Map::Direction::Up;
    int32_t theme = -1;
    int32_t amount = -1;
    std::vector<int> icons;
};

class CreatureViewTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node::Create("SceneResources")->AddComponent<foundation::SceneResources>();
    }

    // Leaves Init to the caller, because scale, label, text and projectile templates have to be
    // set on the view before it. The shooter flag picks the animator controller, which decides
    // whether an attack plays as a shot or a blow.
    CreatureView* MakeView(Map::Direction model, bool shooter = false)
    {
        platform::Node* n = platform::Node::Create("View");
        auto* animator = n->AddComponent<platform::Animator>();
        animator->controller = battle_testing::StandInController(shooter);
        auto* view = n->AddComponent<CreatureView>();
        view->creatureAnimator = animator;
        view->modelDirection = model;
        return view;
    }
    // The node is switched off before the component is added, so the template itself never counts
    // as a live object in the scene; copies made from it are what the tests look for.
    template <class T> T* MakeTemplate(const std::string& name)
    {
        platform::Node* n = platform::Node::Create(name);
        n->SetActive(false);
        return n->AddComponent<T>();
    }
    // Runs 60 steps for a second and cuts off any fraction: 0.25 s is 15 steps, 0.99 s is 59.
    static void StepFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            platform::Engine::Step();
    }
};

// The template's size stays whatever the facing: only the sign of x turns the model.
TEST_F(CreatureViewTest, FacesItsSideAndAimsByTheSignOfX)
{
    // The last three fields are the expected x scale: at rest, after aiming left and after aiming
    // right. The rest pose depends on both model and side, the aimed ones on the model alone.
    struct Case
    {
        Map::Direction model;
        Map::Direction side;
        float size;
        float pose;
        float aimLeft;
        float aimRight;
    };
    // The x scale is positive when the wanted direction is the one the model was drawn facing. A
    // left-facing model of size 1.5 gives 1.5 when aiming left and -1.5 when aiming right.
    const std::vector<Case> cases = {
        {Map::Direction::Right, Map::Direction::Right, 1.0f, 1.0f, -1.0f, 1.0f},
        {Map::Direction::Right, Map::Direction::Left, 1.0f, -1.0f, -1.0f, 1.0f},
        {Map::Direction::Left, Map::Direction::Left, 1.0f, 1.0f, 1.0f, -1.0f},
        {Map::Direction::Left, Map::Direction::Right, 1.0f, -1.0f, 1.0f, -1.0f},
        {Map::Direction::Right, Map::Direction::Left, 1.5f, -1.5f, -1.5f, 1.5f},
        {Map::Direction::Left, Map::Direction::Left, 1.5f, 1.5f, 1.5f, -1.5f},
    };
    for (const Case& c : cases) {
        CreatureView* view = MakeView(c.model);
        view->SetLocalScale(Vector3(c.size));
        view->Init(c.side, 0, 1);
        EXPECT_FLOAT_EQ(view->localScale().x, c.pose);
        view->Aim({-1.0f, 0.3f, 0.0f});
        EXPECT_FLOAT_EQ(view->localScale().x, c.aimLeft);
        // Comes after the aim to the left, so the kept facing is the aimed one and can differ from
        // the rest pose.
        view->Aim({0.0f, -1.0f, 0.0f});
        EXPECT_FLOAT_EQ(view->localScale().x, c.aimLeft) << "straight up or down keeps the facing";
        view->Aim({2.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(view->localScale().x, c.aimRight);
        // The last aim was to the right, so for a view whose side is left this has to turn it
        // back.
        view->SetDefaultPose();
        EXPECT_FLOAT_EQ(view->localScale().x, c.pose);
        EXPECT_FLOAT_EQ(view->localScale().y, c.size);
        EXPECT_FLOAT_EQ(view->localScale().z, c.size);
    }
}

TEST_F(CreatureViewTest, ADeadViewKeepsItsLastPoseAndHidesItsLabel)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    platform::Node* labelTemplate = platform::Node::Create("Label");
    labelTemplate->SetActive(false);
    labelTemplate->AddComponent<Label>();
    view->labelTemplate = labelTemplate;
    view->Init(Map::Direction::Left, 1, 12);
    // Reads the label the view made for itself during Init; the template stays switched off and is
    // not the object checked.
    auto* label = dynamic_cast<Label*>(view->label());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->inits, 1);
    EXPECT_EQ(label->direction, Map::Direction::Left);
    EXPECT_EQ(label->theme, 1);
    EXPECT_EQ(label->amount, 12);
    view->AddBuffIcon(MagicBuff::Icon::Sleep);
    view->RemoveBuffIcon(MagicBuff::Icon::Sleep);
    view->SetAmount(7);
    EXPECT_EQ(label->icons, (std::vector<int>{3, -4}));
    EXPECT_EQ(label->amount, 7);

    int died = 0;
    // At rest this right-facing model on the left side has x scale -1. Aiming right makes it 1, so
    // the last check can tell a kept pose from a restored one.
    view->Aim({1.0f, 0.0f, 0.0f});
    view->Die(7, [&](CreatureView*) { ++died; });
    EXPECT_FALSE(label->node()->activeSelf());
    // Long enough for the death clip to finish, which is what runs the callback.
    StepFor(1.2f);
    EXPECT_EQ(died, 1);
    view->SetDefaultPose();
    EXPECT_FLOAT_EQ(view->localScale().x, 1.0f);
}

// A squad that died on its way to a strike must not rise to deliver it: the corpse keeps its death and its facing,
// and the strike's callbacks still come, so that whatever waits on them goes on.
TEST_F(CreatureViewTest, ACorpseAskedToStrikeOrTurnKeepsItsDeathAndStillAnswers)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    view->Init(Map::Direction::Right, 0, 3);
    // A death without a callback is allowed; the view has to cope with the empty function when the
    // clip ends.
    view->Die(3, nullptr);
    StepFor(1.2f);
    const platform::Animator* animator = view->creatureAnimator.get();
    ASSERT_EQ(animator->currentClip(), "die");
    view->Aim({-1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(view->localScale().x, 1.0f) << "a corpse does not turn";
    int struck = 0;
    int finished = 0;
    // Aims at the right, the way the corpse already faces; the check is that both callbacks run
    // once although the attack clip never replaces the death clip.
    view->Attack(
        {2.0f, 0.0f, 0.0f}, [&](CreatureView*) { ++struck; }, [&](CreatureView*) { ++finished; });
    StepFor(1.0f);
    EXPECT_EQ(animator->currentClip(), "die");
    EXPECT_EQ(struck, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(CreatureViewTest, DamageAndDeathFloatTheNumberLost)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    auto* text = MakeTemplate<foundation::TextEffect>("Text");
    text->textMesh = text->node()->AddComponent<platform::TextMesh>();
    view->textEffect = text;
    view->Init(Map::Direction::Right, 0, 1);
    view->Hit(3, [](CreatureView*) {});
    // The search passes over the switched-off template and finds the copy the hit floated.
    auto* shown = platform::FindFirst<foundation::TextEffect>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, text);
    EXPECT_EQ(shown->textMesh->text(), "3");
    // Removes the first number so that the next search finds the one floated by the death.
    platform::Destroy(shown->node());
    view->Die(12, [](CreatureView*) {});
    shown = platform::FindFirst<foundation::TextEffect>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textMesh->text(), "12");
}

TEST_F(CreatureViewTest, CompletionEventsRunTheirCallbackOnce)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    view->Init(Map::Direction::Right, 0, 1);
    int damaged = 0;
    view->Hit(2, [&](CreatureView*) { ++damaged; });
    // Calls the animation event by hand, ahead of the clip. The first call must use up the
    // callback, so that the second call and the event fired by the clip during the following
    // second find nothing to run.
    view->OnDamageAnimationComplete();
    view->OnDamageAnimationComplete();
    StepFor(1.0f);
    EXPECT_EQ(damaged, 1) << "neither a second event nor the clip's own runs it again";
}

TEST_F(CreatureViewTest, AMeleeStrikeLandsBeforeTheAttackEnds)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    view->Init(Map::Direction::Right, 0, 1);
    std::vector<std::string> order;
    view->Attack(
        {1.0f, 0.0f, 0.0f}, [&](CreatureView*) { order.push_back("strike"); },
        [&](CreatureView*) { order.push_back("finished"); });
    // The strike is due after 0.45 s and by 0.6 s, the end of the attack after that and by 1 s.
    // The three waits add up to 0.45, 0.6 and 1.0.
    StepFor(0.45f);
    EXPECT_TRUE(order.empty());
    StepFor(0.15f);
    EXPECT_EQ(order, (std::vector<std::string>{"strike"}));
    StepFor(0.4f);
    EXPECT_EQ(order, (std::vector<std::string>{"strike", "finished"}));
}

TEST_F(CreatureViewTest, AShootersCallbacksRunWhenItsArrowArrivesInOrder)
{
    CreatureView* view = MakeView(Map::Direction::Right, true);
    auto* arrow = MakeTemplate<battle::Arrow>("Arrow");
    // At this speed the target five units away takes one second to reach. The waits below end at
    // 0.65, 1.55 and 1.75 s, so with a release near 0.6 s the arrow arrives between the last two.
    arrow->speed = 5.0f;
    arrow->maxDistance = 10.0f;
    arrow->heightCurve = platform::AnimationCurve::Constant(1.0f);
    view->mountTemplate = arrow;
    view->Init(Map::Direction::Right, 0, 1);
    std::vector<std::string> order;
    const Vector3 target{5.0f, 0.0f, 0.0f};
    view->Attack(
        target, [&](CreatureView*) { order.push_back("strike"); }, [&](CreatureView*) { order.push_back("finished"); });
    StepFor(0.65f);
    EXPECT_TRUE(order.empty()) << "released, still in flight";
    StepFor(0.9f);
    EXPECT_TRUE(order.empty()) << "five units at five per second";
    StepFor(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"strike", "finished"}));
}

TEST_F(CreatureViewTest, ArcProjectilesRiseAndReturnToThePoolAtTheTarget)
{
    auto* stone = MakeTemplate<battle::Stone>("Stone");
    stone->speed = 4.0f;
    stone->maxDistance = 8.0f;
    // A constant curve makes the height independent of the distance at which it is sampled. With
    // both ends at 0 and the control point at 2, the middle of the arc lies at 0.5 * 2 = 1.
    stone->heightCurve = platform::AnimationCurve::Constant(2.0f);
    stone->rotate = {0.0f, 0.0f, 90.0f};
    Mount* flying = stone->Instantiate({0.0f, 0.0f, 0.0f}, platform::kIdentity);
    ASSERT_NE(flying, nullptr);
    int arrived = 0;
    flying->Launch({4.0f, 0.0f, 0.0f}, [&](Mount*) { ++arrived; });
    // Four units at four per second take one second: half a second puts the stone at x = 2, and
    // the next 0.6 s carries it past its arrival.
    StepFor(0.5f);
    EXPECT_NEAR(flying->position().x, 2.0f, 0.1f);
    EXPECT_NEAR(flying->position().y, 1.0f, 0.1f) << "half the control point's height at the middle";
    StepFor(0.6f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(flying->node()->activeSelf());
    // Arrival switched the stone off without destroying it, so the old pointer is still good to
    // compare with the one handed out now.
    Mount* again = stone->Instantiate({0.0f, 0.0f, 0.0f}, platform::kIdentity);
    EXPECT_EQ(again, flying) << "taken from the pool again";
}

TEST_F(CreatureViewTest, ABoltWithADelayWaitsForItsTimedCall)
{
    for (const float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        auto* bolt = MakeTemplate<battle::MagicBolt>("Bolt" + std::to_string(delay));
        // Five units at ten per second take 0.5 s. After 0.25 s a bolt without delay is about 2.5
        // units out, while one with a delay of 0.5 has not left; the second wait ends at 0.55 and
        // 1.05 s, just past the arrivals at 0.5 and 1.0.
        bolt->speed = 10.0f;
        bolt->delay = delay;
        Mount* flying = bolt->Instantiate({0.0f, 0.0f, 0.0f}, platform::kIdentity);
        int arrived = 0;
        flying->Launch({5.0f, 0.0f, 0.0f}, [&](Mount*) { ++arrived; });
        StepFor(0.25f);
        if (delay > 0.0f)
            EXPECT_FLOAT_EQ(flying->position().x, 0.0f);
        else
            EXPECT_GT(flying->position().x, 2.0f);
        StepFor(delay + 0.3f);
        EXPECT_EQ(arrived, 1);
    }
}

TEST_F(CreatureViewTest, ARayHitsAtTheEndOfItsCastAndGoesAfterFadingOut)
{
    auto* ray = MakeTemplate<battle::MagicRay>("Ray");
    // The phases run in a row: fade in until 0.25 s, cast until 0.75 s, fade out until 1.0 s. The
    // checks fall at 0.7, 0.8 and 1.1 s, around the hit and after the end.
    ray->fadeTime = 0.25f;
    ray->castTime = 0.5f;
    Mount* flying = ray->Instantiate({0.0f, 0.0f, 0.0f}, platform::kIdentity);
    auto* instance = dynamic_cast<battle::MagicRay*>(flying);
    ASSERT_NE(instance, nullptr);
    int hits = 0;
    flying->Launch({3.0f, 0.0f, 0.0f}, [&](Mount*) { ++hits; });
    StepFor(0.7f);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(instance->state(), battle::MagicRay::State::RayCast);
    StepFor(0.1f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(instance->state(), battle::MagicRay::State::FadeOut);
    EXPECT_TRUE(flying->node()->activeSelf());
    StepFor(0.3f);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(flying->node()->activeSelf());
}

TEST_F(CreatureViewTest, FootstepsNeverRepeatAClipWithTwoOrMore)
{
    // No clips, one clip, two and three are different cases: nothing to play, a repeat that cannot
    // be avoided, strict alternation, and a free choice among the others.
    for (const size_t count : {0u, 1u, 2u, 3u}) {
        CreatureView* view = MakeView(Map::Direction::Right);
        auto* source = view->node()->AddComponent<platform::AudioSource>();
        view->audioSource = source;
        for (size_t i = 0; i < count; ++i)
            view->stepsClips.push_back(std::make_shared<platform::AudioClip>());
        std::vector<const platform::AudioClip*> played;
        for (int i = 0; i < 6; ++i) {
            view->OnStepAnimation();
            // The raw pointers stay valid because the view's own list keeps the clips alive.
            played.push_back(source->clip.get());
            EXPECT_GE(source->pitch, view->minPitch);
            EXPECT_LE(source->pitch, view->maxPitch);
        }
        // Starts at 1 because each step is compared with the one before it.
        for (size_t i = 1; i < played.size(); ++i) {
            if (count == 0)
                EXPECT_EQ(played[i], nullptr);
            else if (count == 1)
                EXPECT_EQ(played[i], view->stepsClips[0].get());
            else
                EXPECT_NE(played[i], played[i - 1]);
        }
        if (count == 2) {
            EXPECT_EQ(played[0], played[2]) << "two clips alternate";
        }
    }
}

TEST_F(CreatureViewTest, ACorpseBlinksOnUnscaledTime)
{
    CreatureView* view = MakeView(Map::Direction::Right);
    auto* corpse = view->node()->AddComponent<battle::CorpseAnimation>();
    auto* renderer = platform::Node::Create("Body", view->node())->AddComponent<platform::MeshRenderer>();
    corpse->renderers.push_back(renderer);
    corpse->lifeTime = 1.0f;
    // Falls from 1 to 0 at half the lifetime and climbs back to 1, so the body is hidden around
    // 0.5 s and visible again at the end.
    corpse->blinkAnimationCurve = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}});
    view->corpseAnimation = corpse;
    view->Init(Map::Direction::Right, 0, 1);
    view->Die(3, [](CreatureView*) {});
    // The blinking starts some time after Die, so the test waits for it, for a limited number of
    // steps, and stops the game clock after that.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return corpse->isPlaying(); }, 120));
    platform::Time::SetTimeScale(0.0f);
    StepFor(0.5f);
    EXPECT_FALSE(renderer->enabled()) << "hidden where the curve is low, with the game clock stopped";
    StepFor(0.6f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(corpse->isPlaying());
    // The time scale is set globally, so it is put back before the test ends.
    platform::Time::SetTimeScale(1.0f);
}

} // namespace
