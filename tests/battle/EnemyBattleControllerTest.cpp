/*
 * Checks how the computer's commander picks spells, targets and moves. Squads are put on a small
 * grid, then a test either asks the commander directly (TryCastSpell, GetDamagePerTurn,
 * GetOptimalTarget) or gives a squad its turn and steps the engine until the turn ends. Choices
 * rest on threat, the damage a squad can deal per turn, where walking time and sleep count against
 * it. Tests that run several set-ups call Fresh and then Sides, so squads and commanders of one
 * case do not reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "tests/support/BattleCommanderFixture.h"

using battle::EnemyBattleController;
using battle::MagicSpell;
using battle::SquadController;
using battle_testing::ArmySide;
using battle_testing::MakeCreature;
using gamedata::Creature;
using platform::Vector3;

namespace {

// Holds one computer side and one plain opposing side. SetUp gives the computer no spells; a test
// that needs them, or a second field, calls Sides again, after which the three pointers refer to
// the new objects.
class EnemyBattleControllerTest : public battle_testing::CommanderTest
{
protected:
    void SetUp() override
    {
        CommanderTest::SetUp();
        Sides({});
    }
    // The magic controller, the spell list and the opponent are in place before StartRound, so the
    // computer's first round begins with everything it needs.
    void Sides(std::vector<MagicSpell::Type> spells)
    {
        magic = MakeMagic();
        player = MakeSide<ArmySide>("Player");
        computer = MakeSide<EnemyBattleController>("Computer");
        computer->magicController = magic;
        computer->debugSpells = std::move(spells);
        Oppose(player, computer);
        computer->StartRound(1);
    }
    // Makes a creature with 10 hit points whose damage and speed the test chooses, so threat and
    // reach differ between squads by these two numbers alone.
    std::shared_ptr<Creature> Kind(Creature::Kind kind, float damage, int32_t speed,
                                   Creature::AttackType type = Creature::AttackType::Melee)
    {
        auto c = MakeCreature(kind, 10.0f, damage, type);
        c->speed = speed;
        return c;
    }
    MagicSpell* Spell(MagicSpell::Type type) { return magic->GetSpellByType(type); }

    battle::MagicController* magic = nullptr;
    ArmySide* player = nullptr;
    EnemyBattleController* computer = nullptr;
};

TEST_F(EnemyBattleControllerTest, HasteGoesToTheFirstOfTheSlowestMeleeSquadsAndNeverToTheFast)
{
    SquadController* four = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 4), 6, 0, 5);
    SquadController* firstThree = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 1, 5);
    SquadController* secondThree = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 2, 5);
    // At speed 1 the shooter would be the slowest of the four if shooters counted; among the melee
    // squads 3 is the lowest, and the first of the two wins.
    Put(computer, Kind(Creature::Kind::Archer, 2.0f, 1, Creature::AttackType::Range), 6, 3, 5);
    MagicSpell* haste = Spell(MagicSpell::Type::Haste);
    ASSERT_TRUE(computer->TryCastSpell(haste));
    EXPECT_EQ(four->GetBuffTime(haste), 0);
    EXPECT_GT(firstThree->GetBuffTime(haste), 0);
    EXPECT_EQ(secondThree->GetBuffTime(haste), 0);

    // A clean field, so the slow squads above cannot be picked. With speeds of 5 and 7 there is no
    // candidate and the cast must report false.
    Fresh();
    Sides({});
    Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 5), 6, 0, 5);
    Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 7), 6, 1, 5);
    EXPECT_FALSE(computer->TryCastSpell(Spell(MagicSpell::Type::Haste))) << "speeds of 5 and more never get haste";
}

TEST_F(EnemyBattleControllerTest, SpellTargetsGoToTheGreatestThreatWithTheFirstOfEqualsAndSleepersAtATenth)
{
    // One decision between two squads, a put on the field before b. The set-up function may be
    // empty when the squads need no change.
    struct Case
    {
        std::string name;
        MagicSpell::Type spell;
        std::function<void(SquadController* a, SquadController* b)> setup;
        int expected; // 0 for a, 1 for b, -1 for no cast
    };
    const std::vector<Case> cases = {
        {"equal threats: the first", MagicSpell::Type::Fireball, [](SquadController*, SquadController*) {}, 0},
        {"the stronger", MagicSpell::Type::Fireball, [](SquadController*, SquadController* b) { b->hitpoints *= 2; },
         1},
        {"a sleeper counts a tenth", MagicSpell::Type::Sleep,
         [](SquadController* a, SquadController*) { a->sleeping = true; }, 1},
        {"slow skips shooters", MagicSpell::Type::Slow, [](SquadController*, SquadController*) {}, 1},
        {"poison skips those already poisoned", MagicSpell::Type::Poison, nullptr, 1},
        {"heal with nobody hurt casts nothing", MagicSpell::Type::Heal, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Sides({});
        // Healing looks at the computer's own squads, the other spells here at the player's, so
        // both squads go on the side the spell can reach.
        const bool ownSide = c.spell == MagicSpell::Type::Heal;
        battle::BattleCommander* side = ownSide ? static_cast<battle::BattleCommander*>(computer) : player;
        // For slow, a is made a shooter: it comes first and would win a tie, so the choice of b
        // shows that it was passed over.
        const bool shooterFirst = c.spell == MagicSpell::Type::Slow;
        SquadController* a = Put(side,
                                 Kind(Creature::Kind::Archer, 2.0f, 3,
                                      shooterFirst ? Creature::AttackType::Range : Creature::AttackType::Melee),
                                 0, 0, 10);
        SquadController* b = Put(side, Kind(Creature::Kind::Peasant, 2.0f, 3), 0, 4, 10);
        // Calling an empty std::function throws, and the poison and heal cases have none.
        if (c.setup)
            c.setup(a, b);
        MagicSpell* spell = Spell(c.spell);
        // With equal threats the first cast takes a. The cast measured below then has to move on
        // to b.
        if (c.spell == MagicSpell::Type::Poison) {
            ASSERT_TRUE(computer->TryCastSpell(spell)) << "the first cast poisons a";
        }
        // Packs who already carries the spell into one number: 1 for a, 2 for b, 3 for both. The
        // poison case expects 1, that is a alone.
        const int before = (a->GetBuffTime(spell) > 0 ? 1 : 0) + (b->GetBuffTime(spell) > 0 ? 2 : 0);
        // Hit points are read before the cast, as a fireball takes effect while the engine steps
        // afterwards.
        const float hpA = a->hitpoints;
        const float hpB = b->hitpoints;
        const bool cast = computer->TryCastSpell(spell);
        EXPECT_EQ(cast, c.expected >= 0);
        if (c.expected < 0) {
            continue;
        }
        StepFor(1.0f);
        SquadController* chosen = c.expected == 0 ? a : b;
        SquadController* other = c.expected == 0 ? b : a;
        if (c.spell == MagicSpell::Type::Fireball) {
            EXPECT_LT(chosen->hitpoints, c.expected == 0 ? hpA : hpB);
            EXPECT_EQ(other->hitpoints, c.expected == 0 ? hpB : hpA);
        } else {
            EXPECT_GT(chosen->GetBuffTime(spell), 0);
            // After two poison casts the other squad still carries the first one, so its buff time
            // is not expected to be 0; the value noted before the cast is checked instead.
            if (c.spell != MagicSpell::Type::Poison) {
                EXPECT_EQ(other->GetBuffTime(spell), 0);
            } else {
                EXPECT_EQ(before, 1);
            }
        }
    }
}

TEST_F(EnemyBattleControllerTest, ASpellWithoutTargetIsDroppedAndTheOtherCastInTheSameTurn)
{
    Sides({MagicSpell::Type::Heal, MagicSpell::Type::Fireball});
    SquadController* mine = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 2, 5);
    SquadController* theirs = Put(player, Kind(Creature::Kind::Peasant, 2.0f, 3), 0, 2, 5);
    const float before = theirs->hitpoints;
    // Fixes the commander's random picks. The first draw is among two spells and takes index 0,
    // the heal; once that is dropped, one spell is left and the second draw has a range of one.
    platform::ScriptedRandom draws;
    draws.PushInt(0, 2, 0); // heal first: nobody is hurt
    draws.PushInt(0, 1, 0); // then the fireball
    platform::Random::SetSource(&draws);
    GiveTurn(mine);
    StepFor(0.3f);
    // The scripted source is a local of this test, so it is taken out before it goes out of scope.
    // Both draws have been made by now, within the first 0.3 s.
    platform::Random::SetSource(nullptr);
    EXPECT_EQ(draws.Remaining(), 0u);
    EXPECT_EQ(computer->spellcastsCount(), 0);
    StepFor(0.5f);
    EXPECT_LT(theirs->hitpoints, before) << "the fireball landed";
    // The squad acts only after the cast's wait.
    StepFor(1.5f);
    // By now 2.3 s have passed since the turn was given, and the squad still stands on its
    // starting cell.
    EXPECT_EQ(mine->position(), Cell(6, 2));
    EXPECT_TRUE(StepUntil([&] { return turnsEnded > 0; }, 10.0f));
}

TEST_F(EnemyBattleControllerTest, ASideWithoutSpellsActsAfterAQuarterSecondAndDefendsWithNoReachableTarget)
{
    SquadController* mine = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 2, 5);
    Put(player, Kind(Creature::Kind::Peasant, 2.0f, 3), 0, 2, 5);
    // The player's squad walled in.
    for (const auto& p : std::vector<battle::BattleMap::Point>{{0, 1}, {1, 2}, {0, 3}, {0, 1}, {1, 1}, {1, 3}})
        map->SetStaticObstacle(p.x, p.y, true);
    GiveTurn(mine);
    // The two waits end at 0.2 and 0.3 s, on either side of the quarter second.
    StepFor(0.2f);
    EXPECT_EQ(turnsEnded, 0);
    StepFor(0.1f);
    EXPECT_EQ(turnsEnded, 1);
    EXPECT_TRUE(mine->defensePose());
}

TEST_F(EnemyBattleControllerTest, ThreatDividesByTurnsOfWalkInFractions)
{
    SquadController* s = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 5, 2, 5);
    SquadController* walker = Put(player, Kind(Creature::Kind::Peasant, 4.0f, 2), 0, 2, 5);
    SquadController* archer = Put(player, Kind(Creature::Kind::Archer, 4.0f, 2, Creature::AttackType::Range), 0, 4, 5);
    // Four cells to the square next to s at speed 2: one and a half turns.
    ASSERT_EQ(map->GetPath(walker->position(), s, walker->movementType()).size(), 4u);
    // A divisor of 1.5 tells fractions from whole turns, which would give 1 or 2.
    EXPECT_FLOAT_EQ(computer->GetDamagePerTurn(walker, s), walker->GetApproximateDamage() / 1.5f);
    EXPECT_FLOAT_EQ(computer->GetDamagePerTurn(archer, s), archer->GetApproximateDamage()) << "a shooter: in full";
    walker->sleeping = true;
    // A sleeper's threat is a fixed value that depends neither on its damage nor on its distance,
    // which is why two sleepers tie below.
    EXPECT_FLOAT_EQ(computer->GetDamagePerTurn(walker, s), EnemyBattleController::SLEEPING_THREAT);
    EXPECT_EQ(computer->GetOptimalTarget(s, {walker, archer}), archer);
    archer->sleeping = true;
    EXPECT_EQ(computer->GetOptimalTarget(s, {walker, archer}), walker) << "equal threats: the first";
}

TEST_F(EnemyBattleControllerTest, AWalkerShortOfItsTargetGoesAsFarAsItCanOrStrikesWhoStandsThere)
{
    for (const bool bystander : {false, true}) {
        SCOPED_TRACE(bystander ? "a player squad next to the reach" : "nobody next to the reach");
        Fresh();
        Sides({});
        SquadController* mine = Put(computer, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 0, 5);
        SquadController* target = Put(player, Kind(Creature::Kind::Peasant, 9.0f, 1), 0, 4, 5);
        const std::vector<Vector3> path = map->GetPath(mine->position(), target, mine->movementType());
        // With a speed of 3 the squad gets as far as the third cell, index 2, as the path does not
        // count the starting cell. More than three cells means the target is out of reach this
        // turn.
        ASSERT_GT(path.size(), 3u);
        const Vector3 reach = path[2];
        SquadController* hit = nullptr;
        if (bystander) {
            // A weak squad beside the reach, off the path.
            for (int x = 0; x < 7 && !hit; ++x)
                for (int y = 0; y < 5 && !hit; ++y) {
                    const Vector3 c = Cell(x, y);
                    // The bystander must touch the cell where the walk ends but not the target.
                    if (!map->IsPointsConnected(c, reach) || map->IsPointsConnected(c, target->position()))
                        continue;
                    // A squad on the path or on the walker's own cell would change the walk being
                    // tested.
                    if (std::find(path.begin(), path.end(), c) != path.end() || c == mine->position())
                        continue;
                    hit = Put(player, Kind(Creature::Kind::Peasant, 1.0f, 1), x, y, 5);
                }
            ASSERT_NE(hit, nullptr);
            // The new squad is an obstacle too, so the path is asked for again and must still pass
            // through the same cell on its third step.
            ASSERT_EQ(map->GetPath(mine->position(), target, mine->movementType())[2], reach);
        }
        const float before = hit ? hit->hitpoints : 0.0f;
        GiveTurn(mine);
        ASSERT_TRUE(StepUntil([&] { return turnsEnded > 0; }, 20.0f));
        // Compared as grid points, so small differences in world position do not matter.
        EXPECT_EQ(map->WorldToMapPoint(mine->position()), map->WorldToMapPoint(reach));
        if (hit) {
            EXPECT_LT(hit->hitpoints, before);
        }
    }
}

TEST_F(EnemyBattleControllerTest, ARangedSquadHemmedInFightsTheMostDangerousNeighbourInMelee)
{
    SquadController* archer =
        Put(computer, Kind(Creature::Kind::Archer, 2.0f, 3, Creature::AttackType::Range), 6, 2, 5);
    // By far the greatest damage on the field, but out of reach behind the others; a choice by
    // damage alone would fall on this squad.
    Put(player, Kind(Creature::Kind::Peasant, 50.0f, 3), 0, 2, 5);
    Put(player, Kind(Creature::Kind::Peasant, 1.0f, 3), 5, 2, 5);
    SquadController* strongest = Put(player, Kind(Creature::Kind::Peasant, 3.0f, 3), 6, 1, 5);
    Put(player, Kind(Creature::Kind::Peasant, 2.0f, 3), 6, 3, 5);
    // Enemies on the neighbouring cells turn the shooter's attack into melee. The test relies on
    // this before it gives the turn.
    ASSERT_EQ(archer->attackType(), Creature::AttackType::Melee);
    const float before = strongest->hitpoints;
    GiveTurn(archer);
    ASSERT_TRUE(StepUntil([&] { return turnsEnded > 0; }, 20.0f));
    EXPECT_LT(strongest->hitpoints, before) << "the walled-off far squad threatens nothing";
    EXPECT_EQ(archer->position(), Cell(6, 2));
}

} // namespace
