/*
 * Checks what battle spells do to a squad: buffs that count down with the rounds, resistance
 * draws, and damage, healing and dispelling that act on a timer. The fixture spawns one enemy
 * squad of ten creatures with 10 hitpoints apiece, so it starts at 100. A test builds a spell with
 * Make, sets its numbers, calls CastSpell with a power and an optional callback, then moves time
 * on: Round for buffs, StepFor or StepUntil for delayed effects. Random draws come from a global
 * source, which the resistance test swaps for the fixture's script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MagicSpells.h"
#include "platform/Random.h"
#include "tests/support/BattleSquadFixture.h"

using battle::MagicBuff;
using battle::MagicSpell;
using battle::SquadController;
using battle_testing::MakeCreature;
using gamedata::Creature;
using gamedata::Damage;

namespace {

class MagicSpellTest : public battle_testing::SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        squad = Spawn(enemy, MakeCreature(Creature::Kind::Dwarf, 10.0f, 1.0f), 3, 2, 10);
    }
    void TearDown() override
    {
        // The global source may point at script, a member of this fixture, so it must be cleared
        // before the fixture is destroyed, or later draws would read a dead object.
        platform::Random::SetSource(nullptr);
        SquadTest::TearDown();
    }

    // Puts a new spell on a node of its own at each call. Buff times are looked up by the spell
    // that cast them, so a test of recasting must reuse one pointer, while a loop over cases takes
    // a new one per case.
    template <class T> T* Make(MagicSpell::Target target)
    {
        auto* spell = platform::Node::Create("Spell")->AddComponent<T>();
        spell->target = target;
        return spell;
    }
    // The next resistance test draws exactly value.
    void NextDraw(uint32_t raw) { script.Push(raw); }
    // Draws follow the script from here on, so a value has to be pushed before a cast that draws.
    void UseScript() { platform::Random::SetSource(&script); }
    // A pooled effect that removes itself after seconds.
    platform::Ref<foundation::Effect> EffectFor(float seconds)
    {
        platform::Node* n = platform::Node::Create("Effect" + std::to_string(seconds));
        n->SetActive(false);
        auto* e = n->AddComponent<foundation::AutoRemoveEffect>();
        e->delay = seconds;
        return e;
    }
    // Starts a round for the squad, which counts its buffs down. The round number passed is the
    // same each time, so the countdown in these tests follows the number of calls, not that
    // number. The delay comes back through the reference and is copied out on request.
    static void Round(SquadController* s, float* delay = nullptr)
    {
        float d = 0.0f;
        s->StartRound(1, d);
        if (delay)
            *delay = d;
    }

    SquadController* squad = nullptr;
    platform::ScriptedRandom script;
};

TEST_F(MagicSpellTest, BuffTimeGrowsWithPowerRoundedHalfToEven)
{
    struct Case
    {
        int32_t time;
        float power;
        int32_t expected;
    };
    // The buff time is time x (1 + power), with ties going to the even number: 2 x 1.25 = 2.5
    // gives 2, 3 x 1.5 = 4.5 gives 4, 1 x 1.5 = 1.5 gives 2 and 5 x 1.1 = 5.5 gives 6. Rounding
    // halves up would break the second and third cases.
    const std::vector<Case> cases = {{2, 0.0f, 2}, {2, 0.25f, 2}, {3, 0.5f, 4}, {1, 0.5f, 2}, {5, 0.1f, 6}};
    for (const Case& c : cases) {
        auto* armor = Make<battle::MagicArmorSpell>(MagicSpell::Target::Ally);
        armor->time = c.time;
        armor->CastSpell(squad, c.power, nullptr);
        EXPECT_EQ(squad->GetBuffTime(armor), c.expected) << c.time << " x (1 + " << c.power << ")";
    }
}

TEST_F(MagicSpellTest, RecastRefreshesTheTimeWithoutStacking)
{
    auto* haste = Make<battle::MagicHasteSpell>(MagicSpell::Target::Ally);
    haste->speed = 2;
    haste->time = 2;
    const int32_t speed = squad->baseSpeed;
    haste->CastSpell(squad, 0.0f, nullptr);
    Round(squad);
    // One round has gone by when this cast at power 1 sets the time to 2 x (1 + 1) = 4. The time
    // is replaced, not added to the round that was left, and the speed bonus stays at 2 instead of
    // growing to 4.
    haste->CastSpell(squad, 1.0f, nullptr);
    EXPECT_EQ(squad->baseSpeed, speed + 2);
    ASSERT_EQ(squad->buffs.size(), 1u);
    EXPECT_EQ(squad->buffs[0].time, 4);
    EXPECT_EQ(squad->buffs[0].icon, MagicBuff::Icon::Haste);
    for (int i = 0; i < 4; ++i)
        Round(squad);
    EXPECT_EQ(squad->baseSpeed, speed) << "the speed goes back when the buff ends";
    EXPECT_TRUE(squad->buffs.empty());

    auto* armor = Make<battle::MagicArmorSpell>(MagicSpell::Target::Ally);
    armor->defense = 0.5f;
    armor->time = 1;
    armor->CastSpell(squad, 0.0f, nullptr);
    armor->CastSpell(squad, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(squad->defense, 0.5f);
    Round(squad);
    EXPECT_FLOAT_EQ(squad->defense, 0.0f) << "a buff of time 1 goes at the next round start";
}

TEST_F(MagicSpellTest, ResistanceTestsCompareOneDrawWithTheResistance)
{
    // Poison needs a draw above the resistance; Sleep and Slow land on a draw equal to it.
    struct Case
    {
        std::string spell;
        uint32_t draw;
        bool lands;
    };
    // The resistance is made from this same raw draw through UnitFromDraw, so a draw of raw equals
    // it exactly. A step of 0x100 up or down is then enough to test either side of the limit.
    const uint32_t raw = 0x4d000000u;
    const std::vector<Case> cases = {
        {"Poison", raw, false}, {"Poison", raw + 0x100u, true}, {"Sleep", raw, true}, {"Sleep", raw - 0x100u, false},
        {"Slow", raw, true},    {"Slow", raw - 0x100u, false},
    };
    UseScript();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell + " " + std::to_string(c.draw));
        squad->resistance = platform::Random::UnitFromDraw(raw);
        MagicSpell* spell = nullptr;
        if (c.spell == "Poison") {
            auto* s = Make<battle::MagicPosionSpell>(MagicSpell::Target::Enemy);
            s->time = 2;
            spell = s;
        } else if (c.spell == "Sleep") {
            auto* s = Make<battle::MagicSleepSpell>(MagicSpell::Target::Enemy);
            s->time = 2;
            spell = s;
        } else {
            auto* s = Make<battle::MagicSlowSpell>(MagicSpell::Target::Enemy);
            s->time = 2;
            s->speed = 1;
            spell = s;
        }
        const int32_t speed = squad->baseSpeed;
        int callbacks = 0;
        NextDraw(c.draw);
        spell->CastSpell(squad, 0.0f, [&](MagicSpell*) { ++callbacks; });
        EXPECT_EQ(callbacks, 1) << "resisted or not, the caster goes on";
        EXPECT_EQ(squad->GetBuffTime(spell) > 0, c.lands);
        if (c.spell == "Sleep") {
            EXPECT_EQ(squad->sleeping, c.lands);
        }
        if (c.spell == "Slow") {
            EXPECT_EQ(squad->baseSpeed, c.lands ? speed - 1 : speed);
        }
        // Emptying the list directly does not undo what the buffs did, so the sleeping flag and
        // the speed are put back by hand before the next case.
        squad->buffs.clear();
        squad->sleeping = false;
        squad->baseSpeed = speed;
    }
}

TEST_F(MagicSpellTest, PoisonTicksEveryCountedRoundWithTheFirstCastersPower)
{
    auto* poison = Make<battle::MagicPosionSpell>(MagicSpell::Target::Enemy);
    poison->time = 2;
    poison->basicDamage = 5.0f;
    poison->powerDamage = 10.0f;
    // A tick deals basicDamage plus powerDamage times the curve's value at the caster's power: 5 +
    // 10 x 0.5 = 10, of which the resistance of 0.2 lets 8 through.
    poison->powerDamageCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    poison->hitEffectTime = 0.75f;
    squad->resistance = 0.2f;
    poison->CastSpell(squad, 0.5f, nullptr);
    Round(squad);
    // After one tick this recast at power 0 sets the time back to 2 but keeps the power of 0.5.
    // That makes three ticks, 100 - 3 x 8 = 76. With the new power the last two would take 5 x 0.8
    // = 4 each and leave 84.
    poison->CastSpell(squad, 0.0f, nullptr);
    ASSERT_EQ(squad->buffs.size(), 1u);
    EXPECT_EQ(squad->buffs[0].time, 2);
    EXPECT_FLOAT_EQ(squad->buffs[0].power, 0.5f);
    float delay = 0.0f;
    Round(squad, &delay);
    Round(squad);
    EXPECT_FLOAT_EQ(delay, 0.75f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 100.0f - 3 * 10.0f * 0.8f) << "three ticks of 10, less the resistance";
    Round(squad);
    EXPECT_FLOAT_EQ(squad->hitpoints, 76.0f) << "gone after its last tick";

    SquadController* undead = Spawn(enemy, MakeCreature(Creature::Kind::Zombie, 10.0f, 1.0f), 5, 2, 1);
    undead->creature = [] {
        auto c = MakeCreature(Creature::Kind::Zombie, 10.0f, 1.0f);
        c->faction = Creature::Faction::Undead;
        return c;
    }();
    EXPECT_FALSE(poison->CheckSpell(undead));
    EXPECT_TRUE(poison->CheckSpell(squad));
}

TEST_F(MagicSpellTest, SleepersSkipTheirTurnsAndWakeOnAHitTheySurvive)
{
    auto* sleep = Make<battle::MagicSleepSpell>(MagicSpell::Target::Enemy);
    sleep->time = 3;
    auto* poison = Make<battle::MagicPosionSpell>(MagicSpell::Target::Enemy);
    poison->time = 3;
    poison->basicDamage = 1.0f;
    sleep->CastSpell(squad, 0.0f, nullptr);
    ASSERT_TRUE(squad->sleeping);
    // Fails the test if the side is asked for orders. The turn still has to end by itself, or the
    // battle would wait for a sleeper.
    enemy.script = [](SquadController*) { FAIL() << "a sleeper gets no orders"; };
    GiveTurn(squad);
    EXPECT_EQ(turnsEnded, 1);

    poison->CastSpell(squad, 0.0f, nullptr);
    Round(squad);
    EXPECT_FALSE(squad->sleeping) << "a poison tick wakes it";
    // Waking also takes the sleep buff off the list, so just the poison is left.
    ASSERT_EQ(squad->buffs.size(), 1u);
    EXPECT_EQ(squad->buffs[0].icon, MagicBuff::Icon::Poison);

    SquadController* doomed = Spawn(enemy, MakeCreature(Creature::Kind::Peasant, 3.0f, 1.0f), 5, 2, 1);
    sleep->CastSpell(doomed, 0.0f, nullptr);
    Damage kill;
    kill.value = 10.0f;
    // The hit of 10 exceeds the 3 hitpoints of the single creature, unlike the poison tick above,
    // which left survivors.
    doomed->Hit(kill);
    EXPECT_TRUE(doomed->sleeping) << "a killed sleeper never wakes";
}

TEST_F(MagicSpellTest, DispelTakesOffNegativeBuffsOnly)
{
    auto* armor = Make<battle::MagicArmorSpell>(MagicSpell::Target::Ally);
    armor->defense = 0.25f;
    armor->time = 3;
    auto* slow = Make<battle::MagicSlowSpell>(MagicSpell::Target::Enemy);
    slow->speed = 2;
    slow->time = 3;
    auto* sleep = Make<battle::MagicSleepSpell>(MagicSpell::Target::Enemy);
    sleep->time = 3;
    auto* dispel = Make<battle::MagicDispelSpell>(MagicSpell::Target::Ally);
    const int32_t speed = squad->baseSpeed;
    EXPECT_FALSE(dispel->CheckSpell(squad));
    slow->CastSpell(squad, 0.0f, nullptr);
    armor->CastSpell(squad, 0.0f, nullptr);
    sleep->CastSpell(squad, 0.0f, nullptr);
    EXPECT_TRUE(dispel->CheckSpell(squad));
    dispel->CastSpell(squad, 0.0f, nullptr);
    EXPECT_EQ(squad->buffs.size(), 3u) << "not before its timed call";
    // Taking a buff off must also undo its effect: the 2 points of speed come back and the
    // sleeping flag is cleared, while the armor's defense stays.
    StepFor(0.6f);
    ASSERT_EQ(squad->buffs.size(), 1u);
    EXPECT_EQ(squad->buffs[0].icon, MagicBuff::Icon::Armor);
    EXPECT_EQ(squad->baseSpeed, speed);
    EXPECT_FALSE(squad->sleeping);
    EXPECT_FLOAT_EQ(squad->defense, 0.25f);
}

TEST_F(MagicSpellTest, DelayedSpellsActHalfASecondAfterTheCastWhateverTheirEffectDoes)
{
    auto* fireball = Make<battle::MagicDamageSpell>(MagicSpell::Target::Enemy);
    fireball->basicDamage = 10.0f;
    fireball->powerDamage = 20.0f;
    fireball->powerDamageCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    fireball->effectTemplate = EffectFor(1.5f);
    int callbacks = 0;
    // The damage is 10 + 20 x 0.5 = 20 and lands between 0.4 and 0.6 seconds. The callback hangs
    // on the effect instead, which lasts 1.5 seconds, so the two must not share one timer.
    fireball->CastSpell(squad, 0.5f, [&](MagicSpell*) { ++callbacks; });
    StepFor(0.4f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 100.0f);
    StepFor(0.2f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 80.0f);
    EXPECT_EQ(callbacks, 0) << "the caster waits for the effect";
    EXPECT_TRUE(StepUntil([&] { return callbacks > 0; }, 2.0f));
    StepFor(1.0f);
    EXPECT_EQ(callbacks, 1);

    // Without an effect the caster goes on at once, before the damage.
    fireball->effectTemplate = nullptr;
    fireball->CastSpell(squad, 0.0f, [&](MagicSpell*) {
        ++callbacks;
        EXPECT_FLOAT_EQ(squad->hitpoints, 80.0f);
    });
    EXPECT_EQ(callbacks, 2);
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 70.0f);
}

TEST_F(MagicSpellTest, DelayedSpellsLeaveASquadThatDiedMeanwhile)
{
    SquadController* doomed = Spawn(enemy, MakeCreature(Creature::Kind::Peasant, 3.0f, 1.0f), 5, 2, 2);
    int destroyed = 0;
    doomed->onDestroyed.Add([&](SquadController*) { ++destroyed; });
    auto* fireball = Make<battle::MagicDamageSpell>(MagicSpell::Target::Enemy);
    fireball->basicDamage = 10.0f;
    auto* heal = Make<battle::MagicHealSpell>(MagicSpell::Target::Ally);
    heal->basicHeal = 10.0f;
    fireball->CastSpell(doomed, 0.0f, nullptr);
    Damage kill;
    kill.value = 10.0f;
    doomed->Hit(kill);
    // The fireball is already under way when the squad of 6 hitpoints dies, and the heal is cast
    // on it afterwards. Both then come due on a dead squad, and neither may revive it or report
    // its end a second time.
    heal->CastSpell(doomed, 0.0f, nullptr);
    StepFor(1.0f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FLOAT_EQ(doomed->hitpoints, 0.0f);
    EXPECT_EQ(enemy.removed.size(), 1u);
}

TEST_F(MagicSpellTest, HealBringsBackLostCreaturesUpToTheStart)
{
    auto* heal = Make<battle::MagicHealSpell>(MagicSpell::Target::Ally);
    heal->basicHeal = 15.0f;
    heal->powerHeal = 10.0f;
    EXPECT_FALSE(heal->CheckSpell(squad)) << "nothing to heal";
    squad->hitpoints = 61.0f;
    EXPECT_TRUE(heal->CheckSpell(squad));
    // Heals 15 + 10 x 1 = 25, so 61 becomes 86: eight full creatures and a hurt ninth, which
    // amount counts too. The second cast would reach 111 and is cut to the starting 100.
    heal->CastSpell(squad, 1.0f, nullptr);
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 86.0f);
    EXPECT_EQ(squad->amount(), 9);
    heal->CastSpell(squad, 1.0f, nullptr);
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 100.0f);
}

} // namespace
