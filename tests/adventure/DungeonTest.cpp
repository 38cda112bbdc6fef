/*
 * Covers both states of a dungeon: while free it keeps guards and serves as a gate after its
 * cooldown, and once captured it is a ruin where an undead nomad group settles and can be hired.
 * The dungeon reads its own record and finds nomads through the population controller, so a test
 * puts nomads into the records before MakeDungeon, or initialises the population again after
 * adding some. Weeks raised on the clock drive the cooldown, the growth and the nomad's departure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "adventure/Dungeon.h"
#include "tests/adventure/BuildingFixture.h"

using namespace adventure_testing;
using adventure::Dungeon;

namespace {

class DungeonTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeIsland();
    }

    // The population is initialised before the dungeon, so the nomads are known by the time the
    // dungeon can ask for one. View 0 is the intact look and view 1 the ruins.
    Dungeon* MakeDungeon(int32_t level, bool captured, int32_t cooldown = 0)
    {
        gamedata::ScenarioData::Dungeon& record = records().AddNewDungeon(5, 3, level, 0, 0);
        record.captured = captured;
        record.cooldown = cooldown;
        dungeon = Make<Dungeon>("Dungeon", {5, 3});
        for (const char* name : {"Intact", "Ruins"})
            dungeon->views.emplace_back(platform::Node::Create(name, dungeon->node()));
        dungeon->weeklyArmyGrowth = 25;
        population->Init(scenario);
        dungeon->Init(record, scenario);
        return dungeon;
    }
    // Undead groups of ranks 0 and 1, unsettled.
    void AddUndeadNomads() { records().population.nomads = {{kUndead, 12}, {gamedata::Creature::Kind(16), 5}}; }
    gamedata::ScenarioData::Dungeon& record() { return *records().GetDungeon(dungeon->id()); }
    // The reference holds only while the nomad list is neither replaced nor extended.
    gamedata::ScenarioData::Population::Nomad& nomad(size_t i) { return records().population.nomads[i]; }

    Dungeon* dungeon = nullptr;
};

// A stored cooldown of 0 is lifted to 1 for a free dungeon. The second week shows that the count
// stops at 0, while resources grow in both weeks, 2 x 25.
TEST_F(DungeonTest, AFreeDungeonStartsOutOfGateUseForAWeek)
{
    MakeDungeon(0, false, 0);
    EXPECT_EQ(dungeon->cooldown(), 1);
    EXPECT_FALSE(dungeon->isGateAvailable());
    Week();
    EXPECT_EQ(dungeon->cooldown(), 0);
    EXPECT_TRUE(dungeon->isGateAvailable());
    Week();
    EXPECT_EQ(dungeon->cooldown(), 0);
    EXPECT_EQ(record().resources, 50);
    EXPECT_EQ(dungeon->GetTag(), "Dungeon");
    EXPECT_TRUE(dungeon->views[0]->activeSelf());
}

TEST_F(DungeonTest, TheGuardsAreRaisedThreeLevelsUpWithWhatTheyGained)
{
    MakeDungeon(1, false, 2);
    EXPECT_EQ(dungeon->cooldown(), 2) << "a longer cooldown is kept";
    Week();
    const std::vector<gamedata::Squad> squads = dungeon->GetSquads();
    ASSERT_EQ(squads.size(), 5u);
    EXPECT_EQ(squads[0].kind, kUndead);
    // Level 1 is raised as level 4, worth 500. One week adds 25, and 525 at a price of 10 gives 52
    // with the rest dropped.
    EXPECT_EQ(squads[0].amount, (Worth(4) + 25) / 10);
}

TEST_F(DungeonTest, RuinsSettleANomadOnTheFirstAskAndKeepIt)
{
    AddUndeadNomads();
    MakeDungeon(0, true, 0);
    EXPECT_EQ(dungeon->GetTag(), "Ruins");
    EXPECT_FALSE(dungeon->views[0]->activeSelf());
    EXPECT_TRUE(dungeon->views[1]->activeSelf());
    EXPECT_EQ(dungeon->cooldown(), 0) << "ruins never serve as a gate";
    EXPECT_FALSE(dungeon->isGateAvailable());

    // A count other than zero is needed here for the reset on settling to be visible.
    nomad(0).counter = 4;
    interfaces::BarrackModel* model = dungeon;
    ASSERT_EQ(model->GetCreature(), army->creatures[15].get());
    EXPECT_EQ(nomad(0).structure, dungeon->id());
    EXPECT_EQ(nomad(0).counter, 0) << "settling starts the count again";
    dungeon->Recruit(5);
    EXPECT_EQ(model->GetCreatureAmount(), 7);
    // Asking for 50 when 7 are left takes those 7 and stops at zero.
    dungeon->Recruit(50);
    EXPECT_EQ(model->GetCreatureAmount(), 0);
    EXPECT_FALSE(nomad(1).settled());
}

TEST_F(DungeonTest, TheRuinsNomadLeavesByAChanceThatGrowsWithItsWeeks)
{
    struct Case
    {
        int32_t counter;
        float draw;
        bool leaves;
    };
    // counter x 0.25: 0.75 after three weeks; from the fourth only a draw of exactly 1 keeps it, from the fifth none.
    for (const Case& c : {Case{3, 0.74f, true}, Case{3, 0.76f, false}, Case{1, 0.24f, true}, Case{1, 0.26f, false},
                          Case{4, 1.0f, false}, Case{5, 1.0f, true}}) {
        SCOPED_TRACE(c.counter);
        records().population.nomads = {{kUndead, 12}};
        MakeDungeon(0, true);
        // The first ask is what settles the nomad; without it there would be nobody to leave.
        dungeon->GetCreature();
        // The chance uses the count as set here, before the week adds to it. With 1 the chance is
        // 0.25, which separates draws of 0.24 and 0.26; a count raised first would give 0.5 and
        // let both leave.
        nomad(0).counter = c.counter;
        PinnedRandom random;
        random->PushValue(c.draw);
        Week();
        // Exactly one draw is used for the week, so the pinned value is the one that decided.
        EXPECT_EQ(random.left(), 0u);
        EXPECT_EQ(nomad(0).settled(), !c.leaves);
        platform::Destroy(dungeon->node());
    }
}

TEST_F(DungeonTest, ANomadSettledBeforeIsFoundAgainOnAWorldStart)
{
    AddUndeadNomads();
    // The first dungeon added has id 0, so this nomad already belongs to the dungeon made below.
    // The amount of 5 is its own, and the count staying at 2 shows that it was not settled afresh.
    nomad(1).Settle(0);
    nomad(1).counter = 2;
    MakeDungeon(0, true);
    EXPECT_EQ(dungeon->GetCreatureAmount(), 5);
    EXPECT_EQ(nomad(1).counter, 2);
    EXPECT_FALSE(nomad(0).settled());
}

TEST_F(DungeonTest, RuinsWithNobodyLeftOfferNothingAndTryAgainLater)
{
    // A human group does not suit the ruins, so to them the list is as good as empty.
    records().population.nomads = {{kHuman, 12}};
    MakeDungeon(0, true);
    EXPECT_EQ(dungeon->GetCreature(), nullptr);
    EXPECT_EQ(dungeon->GetCreatureAmount(), 0);
    EXPECT_EQ(dungeon->GetDescription(), "NoAvailableUnits");
    records().population.nomads.emplace_back(kUndead, 12);
    // The second Init makes the added group known to the population. The ruins keep no memory of
    // the failed ask and settle it on the next one.
    population->Init(scenario);
    EXPECT_EQ(dungeon->GetCreatureAmount(), 12);
    EXPECT_EQ(dungeon->GetDescription(), "UnitsAvailable");
}

// At level 0 the results fit 1 + 4 x progress with ties going to the even neighbour: 0.375 gives
// 2.5 and so 2, while 0.625 gives 3.5 and so 4. Level 3 at full progress stops at 5, and a
// progress of -1 counts as 0, which leaves level 2 with 3.
TEST_F(DungeonTest, TheHighestLevelHiredFollowsTheProgress)
{
    struct Case
    {
        int32_t level;
        float progress;
        int32_t maxLevel;
    };
    for (const Case& c : {Case{1, 0.5f, 4}, Case{0, 0.375f, 2}, Case{3, 1.0f, 5}, Case{0, 0.0f, 1}, Case{0, 0.625f, 4},
                          Case{2, -1.0f, 3}})
        EXPECT_EQ(adventure::Barrack::MaxLevel(c.level, c.progress), c.maxLevel) << c.level << " " << c.progress;
}

TEST_F(DungeonTest, AKnightLeavesTheGateOnTheNearestFreeCell)
{
    MakeDungeon(0, false);
    const Point gate = CellOf(dungeon->interactPoint());
    ASSERT_EQ(CellOf(*dungeon->GetGatePoint(grid::Movement::Type::Land)), gate);

    auto* standing = Make<grid::Movement>("Gang", gate);
    // The gate cell counts as taken only once the manager has accepted the mover; placing the node
    // there is not enough.
    ASSERT_TRUE(manager->AddMovement(standing));
    const std::optional<Vector3> moved = dungeon->GetGatePoint(grid::Movement::Type::Land);
    ASSERT_TRUE(moved);
    const Point cell = CellOf(*moved);
    EXPECT_NE(cell, gate);
    EXPECT_EQ(std::abs(cell.x - gate.x) + std::abs(cell.y - gate.y), 1) << "a side neighbour of the gate";
    EXPECT_TRUE(map->CheckPoint(*moved, grid::Movement::Type::Land));

    // The movement type steers the search: a mover on water gets a water cell from the same gate.
    const std::optional<Vector3> afloat = dungeon->GetGatePoint(grid::Movement::Type::Water);
    ASSERT_TRUE(afloat);
    EXPECT_TRUE(map->CheckTileType(*afloat, worldgen::WorldGenerator::WATER));
}

} // namespace
