/*
 * Checks the rules a commander applies to its squads: when a shooter may fire, what blocks its
 * line of fire, how losses are counted and what happens when a squad is destroyed. One test covers
 * the battle cursor instead. The fixture sets up two opposing sides, and Melee() and Shooter()
 * place squads of 5 on the map. The tests then question the side directly, without running a
 * battle.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/BattleCursor.h"
#include "battle/BattlefieldGenerator.h"
#include "tests/support/BattleCommanderFixture.h"

using battle::BattleCursor;
using battle::SquadController;
using battle_testing::ArmySide;
using battle_testing::MakeCreature;
using gamedata::Creature;
using platform::Vector3;

namespace {

class BattleCommanderTest : public battle_testing::CommanderTest
{
protected:
    void SetUp() override
    {
        CommanderTest::SetUp();
        us = MakeSide<ArmySide>("Us");
        them = MakeSide<ArmySide>("Them");
        Oppose(us, them);
    }
    SquadController* Melee(battle::BattleCommander* side, int32_t x, int32_t y)
    {
        return Put(side, MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f), x, y, 5);
    }
    SquadController* Shooter(battle::BattleCommander* side, int32_t x, int32_t y)
    {
        return Put(side, MakeCreature(Creature::Kind::Archer, 10.0f, 2.0f, Creature::AttackType::Range), x, y, 5);
    }

    ArmySide* us = nullptr;
    ArmySide* them = nullptr;
};

TEST_F(BattleCommanderTest, AShooterWithAnEnemyNextToItCannotShootWhileAFriendDoesNotMatter)
{
    SquadController* archer = Shooter(us, 2, 2);
    EXPECT_TRUE(us->IsAvailableRangeAttack(archer));
    Melee(us, 3, 2);
    EXPECT_TRUE(us->IsAvailableRangeAttack(archer)) << "a friendly neighbour";
    // Nothing is refreshed between the checks, so the answer has to follow from where the squads
    // stand at the moment of asking.
    Melee(them, 2, 1);
    EXPECT_FALSE(us->IsAvailableRangeAttack(archer)) << "an enemy neighbour";
}

TEST_F(BattleCommanderTest, TheLineOfFireIsBlockedByTheTargetsSideAndWallsOnly)
{
    struct Case
    {
        std::string name;
        bool blockerOnTargetsSide;
        int32_t bx, by;
        // The expected result of CheckObstacles(), where true means that something is in the way.
        bool blocked;
    };
    // The shooter at (0, 2), the target at (4, 2): the row between them is the line.
    const std::vector<Case> cases = {
        {"the target's friend in between", true, 2, 2, true},
        {"the shooter's friend in the same place", false, 2, 2, false},
        {"beside the shooter", true, 0, 1, false},
        {"beside the target", true, 4, 3, false},
        {"behind the target", true, 5, 2, false},
        {"next to the line, a row off it", true, 2, 1, false},
        {"in front of the shooter", true, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over, so that the blocker of the case before cannot affect it. The
        // sides have to be made again afterwards, before squads are placed on them.
        Fresh();
        us = MakeSide<ArmySide>("Us");
        them = MakeSide<ArmySide>("Them");
        Oppose(us, them);
        SquadController* archer = Shooter(us, 0, 2);
        SquadController* target = Melee(them, 4, 2);
        Melee(c.blockerOnTargetsSide ? them : us, c.bx, c.by);
        EXPECT_EQ(us->CheckObstacles(archer, target), c.blocked);
    }
}

TEST_F(BattleCommanderTest, AStandingWallBlocksTheShotUntilItFalls)
{
    SquadController* archer = Shooter(us, 0, 2);
    SquadController* target = Melee(them, 4, 2);
    platform::Node* wallNode = platform::Node::Create("Wall");
    wallNode->SetPosition(Cell(2, 2));
    auto* wall = wallNode->AddComponent<battle::MapObstacle>();
    map->obstacles().emplace_back(wall);
    EXPECT_TRUE(us->CheckObstacles(archer, target));
    // Emptying the map's obstacle list plays the part of the fall; both squads stay where they
    // are, so the list alone changes the answer.
    map->obstacles().clear();
    EXPECT_FALSE(us->CheckObstacles(archer, target));
}

TEST_F(BattleCommanderTest, LossesAreCountedPerSlotEvenForARepeatedKind)
{
    // The list holds what each slot set out with, and a squad's slot number ties it to its entry.
    // With three slots of one kind, matching losses by kind would mix them up.
    us->list = {gamedata::Squad(Creature::Kind::Peasant, 20), gamedata::Squad(Creature::Kind::Peasant, 20),
                gamedata::Squad(Creature::Kind::Peasant, 20), gamedata::Squad()};
    const auto peasant = MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f);
    SquadController* first = Put(us, peasant, 0, 0, 20);
    first->slot = 0;
    SquadController* second = Put(us, peasant, 0, 1, 20);
    second->slot = 1;
    SquadController* third = Put(us, peasant, 0, 2, 20);
    third->slot = 2;
    // At 10 hitpoints a creature, 70 leave 7 alive, so the slot has lost 20 - 7 = 13.
    second->hitpoints = 70.0f;
    third->Destroy();
    EXPECT_EQ(us->GetLosses(0), 0);
    EXPECT_EQ(us->GetLosses(1), 13) << "a slot of 20 whose squad ends with 7";
    EXPECT_EQ(us->GetLosses(2), 20) << "a slot whose squad was destroyed";
    EXPECT_EQ(us->GetLosses(3), 0) << "an empty slot";
    // The destroyed squad has left the side, yet its slot still reports 20 lost, because the list
    // keeps the starting amount.
    EXPECT_EQ(us->squads.size(), 2u);
}

// Amounts and leaders' values at the ends of the integer range (a hand-edited save, a broken table) saturate.
TEST_F(BattleCommanderTest, SquadsLossesAndSideValuesAtTheEndsOfTheRangeSaturate)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    us->list = {gamedata::Squad(Creature::Kind::Peasant, kMax)};
    // The side's speed counts towards the squad's, so a plain sum would overflow here.
    us->speed = kMax;
    SquadController* horde = Put(us, MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f), 0, 0, kMax);
    horde->slot = 0;
    EXPECT_EQ(horde->amount(), kMax);
    EXPECT_EQ(horde->speed(), kMax);
    // The end of a slow gives the speed back; at the top of the range there is nothing to give.
    battle::MagicController* magic = MakeMagic();
    magic->spells[static_cast<size_t>(battle::MagicSpell::Type::Slow)]->RemoveSpell(horde);
    EXPECT_EQ(horde->speed(), kMax);
    EXPECT_EQ(us->GetLosses(0), 0);
    gamedata::Damage blow;
    // Half of the hitpoints kills part of the horde, so the loss has to lie strictly between 0 and
    // the maximum. The second blow takes all the hitpoints that are left and brings the loss to
    // the full amount.
    blow.value = horde->hitpoints * 0.5f;
    horde->Hit(blow);
    EXPECT_GT(us->GetLosses(0), 0);
    EXPECT_LT(us->GetLosses(0), kMax);
    blow.value = horde->hitpoints;
    horde->Hit(blow);
    EXPECT_EQ(us->GetLosses(0), kMax);

    auto* enemy = MakeSide<battle::EnemyBattleController>("Enemy");
    const auto peasant = MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f);
    // A sum that wrapped round would land at the opposite end of the morale scale, so both
    // extremes are tried.
    enemy->morale = kMax;
    EXPECT_EQ(enemy->GetMorale(*peasant), Creature::Morale::High);
    enemy->morale = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(enemy->GetMorale(*peasant), Creature::Morale::Low);
}

TEST_F(BattleCommanderTest, ASquadDestroyedLeavesTheSideBeforeTheSideSaysSo)
{
    SquadController* squad = Melee(us, 0, 0);
    // Starts at a count the side cannot have, so a 0 afterwards must come from the callback.
    // Reading the size there shows that the squad is off the list before the event is raised.
    size_t left = 99;
    int removed = 0;
    us->onSquadRemoved.Add([&](battle::BattleSide* side, battle::BattleSquad* s) {
        ++removed;
        left = side->squads.size();
        EXPECT_EQ(s, squad);
    });
    squad->Destroy();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(left, 0u);
}

TEST_F(BattleCommanderTest, TheCursorPointsAtItsTargetAndIsMirroredTowardsTheLeft)
{
    platform::Node* node = platform::Node::Create("Cursor");
    platform::Node* view = platform::Node::Create("View", node);
    auto* cursor = node->AddComponent<BattleCursor>();
    cursor->viewTransform = view;
    cursor->cursorRenderer = view->AddComponent<platform::MeshRenderer>();
    cursor->meshFilter = view->AddComponent<platform::MeshFilter>();
    // Separate objects, so that a pointer shows which index was picked: 0 for Sword, 2 for
    // BrokenArrow.
    for (int i = 0; i < 4; ++i)
        cursor->meshes.push_back(std::make_shared<platform::Mesh>());
    cursor->Hide();

    cursor->Show({2, 2}, {3, 2}, BattleCursor::Type::Sword);
    EXPECT_TRUE(cursor->shown());
    EXPECT_FLOAT_EQ(view->localScale().x, 1.0f);
    // The view is shifted from the cursor's node towards the second cell. For a neighbour in the
    // same row the shift lies along x, so x takes the full radius.
    EXPECT_NEAR(view->localPosition().x, BattleCursor::RADIUS_RATE * battle::BattleMap::HEX_RADIUS, 1e-4f);
    EXPECT_EQ(cursor->meshFilter->sharedMesh(), cursor->meshes[0]);

    cursor->Show({2, 2}, {1, 2}, BattleCursor::Type::BrokenArrow);
    EXPECT_FLOAT_EQ(view->localScale().x, -1.0f) << "towards the left";
    EXPECT_EQ(cursor->meshFilter->sharedMesh(), cursor->meshes[2]);
    // Straight up is not to the right: mirrored too.
    cursor->Show({2, 2}, Vector3(0.0f, 1.0f, 0.0f), BattleCursor::Type::Wand);
    EXPECT_FLOAT_EQ(view->localScale().x, -1.0f);
    cursor->Hide();
    EXPECT_FALSE(cursor->shown());
}

} // namespace
