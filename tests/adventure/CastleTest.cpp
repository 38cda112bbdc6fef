/*
 * Follows a castle through its garrison, weekly growth, sieges, capture, looks and screen model,
 * and checks the squads generated for a capital. A castle component works on a record in the
 * scenario data, so the tests act on the component or raise a week and then read the record.
 * Growth gathers in the record as resources and becomes creatures when GetSquads is called, which
 * is why the order of weeks and looks matters in these tests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/adventure/BuildingFixture.h"
#include "worldmap/MapTile.h"

using namespace adventure_testing;
using adventure::Castle;
using Faction = gamedata::ScenarioData::Castle::Faction;

namespace {

class CastleTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeIsland();
    }

    // Faction, growth rates, colours, materials and renderers are all set before Init, which
    // already gives the castle its look. Every call adds another record and moves the castle and
    // walls pointers to the newest component.
    Castle* MakeCastle(int32_t level, Faction faction = Faction::None, int32_t resources = 0)
    {
        gamedata::ScenarioData::Castle& record = records().AddNewCastle(3, 2, "Croft", level, resources, 40);
        record.faction = faction;
        castle = Make<Castle>("Castle", {3, 2});
        // The two rates differ so that a test can tell from the sum which one was used.
        castle->weeklyArmyGrowth = 30;
        castle->weeklyGarrisonGrowth = 7;
        // Indexed by owner: entry 1 is the hero's flag and entry 2 the undead one.
        castle->flagColors = {platform::Color{0, 0, 0, 1}, platform::Color{0, 0, 1, 1}, platform::Color{1, 0, 0, 1}};
        castle->defaultMaterial = std::make_shared<platform::Material>();
        castle->creepedMaterial = std::make_shared<platform::Material>();
        walls = castle->node()->AddComponent<platform::MeshRenderer>();
        castle->castleRenderers.emplace_back(walls);
        castle->Init(record, scenario);
        return castle;
    }
    // Looks the record up by the castle's id each time, so no reference is held while records are
    // added.
    gamedata::ScenarioData::Castle& record() { return *records().GetCastle(castle->id()); }
    platform::Color flag() { return castle->flagMaterial()->GetColor(platform::Material::kColor); }

    Castle* castle = nullptr;
    platform::MeshRenderer* walls = nullptr;
};

// Level 2 is raised as level 7, worth 800. With the saved 50 that makes 850, or 85 creatures at a
// price of 10.
TEST_F(CastleTest, FirstLookRaisesAGarrisonFiveLevelsUpWithTheSavedResources)
{
    MakeCastle(2, Faction::None, 50);
    const std::vector<gamedata::Squad> squads = castle->GetSquads();
    ASSERT_EQ(squads.size(), 5u);
    EXPECT_EQ(squads[0].amount, (Worth(7) + 50) / 10);
    EXPECT_EQ(record().resources, 0);
    EXPECT_EQ(castle->GetSquads()[0].amount, squads[0].amount) << "a second look raises nothing new";
}

TEST_F(CastleTest, WeeklyGrowthFollowsTheOwner)
{
    struct Case
    {
        Faction faction;
        int32_t perWeek;
    };
    for (const Case& c : {Case{Faction::None, 30}, Case{Faction::Hero, 7}, Case{Faction::Undead, 30}}) {
        SCOPED_TRACE(static_cast<int>(c.faction));
        MakeCastle(1, c.faction);
        Week();
        Week();
        EXPECT_EQ(record().resources, 2 * c.perWeek);
        EXPECT_EQ(record().reward, 2 * c.perWeek);
        // Clears the cell, so the next case does not share it with this castle.
        platform::Destroy(castle->node());
    }
}

TEST_F(CastleTest, GrowthTurnsIntoCreaturesAtTheNextLookOnly)
{
    MakeCastle(0);
    const int32_t first = castle->GetSquads()[0].amount;
    Week();
    Week();
    EXPECT_EQ(record().squads[0].amount, first) << "nothing grows until somebody looks";
    // Two weeks at 30 leave 60 resources, which buy six creatures at 10 each.
    EXPECT_EQ(castle->GetSquads()[0].amount, first + 6);
    EXPECT_EQ(record().resources, 0);
}

TEST_F(CastleTest, AnEmptiedGarrisonIsNotRaisedAgain)
{
    MakeCastle(0, Faction::Hero);
    // An empty list given to InitSquads still counts as a garrison that was raised, so the look
    // below returns five slots with nobody in them. After a capture the record's list is empty
    // instead, and the next look raises a new garrison.
    record().InitSquads({});
    Week();
    const std::vector<gamedata::Squad> squads = castle->GetSquads();
    ASSERT_EQ(squads.size(), 5u);
    EXPECT_TRUE(castle->isEmpty());
    EXPECT_EQ(record().resources, 0) << "the resources are spent on squads that are not there";
}

// Each squad takes the full 75 rather than a share of it. Ten creatures with 10 hit points hold
// 100, so 25 are left, and 2.5 creatures count as 3. Seven hold 70 and are wiped out. The second
// blow of 75 meets only 30 and empties the castle, which is when Siege returns true.
TEST_F(CastleTest, SiegeTakesThePowerFromEverySquad)
{
    MakeCastle(0);
    record().InitSquads({{kHuman, 10}, {kUndead, 7}, {kHuman, 0}});
    EXPECT_FALSE(castle->Siege(75.0f));
    EXPECT_EQ(record().squads[0].amount, 3);
    EXPECT_EQ(record().squads[1].amount, 0);
    EXPECT_EQ(record().squads[2].amount, 0);
    EXPECT_FALSE(castle->Siege(0.0f));
    EXPECT_EQ(record().squads[0].amount, 3) << "no power, no losses";
    EXPECT_TRUE(castle->Siege(75.0f));
    // A garrison too large for a float to tell a blow apart saturates instead of wrapping.
    record().InitSquads({{kHuman, std::numeric_limits<int32_t>::max()}});
    EXPECT_FALSE(castle->Siege(75.0f));
    EXPECT_EQ(record().squads[0].amount, std::numeric_limits<int32_t>::max());
}

TEST_F(CastleTest, KnightsBesiegeOnlyAHeroCastleWithSomebodyInside)
{
    struct Case
    {
        Faction faction;
        std::vector<gamedata::Squad> garrison;
        bool siegeable;
    };
    const Case cases[] = {
        {Faction::Hero, {{kHuman, 4}, {kHuman, 0}}, true},
        {Faction::Hero, {{kHuman, 0}, {kHuman, 0}}, false}, // taken by the hero, nobody placed in it
        {Faction::Hero, {}, false},
        {Faction::None, {{kHuman, 4}}, false}, // a neutral castle is taken on arrival
        {Faction::Undead, {{kUndead, 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.faction));
        MakeCastle(1, c.faction);
        record().InitSquads(c.garrison);
        // The knights see the castle only through the siege interface.
        auto* target = dynamic_cast<adventure::SiegeTarget*>(static_cast<gamedata::Structure*>(castle));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->IsSiegeable(), c.siegeable);
        platform::Destroy(castle->node());
    }
}

// A siege does not raise the garrison as a look does. With no squads in the record a power of 1 is
// enough, and the 500 resources bring up no defenders.
TEST_F(CastleTest, SiegeOfAGarrisonNeverRaisedEndsAtOnce)
{
    MakeCastle(3, Faction::None, 500);
    EXPECT_TRUE(castle->Siege(1.0f));
    EXPECT_TRUE(record().squads.empty());
}

TEST_F(CastleTest, CaptureDropsTheGarrisonAndRaisesAnUndeadOneWithTheResourcesKept)
{
    MakeCastle(1);
    castle->GetSquads();
    int told = 0;
    // Adding 100 for a wrong castle lets the single check for 1 prove both that the event came
    // once and that it carried this castle.
    castle->onCastleCaptured.Add([&](Castle* captured) { told += captured == castle ? 1 : 100; });
    // The argument says whether the castle is now captured; false leaves the neutral owner in
    // place and tells nobody.
    castle->SetCaptured(false);
    EXPECT_EQ(record().faction, Faction::None);
    EXPECT_EQ(told, 0);

    record().resources = 20;
    castle->SetCaptured(true);
    EXPECT_TRUE(record().squads.empty());
    EXPECT_EQ(record().faction, Faction::Undead);
    EXPECT_TRUE(castle->captured());
    EXPECT_EQ(flag(), castle->flagColors[2]);
    EXPECT_EQ(told, 1);
    const std::vector<gamedata::Squad> squads = castle->GetSquads();
    EXPECT_EQ(squads[0].kind, kUndead);
    // Level 1 is raised as level 6, worth 700; the 20 kept through the capture make it 720, so 72
    // undead.
    EXPECT_EQ(squads[0].amount, (Worth(6) + 20) / 10);
}

TEST_F(CastleTest, FlagAndWallsShowOwnerAndCreep)
{
    // The creep is set before the castle exists, so the walls can have learned of it only during
    // Init.
    map->SetCreep(3, 2, 5);
    MakeCastle(0, Faction::Hero);
    EXPECT_EQ(flag(), castle->flagColors[1]);
    EXPECT_EQ(walls->sharedMaterial(), castle->creepedMaterial) << "the look matches the creep at once";
    // The event is raised by hand with false and the map's creep is not touched, so the change of
    // material comes from the event's argument.
    map->GetMapTile(castle->position())->onCreepSet.Raise(nullptr, false);
    EXPECT_EQ(walls->sharedMaterial(), castle->defaultMaterial);
    EXPECT_EQ(castle->flagMaterial(), castle->flagMaterial()) << "one copy of the flag material";
}

// The model fills up to five slots although the record holds three squads, and gives null for a
// squad of zero. The pointers lead into the record itself, so they last only until its squads are
// replaced.
TEST_F(CastleTest, TheScreenSeesTheGarrisonSlotsAndTheIncome)
{
    MakeCastle(0, Faction::Hero);
    record().InitSquads({{kHuman, 4}, {kHuman, 0}, {kUndead, 2}});
    interfaces::CastleModel* model = castle->screenModel();
    EXPECT_EQ(model->GetTag(), "Croft");
    EXPECT_EQ(model->income(), 40);
    const std::vector<const gamedata::Squad*> slots = model->GetSquads();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[0], &record().squads[0]);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2]->amount, 2);
    EXPECT_EQ(slots[4], nullptr);
}

TEST_F(CastleTest, CapitalDefendersAreWorthTheKingsResourcesAtTheProgress)
{
    adventure::Capital::King king;
    king.troops = {kHuman};
    king.squadsCounts = 3;
    king.startResources = 200;
    king.endResources = 601;
    struct Case
    {
        float progress;
        int32_t amount;
    };
    // 1.5 x the blended resources, each rounded half to even: 300, 400.5 -> 400 -> 600, 601 -> 901.5 -> 902.
    for (const Case& c : {Case{0.0f, 30}, Case{0.5f, 60}, Case{1.0f, 90}, Case{2.0f, 90}}) {
        const std::vector<gamedata::Squad> squads = adventure::Capital::GenerateSquads(*army, king, c.progress, 1.5f);
        // Three squads are asked for but only one kind is on offer, so a single squad carries the
        // whole worth.
        ASSERT_EQ(squads.size(), 1u) << "each kind once";
        EXPECT_EQ(squads[0].amount, c.amount) << c.progress;
    }
    EXPECT_EQ(king.GetResources(0.5f), 400) << "400.5 goes to the even neighbour";
}

} // namespace
