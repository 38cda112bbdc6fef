/*
 * Plays squads against each other on a small battle map and checks damage, retaliation, turn
 * endings, healing, buffs and morale. A test spawns squads for the scripted player and enemy
 * sides, stores an order in a side's script and gives a squad its turn; the script then issues the
 * order, and the engine is stepped until turnsEnded shows that the turn is over. Hit points belong
 * to the whole squad, so expected values are creature health or damage times the number of
 * creatures. Tests that loop over a table call Fresh before each row, so that no bonus or squad
 * carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/MoralCalculator.h"
#include "platform/SettingsStore.h"
#include "tests/support/BattleSquadFixture.h"

using battle::MagicBuff;
using battle::SquadController;
using battle_testing::MakeCreature;
using battle_testing::ScriptedSide;
using gamedata::Creature;
using gamedata::Damage;
using platform::Vector3;

namespace {

// Adds a one-call strike to the squad fixture. The order goes through the player's script, so the
// striker has to be a squad of the player.
class SquadControllerTest : public battle_testing::SquadTest
{
protected:
    // Plays one turn of striker attacking target and returns once it has ended.
    void Strike(SquadController* striker, SquadController* target)
    {
        // The target is captured by value because the script outlives this call.
        player.script = [target](SquadController* s) { s->Attack(target); };
        GiveTurn(striker);
        // Waiting for more than zero works on repeated strikes because the count starts anew with
        // each GiveTurn. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(StepUntil([this] { return turnsEnded > 0; })) << "the strike never ended the turn";
    }
};

// One row of the damage table. The setup adjusts creatures and sides before any squad is spawned;
// far puts the target three cells away instead of next to the striker; loss is what the target
// must lose, and retaliates says whether the striker must be hurt in return.
struct DamageCase
{
    std::string name;
    std::function<void(Creature& striker, Creature& target, ScriptedSide& player, ScriptedSide& enemy)> setup;
    bool far = false;
    float loss = 0.0f;
    bool retaliates = false;
};

TEST_F(SquadControllerTest, StrikesDealTheDamageOfTheirRules)
{
    // Ten strikers of damage 2 deal 20 before modifiers. An attack of 0.5 makes it 20 * 1.5 = 30,
    // a defence of 0.25 makes it 20 * 0.75 = 15, and a halved shot gives 10.
    const std::vector<DamageCase> cases = {
        {"plain melee", [](Creature&, Creature&, ScriptedSide&, ScriptedSide&) {}, false, 20.0f, true},
        {"attack bonus", [](Creature&, Creature&, ScriptedSide& p, ScriptedSide&) { p.attack = 0.5f; }, false, 30.0f,
         true},
        {"defence absorbs", [](Creature&, Creature&, ScriptedSide&, ScriptedSide& e) { e.defense = 0.25f; }, false,
         15.0f, true},
        {"magic takes power and resistance",
         [](Creature& s, Creature&, ScriptedSide& p, ScriptedSide& e) {
             // Power and resistance give 20 * 1.5 * 0.5 = 15. The large attack and defence are
             // there to be ignored: had they been used instead, the result would be 20 * 3 * 0.1 =
             // 6.
             s.damageType = Damage::Type::Magical;
             p.attack = 2.0f;
             p.power = 0.5f;
             e.defense = 0.9f;
             e.resistance = 0.5f;
         },
         false, 15.0f, true},
        {"hidden melee is not retaliated",
         [](Creature& s, Creature&, ScriptedSide&, ScriptedSide&) { s.hiddenAttack = true; }, false, 20.0f, false},
        {"free shot, hidden",
         [](Creature& s, Creature&, ScriptedSide&, ScriptedSide&) { s.attackType = Creature::AttackType::Range; }, true,
         20.0f, false},
        {"shot through an obstacle is halved",
         [](Creature& s, Creature&, ScriptedSide& p, ScriptedSide&) {
             s.attackType = Creature::AttackType::Range;
             p.blocked = true;
         },
         true, 10.0f, false},
        {"shooter in melee is halved and retaliated",
         [](Creature& s, Creature&, ScriptedSide&, ScriptedSide&) { s.attackType = Creature::AttackType::Range; },
         false, 10.0f, true},
        {"no melee penalty",
         [](Creature& s, Creature&, ScriptedSide&, ScriptedSide&) {
             s.attackType = Creature::AttackType::Range;
             s.ability = Creature::Ability::NoMeleePenalty;
         },
         false, 20.0f, true},
        {"holy attack against undead",
         [](Creature& s, Creature& t, ScriptedSide&, ScriptedSide&) {
             // The ability adds three tenths against this faction: 20 * 1.3 = 26. The sea wolf
             // gets the same on a ship and nothing on land.
             s.ability = Creature::Ability::HolyAttack;
             t.faction = Creature::Faction::Undead;
         },
         false, 26.0f, true},
        {"sea wolf on a ship",
         [](Creature& s, Creature&, ScriptedSide& p, ScriptedSide&) {
             s.ability = Creature::Ability::SeaWolf;
             p.setting = gamedata::BattleData::Setting::Ship;
         },
         false, 26.0f, true},
        {"sea wolf ashore",
         [](Creature& s, Creature&, ScriptedSide&, ScriptedSide&) { s.ability = Creature::Ability::SeaWolf; }, false,
         20.0f, true},
        {"full absorption still retaliated",
         [](Creature&, Creature&, ScriptedSide&, ScriptedSide& e) { e.defense = 1.5f; }, false, 0.0f, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before setup, which writes into player and enemy. The defence row expects
        // 15, which holds only if the attack of 0.5 from the row before is gone.
        Fresh();
        auto strikerCreature = MakeCreature(Creature::Kind::Pikeman, 10.0f, 2.0f);
        auto targetCreature = MakeCreature(Creature::Kind::Dwarf, 100.0f, 1.0f);
        c.setup(*strikerCreature, *targetCreature, player, enemy);
        SquadController* striker = Spawn(player, strikerCreature, 2, 2, 10);
        SquadController* target = Spawn(enemy, targetCreature, c.far ? 5 : 3, 2, 10);
        Strike(striker, target);
        // The target starts with 10 * 100 = 1000 hit points. With a defence of 1.5 the loss must
        // stop at 0, where an unclamped factor of -0.5 would heal it by 10.
        EXPECT_NEAR(1000.0f - target->hitpoints, c.loss, 1e-3f);
        // The striker starts with 10 * 10 = 100 hit points and only a retaliation can lower them,
        // so anything below 100 means the target struck back.
        EXPECT_EQ(striker->hitpoints < 100.0f, c.retaliates);
        EXPECT_EQ(turnsEnded, 1);
    }
}

// The pose is worth 0.1 of both defence and resistance: with no other protection a hit of 10
// becomes 9, whether physical or magical.
TEST_F(SquadControllerTest, DefencePoseAddsToDefenceAndResistanceUntilTheNextTurn)
{
    auto targetCreature = MakeCreature(Creature::Kind::Dwarf, 100.0f, 1.0f);
    SquadController* target = Spawn(enemy, targetCreature, 3, 2, 10);
    enemy.defense = 0.0f;
    enemy.script = [](SquadController* s) { s->Defense(); };
    GiveTurn(target);
    EXPECT_EQ(turnsEnded, 1) << "defence ends the turn at once";
    Damage hit;
    hit.value = 10.0f;
    EXPECT_FLOAT_EQ(target->CalculateDamage(hit), 9.0f);
    hit.type = Damage::Type::Magical;
    EXPECT_FLOAT_EQ(target->CalculateDamage(hit), 9.0f);
    // Moving to its own cell gives the squad a full turn without taking the pose again. The hit is
    // still magical here, so the last check covers the resistance part.
    enemy.script = [](SquadController* s) { s->Move(s->position()); };
    GiveTurn(target);
    EXPECT_FLOAT_EQ(target->CalculateDamage(hit), 10.0f) << "the pose ends at the squad's next turn start";
}

// The first strike comes from four vampires: 4 * 4 = 16 damage, so 8 healed and 35 becomes 43,
// which needs a fifth creature. The second deals 5 * 4 = 20 and would heal 10, but 53 is cut to
// the starting 5 * 10 = 50.
TEST_F(SquadControllerTest, LifeDrainHealsHalfTheDamageUpToTheStartingNumber)
{
    auto vampire = MakeCreature(Creature::Kind::Vampire, 10.0f, 4.0f);
    vampire->ability = Creature::Ability::LifeDrain;
    auto dwarf = MakeCreature(Creature::Kind::Dwarf, 100.0f, 0.0f);
    // Without stamina the target cannot retaliate, so the striker's hit points change through the
    // drain alone.
    dwarf->stamina = 0;
    SquadController* striker = Spawn(player, vampire, 2, 2, 5);
    SquadController* target = Spawn(enemy, dwarf, 3, 2, 10);
    striker->hitpoints = 35.0f; // four creatures left, the top one at half health
    Strike(striker, target);
    EXPECT_FLOAT_EQ(target->hitpoints, 984.0f);
    EXPECT_FLOAT_EQ(striker->hitpoints, 43.0f);
    EXPECT_EQ(striker->amount(), 5) << "a drained creature comes back";
    Strike(striker, target);
    EXPECT_FLOAT_EQ(striker->hitpoints, 50.0f) << "never above the starting hit points";
}

// The target has stamina for one retaliation per turn. The first strike uses it up, the second
// goes unanswered, and a turn spent asleep brings it back for the third.
TEST_F(SquadControllerTest, RetaliationSpendsStaminaWhichReturnsAtTheNextTurnEvenAsleep)
{
    auto pikeman = MakeCreature(Creature::Kind::Pikeman, 10.0f, 1.0f);
    auto dwarf = MakeCreature(Creature::Kind::Dwarf, 100.0f, 1.0f);
    SquadController* first = Spawn(player, pikeman, 2, 2, 10);
    SquadController* second = Spawn(player, pikeman, 3, 1, 10);
    SquadController* target = Spawn(enemy, dwarf, 3, 2, 10);
    // The second striker stands on another side of the target. If the two cells were not
    // connected, a missing retaliation could come from the position and not from the stamina.
    ASSERT_TRUE(map->IsPointsConnected(second->position(), target->position()));

    Strike(first, target);
    EXPECT_LT(first->hitpoints, 100.0f);
    EXPECT_EQ(target->stamina, 0);
    Strike(second, target);
    EXPECT_FLOAT_EQ(second->hitpoints, 100.0f) << "no stamina left: no retaliation";

    target->sleeping = true;
    GiveTurn(target);
    EXPECT_EQ(turnsEnded, 1);
    EXPECT_EQ(target->stamina, 1);
    // Woken before the strike, so that the answer depends on the returned stamina alone.
    target->sleeping = false;
    Strike(second, target);
    EXPECT_LT(second->hitpoints, 100.0f);
}

// What the squad is told to do, and how its turn must end: exactly once, with the squad Passive again.
struct TurnPath
{
    std::string name;
    // Spawns the squads, stores the order and hands back the acting squad through the reference,
    // since each path needs a different one.
    std::function<void(SquadController*& actor)> setup;
};

// Runs every path on a fresh map and checks three things that must agree at the end: one ended
// turn, one completion event unless the squad sleeps, and the Passive state.
TEST_F(SquadControllerTest, EveryPathOfATurnEndsItOnce)
{
    using Kind = Creature::Kind;
    auto melee = [] { return MakeCreature(Kind::Pikeman, 10.0f, 1.0f); };
    auto tough = [] { return MakeCreature(Kind::Dwarf, 100.0f, 1.0f); };
    const std::vector<TurnPath> paths = {
        {"defence",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 1, 2, 10);
             player.script = [](SquadController* s) { s->Defense(); };
         }},
        {"move",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 1, 2, 10);
             const Vector3 to = Cell(2, 0);
             // Scripts run after setup has returned, so they copy the cells and targets they need
             // and do not refer to its locals.
             player.script = [to](SquadController* s) { s->Move(to); };
         }},
        {"move nowhere",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 1, 2, 10);
             player.script = [](SquadController* s) { s->Move(s->position()); };
         }},
        {"strike and retaliation",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 2, 2, 10);
             SquadController* t = Spawn(enemy, tough(), 3, 2, 10);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"strike without stamina",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 2, 2, 10);
             auto c = tough();
             // A target without stamina gives no answer, so the turn has to end after the strike
             // itself and not after a retaliation.
             c->stamina = 0;
             SquadController* t = Spawn(enemy, c, 3, 2, 10);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"walk and strike",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 0, 2, 10);
             SquadController* t = Spawn(enemy, tough(), 3, 2, 10);
             // The squad starts at column 0 and first has to walk to column 2, the cell next to
             // its target, so walking and striking share a single turn.
             const Vector3 from = Cell(2, 2);
             player.script = [t, from](SquadController* s) { s->Attack(t, from); };
         }},
        {"shot",
         [&](SquadController*& a) {
             a = Spawn(player, MakeCreature(Kind::Archer, 10.0f, 1.0f, Creature::AttackType::Range), 0, 2, 10);
             SquadController* t = Spawn(enemy, tough(), 6, 2, 10);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"target dies",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 2, 2, 10);
             // Two peasants have 2 * 3 = 6 hit points and the strike deals 10, so nobody is left
             // to retaliate and end the exchange.
             SquadController* t = Spawn(enemy, MakeCreature(Kind::Peasant, 3.0f, 1.0f), 3, 2, 2);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"shot kills",
         [&](SquadController*& a) {
             a = Spawn(player, MakeCreature(Kind::Archer, 10.0f, 5.0f, Creature::AttackType::Range), 0, 2, 10);
             // The same death from a distance: ten archers of damage 5 deal 50, enough to kill 6
             // hit points even if the shot were halved.
             SquadController* t = Spawn(enemy, MakeCreature(Kind::Peasant, 3.0f, 1.0f), 6, 2, 2);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"striker dies from the retaliation",
         [&](SquadController*& a) {
             a = Spawn(player, MakeCreature(Kind::Peasant, 3.0f, 0.1f), 2, 2, 1);
             // Five cyclopes answer with 5 * 30 = 150 against the striker's 3 hit points. The
             // acting squad dies during its own turn, which must still end once.
             SquadController* t = Spawn(enemy, MakeCreature(Kind::Cyclops, 100.0f, 30.0f), 3, 2, 5);
             player.script = [t](SquadController* s) { s->Attack(t); };
         }},
        {"asleep",
         [&](SquadController*& a) {
             a = Spawn(player, melee(), 1, 2, 10);
             a->sleeping = true;
             // The script fails the test when called, which proves that a sleeping squad's turn
             // ends before its side is asked for an order.
             player.script = [](SquadController*) { FAIL() << "a sleeper gets no orders"; };
         }},
        {"flyer's walk aborted on a held cell",
         [&](SquadController*& a) {
             a = Spawn(player, MakeCreature(Kind::Griffin, 10.0f, 1.0f), 0, 2, 10, grid::Movement::Type::Air);
             // A squad of its own side already holds the cell the flyer is sent to, so the walk
             // cannot finish there; the turn has to end all the same.
             Spawn(player, melee(), 2, 2, 10);
             const Vector3 to = Cell(2, 2);
             player.script = [to](SquadController* s) { s->Move(to); };
         }},
        {"flyer's attack walk aborted next to the target",
         [&](SquadController*& a) {
             a = Spawn(player, MakeCreature(Kind::Griffin, 10.0f, 1.0f), 0, 2, 10, grid::Movement::Type::Air);
             SquadController* t = Spawn(enemy, tough(), 2, 2, 10);
             // A second enemy holds (3, 2), the cell the strike is to come from, while the target
             // at (2, 2) lies between it and the flyer. The turn must end once although that cell
             // is never free.
             Spawn(enemy, tough(), 3, 2, 10);
             const Vector3 from = Cell(3, 2);
             player.script = [t, from](SquadController* s) { s->Attack(t, from); };
         }},
    };
    for (const TurnPath& path : paths) {
        SCOPED_TRACE(path.name);
        Fresh();
        SquadController* actor = nullptr;
        path.setup(actor);
        int completions = 0;
        // Subscribed before the turn is given, because some orders, such as defence, end the turn
        // inside GiveTurn.
        actor->onTurnCompleted.Add([&](battle::BattleSquad*) { ++completions; });
        GiveTurn(actor);
        EXPECT_TRUE(StepUntil([this] { return turnsEnded > 0; }));
        // Five more seconds give a second ending, from a late animation or callback, time to show
        // up in the counts.
        StepFor(5.0f);
        EXPECT_EQ(turnsEnded, 1);
        // A sleeper's turn is counted as ended but raises no completion event.
        EXPECT_EQ(completions, actor->sleeping ? 0 : 1);
        EXPECT_EQ(actor->state(), SquadController::State::Passive);
    }
}

// Two peasants have 6 hit points, so a hit of 6 lands exactly on zero. The second hit must not
// raise onDestroyed again, and healing must not bring the squad back.
TEST_F(SquadControllerTest, ADeadSquadDiesOnceAndTakesNoHealing)
{
    SquadController* squad = Spawn(enemy, MakeCreature(Creature::Kind::Peasant, 3.0f, 1.0f), 3, 2, 2);
    int destroyed = 0;
    squad->onDestroyed.Add([&](SquadController*) { ++destroyed; });
    Damage hit;
    hit.value = 6.0f;
    squad->Hit(hit);
    EXPECT_FLOAT_EQ(squad->hitpoints, 0.0f) << "exactly 0 kills";
    EXPECT_EQ(squad->amount(), 0);
    squad->Hit(hit);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(squad->Heal(10.0f), 0);
    EXPECT_FLOAT_EQ(squad->hitpoints, 0.0f);
    // One entry after two hits: the side is told of the death once, and the squad leaves both its
    // list and the map.
    ASSERT_EQ(enemy.removed.size(), 1u);
    EXPECT_TRUE(enemy.squads.empty());
    EXPECT_EQ(manager->GetAgent(map->WorldToMapPoint(Cell(3, 2))), nullptr) << "its cell is free";
    EXPECT_FALSE(map->IsBlocked(3, 2));
}

// At 23 hit points two creatures are whole and the third has 3 of 10. The round start fills only
// that one, giving 30.
TEST_F(SquadControllerTest, RegenerationHealsTheTopCreatureOnly)
{
    auto troll = MakeCreature(Creature::Kind::Minotaur, 10.0f, 1.0f);
    troll->ability = Creature::Ability::Regeneration;
    SquadController* squad = Spawn(enemy, troll, 3, 2, 5);
    squad->hitpoints = 23.0f;
    float delay = 0.0f;
    squad->StartRound(1, delay);
    EXPECT_FLOAT_EQ(squad->hitpoints, 30.0f);
    // Heal returns the number of creatures brought back: 30 rises to the starting 50, which is two
    // more of 10 each, and the rest of the 100 is lost.
    EXPECT_EQ(squad->Heal(100.0f), 2);
    EXPECT_FLOAT_EQ(squad->hitpoints, 50.0f);
}

// Counts the calls a buff's countdown makes.
class CountingSpell final : public battle::MagicSpell
{
    PLATFORM_COMPONENT(CountingSpell)
public:
    float UpdateSpell(SquadController*, float power) override
    {
        // Both counters are only raised, never reset, so a test can compare them after each round.
        ++updates;
        return power;
    }
    void RemoveSpell(SquadController*) override { ++removals; }
    int updates = 0;
    int removals = 0;
};

// A buff is updated once per round and removed in the same round as its last update. The short one
// of time 1 goes in round 1; the long one of time 3 is updated in rounds 1, 2 and 3 and goes in
// the third.
TEST_F(SquadControllerTest, ABuffOfTimeTGetsTUpdatesAndGoesAtTheTth)
{
    SquadController* squad = Spawn(enemy, MakeCreature(Creature::Kind::Dwarf, 10.0f, 1.0f), 3, 2, 5);
    auto* longSpell = platform::Node::Create("Long")->AddComponent<CountingSpell>();
    auto* shortSpell = platform::Node::Create("Short")->AddComponent<CountingSpell>();
    squad->AddBuff({3, MagicBuff::Icon::Armor, longSpell, 0.25f});
    squad->AddBuff({1, MagicBuff::Icon::Haste, shortSpell, 0.5f});
    float delay = 0.0f;
    squad->StartRound(1, delay);
    // The buffs carry 0.25 and 0.5, so 0.5 tells the maximum apart from the sum of 0.75 and from
    // the first one added.
    EXPECT_FLOAT_EQ(delay, 0.5f) << "the longest delay asked for";
    EXPECT_EQ(shortSpell->updates, 1);
    EXPECT_EQ(shortSpell->removals, 1);
    ASSERT_EQ(squad->buffs.size(), 1u);
    EXPECT_EQ(squad->GetBuffTime(longSpell), 2);
    squad->StartRound(2, delay);
    EXPECT_EQ(longSpell->removals, 0);
    squad->StartRound(3, delay);
    EXPECT_EQ(longSpell->updates, 3);
    EXPECT_EQ(longSpell->removals, 1);
    EXPECT_TRUE(squad->buffs.empty());
    // A spell that is no longer on the squad reports a time of 0.
    EXPECT_EQ(squad->GetBuffTime(longSpell), 0);
}

// The setting has to be stored before Spawn, because a squad reads it while it is set up. A value
// of 2 gives a speed of 1.5, and the out-of-range 7 is held to the same 1.5.
TEST_F(SquadControllerTest, GameSpeedSettingIsReadOnceAtSetUp)
{
    platform::Settings().SetInt("gameplay.speed", 2);
    SquadController* fast = Spawn(player, MakeCreature(Creature::Kind::Dwarf, 10.0f, 1.0f), 1, 1, 5);
    platform::Settings().SetInt("gameplay.speed", 7);
    SquadController* clamped = Spawn(player, MakeCreature(Creature::Kind::Dwarf, 10.0f, 1.0f), 1, 3, 5);
    EXPECT_FLOAT_EQ(fast->movement->multiplier, 1.5f);
    EXPECT_FLOAT_EQ(fast->animationSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(clamped->animationSpeed(), 1.5f);
}

// The average of 2 and 5 is 3.5, and four creatures make 14. The opposing side's attack of 3 must
// stay out of it; with it the result would be 56.
TEST_F(SquadControllerTest, ApproximateDamageIsTheAverageTimesAmountOrAlmostNothingAsleep)
{
    auto c = MakeCreature(Creature::Kind::Dwarf, 10.0f, 1.0f);
    c->minDamage = 2.0f;
    c->maxDamage = 5.0f;
    SquadController* squad = Spawn(enemy, c, 3, 2, 4);
    player.attack = 3.0f;
    EXPECT_FLOAT_EQ(squad->GetApproximateDamage(), 14.0f);
    squad->sleeping = true;
    EXPECT_FLOAT_EQ(squad->GetApproximateDamage(), SquadController::MIN_DAMAGE);
    // Divide multiplies the hit points by the rate: 40 * 0.5 = 20. A rate of 3 counts as 1, so
    // dividing can never add hit points.
    squad->Divide(0.5f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 20.0f);
    squad->Divide(3.0f);
    EXPECT_FLOAT_EQ(squad->hitpoints, 20.0f) << "the rate is clamped to 1";
}

// Each army lists the squad in question first, and neither it nor another squad of its kind
// counts. The kinds that remain are averaged with Low as 0, Med as 1 and High as 2; with none left
// the result is High.
TEST(MoralCalculatorTest, AveragesTheTableOverOtherKindsHalvesToEven)
{
    battle::MoralCalculator calculator;
    auto add = [&](Creature::Kind kind, Creature::Faction faction) {
        auto c = std::make_shared<Creature>();
        c->kind = kind;
        c->faction = faction;
        calculator.creatures.push_back(c);
    };
    // Only these four kinds are known to the calculator. The vampire is left out, so its row tests
    // the value of an unknown kind.
    add(Creature::Kind::Peasant, Creature::Faction::Human);
    add(Creature::Kind::Archer, Creature::Faction::Human);
    add(Creature::Kind::Elf, Creature::Faction::Nature);
    add(Creature::Kind::Skeleton, Creature::Faction::Undead);
    using K = Creature::Kind;
    using M = Creature::Morale;
    const gamedata::Squad peasant(K::Peasant, 5);
    struct Case
    {
        std::vector<gamedata::Squad> army;
        M expected;
    };
    // The rows averaging 0.5 and 1.5 belong together: rounding halves up would turn the first into
    // Med, and cutting them off would turn the second into Med. A squad of amount 0 is skipped,
    // otherwise the skeleton would pull the result down to Low.
    const std::vector<Case> cases = {
        {{peasant}, M::High},
        {{peasant, gamedata::Squad(K::Peasant, 3)}, M::High},
        {{peasant, gamedata::Squad(K::Archer, 3)}, M::High},
        {{peasant, gamedata::Squad(K::Elf, 3)}, M::Med},
        {{peasant, gamedata::Squad(K::Elf, 3), gamedata::Squad(K::Skeleton, 3)}, M::Low}, // 0.5 rounds to 0
        {{peasant, gamedata::Squad(K::Archer, 3), gamedata::Squad(K::Elf, 3)}, M::High},  // 1.5 rounds to 2
        {{peasant, gamedata::Squad(K::Skeleton, 0)}, M::High},
        {{peasant, gamedata::Squad(K::Vampire, 2)}, M::Low}, // unknown kinds count 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(calculator.CalculateMorale(peasant, c.army), c.expected);
}

} // namespace
