#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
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
        {"Idle", 1.0f, true, {}, "", ""},
        {"Move", 0.5f, true, {{0.25f, "OnStepAnimation"}}, "", "Move"},
        // Events listed out of time order on purpose: they fire by time.
        {"Attack", 1.0f, false, {{1.0f, "OnAttackAnimationComplete"}, {0.5f, "OnAttackAnimation"}}, "Attack", ""},
        {"Damage", 0.5f, false, {{0.5f, "OnDamageAnimationComplete"}}, "Damage", ""},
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
