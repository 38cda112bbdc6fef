/*
 * Checks how the villains take hold of the world: islands become spots, knights are sent to them
 * week by week, and captured buildings spread creep that later shrinks away. Tests lay out land
 * and islands first, since Init reads both, then set limits on the controller, call Init and raise
 * the clock's events by hand. Creep moves in CreepStep, which works off turns the clock has
 * queued. Progress lives in the scenario's records and on the map, so most checks read those, and
 * a second controller can pick them up.
 */
#include "adventure/VillainsController.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/adventure/AdventureFixture.h"
#include "worldmap/ElementsSpawner.h"

namespace adventure_testing {
namespace {

using adventure::VillainsController;
using gamedata::ScenarioData;

// A building the villains can hold, without the rules of a real castle or village.
class Holding : public gamedata::Structure
{
    PLATFORM_COMPONENT(Holding)
public:
    bool held = false;
    bool captured() override { return held; }
    void SetCaptured(bool value) override { held = value; }
};

class VillainsTest : public AdventureTest
{
protected:
    // Land of width x height inside a ring of water, so only the ring's neighbours are coast tiles.
    void MakeLand(int32_t width, int32_t height)
    {
        // One extra cell on each side makes the water ring, so land cells run from 1 to width and
        // from 1 to height, and a cell's coordinates are also its indexes into the rows.
        std::vector<std::string> rows(static_cast<size_t>(height + 2),
                                      std::string(static_cast<size_t>(width + 2), '.'));
        for (int32_t y = 1; y <= height; ++y)
            for (int32_t x = 1; x <= width; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'g';
        MakeWorld(rows);
        platform::Node* spawnerNode = platform::Node::Create("Spawner");
        spawner = spawnerNode->AddComponent<worldmap::ElementsSpawner>();
        platform::Node* knightTemplate = platform::Node::Create("Knight0");
        knightTemplate->SetActive(false);
        auto* knight = knightTemplate->AddComponent<adventure::FallenKnight>();
        knight->movement = knightTemplate->AddComponent<grid::Movement>();
        spawner->elements.push_back({knight, platform::Node::Create("Knights")});
        scenario->elementsSpawner = spawner;
    }

    VillainsController* MakeController()
    {
        auto* controller = platform::Node::Create("Villains")->AddComponent<VillainsController>();
        controller->generateKnight = [this] { return nextPerson++; };
        controller->knightResources = [](int32_t id, float) { return 100 + id; };
        controller->initKnight = [this, controller](adventure::FallenKnight* knight,
                                                    ScenarioData::FallenKnight& record) {
            knight->Init(controller, record, adventure::Person{});
            boundKnights.push_back(record.id);
        };
        controller->onKnightSpawned.Add([this](VillainsController*, adventure::FallenKnight*) { ++spawnedEvents; });
        return controller;
    }

    // An island with a dungeon at the cell (registered with the map) and the given number of castles.
    void AddIsland(Point dungeonCell, int32_t castles, bool start = false, bool registered = true)
    {
        ScenarioData& records = resources->scenarioData;
        ScenarioData::Dungeon& record = records.AddNewDungeon(dungeonCell.x, dungeonCell.y, 0, 0, 0);
        worldgen::WorldMapData::Island island;
        island.startLocation = start;
        worldgen::WorldMapData::MapElement dungeon;
        dungeon.id = record.id;
        dungeon.x = dungeonCell.x;
        dungeon.y = dungeonCell.y;
        island.dungeons.push_back(dungeon);
        // Castles exist here as island data, in a row to the right of the dungeon. A test that
        // wants one captured puts a Holding on such a cell itself.
        for (int32_t i = 0; i < castles; ++i) {
            worldgen::WorldMapData::MapElement castle;
            castle.x = dungeonCell.x + 1 + i;
            castle.y = dungeonCell.y;
            island.castles.push_back(castle);
        }
        resources->worldMapData.islands.push_back(island);
        // Without this the island and its dungeon record still exist, but the map has no dungeon
        // to find. The shared id is what ties the map element to the record.
        if (registered) {
            platform::Node* node = platform::Node::Create("Dungeon");
            node->SetPosition(At(dungeonCell));
            auto* element = node->AddComponent<adventure::Dungeon>();
            element->SetId(record.id);
            map->AddMapElement(element);
        }
    }

    Holding* MakeHolding(Point cell)
    {
        platform::Node* node = platform::Node::Create("Castle");
        node->SetPosition(At(cell));
        return node->AddComponent<Holding>();
    }

    // One world turn worked off completely.
    void Turn(VillainsController* controller)
    {
        // The event queues one turn, and the steps that follow work it off before the method
        // returns. No frame is stepped, so in these tests a turn's growth or shrinking happens
        // here and can be counted.
        clock->onNextTurn.Raise(clock, 0);
        for (int i = 0; i < VillainsController::TICK_PER_TURN; ++i)
            controller->CreepStep();
    }

    int32_t Creep(Point cell) { return map->GetCreep(cell.x, cell.y); }
    size_t CellsOf(int32_t id)
    {
        size_t count = 0;
        for (int32_t x = 0; x < resources->worldMapData.width; ++x)
            for (int32_t y = 0; y < resources->worldMapData.height; ++y)
                count += map->GetCreep(x, y) == id ? 1 : 0;
        return count;
    }
    ScenarioData::Villains& villains() { return resources->scenarioData.villains; }

    worldmap::ElementsSpawner* spawner = nullptr;
    int32_t nextPerson = 0;
    int spawnedEvents = 0;
    std::vector<int32_t> boundKnights;
};

TEST_F(VillainsTest, NewScenarioOrdersSpotsByBuildingsAndSendsOneKnightThroughTheRichest)
{
    MakeLand(30, 12);
    AddIsland({2, 2}, 5, true); // start island: never a spot
    AddIsland({5, 5}, 1);
    AddIsland({10, 5}, 3);
    AddIsland({15, 5}, 2, false, false); // its dungeon is missing from the map
    AddIsland({20, 5}, 0);
    VillainsController* controller = MakeController();
    controller->Init(scenario);

    // Of the five islands, 0 is the start and 3 has no dungeon on the map. The rest are ordered by
    // their castles: island 2 with three, island 1 with one, island 4 with none, which still
    // qualifies.
    ASSERT_EQ(villains().spots.size(), 3u);
    EXPECT_EQ(villains().spots[0].island, 2);
    EXPECT_EQ(villains().spots[1].island, 1);
    EXPECT_EQ(villains().spots[2].island, 4);
    EXPECT_EQ(villains().persons.size(), 16u);
    EXPECT_EQ(villains().persons[15].id, 15);
    EXPECT_FALSE(villains().persons[0].name.empty());

    ASSERT_EQ(villains().knights.size(), 1u);
    const ScenarioData::FallenKnight& knight = villains().knights[0];
    EXPECT_EQ(knight.spot, villains().spots[0].id);
    // A dungeon's interaction point is one cell down and one cell right of its own cell.
    EXPECT_EQ(knight.x, 11);
    EXPECT_EQ(knight.y, 6);
    EXPECT_EQ(knight.resources, 100);
    const int32_t cooldown = resources->scenarioData.GetDungeon(villains().spots[0].dungeons[0])->cooldown;
    EXPECT_TRUE(cooldown == 1 || cooldown == 2) << cooldown;
    EXPECT_EQ(controller->knights().size(), 1u);
    EXPECT_EQ(spawnedEvents, 1);
    EXPECT_EQ(boundKnights, std::vector<int32_t>{0});
    EXPECT_EQ(villains().personIndex, 1);
}

TEST_F(VillainsTest, WorldStartsWithoutAQualifyingIslandDrawThePersonsOnce)
{
    MakeLand(10, 6);
    AddIsland({2, 2}, 1, true);
    // The persons are kept in the scenario and not in the controller, so the second and third
    // start have to find the 16 already drawn. Drawing anew each time would leave 48.
    for (int start = 0; start < 3; ++start) {
        VillainsController* controller = MakeController();
        controller->Init(scenario);
        EXPECT_FALSE(controller->initiated());
        platform::Destroy(controller->node());
    }
    EXPECT_EQ(villains().persons.size(), 16u);
    EXPECT_TRUE(villains().knights.empty());
}

struct SpawnCase
{
    int32_t spots;
    int32_t maxVillains;
    int32_t totalVillains;
    // Knights out after each week.
    std::vector<size_t> knights;
};

TEST_F(VillainsTest, KnightsComeMoreSlowlyTheMoreAreOutAndStopAtTheLimits)
{
    // In the first row Init sends one knight and the others follow in weeks 2, 5, 9 and 14, after
    // gaps of 2, 3, 4 and 5 weeks. The later rows stop early: at two knights out, at three spots
    // with one knight each, and at two knights in total.
    const SpawnCase cases[] = {
        // k knights out: the next one comes k + 1 weeks after the previous.
        {10, 8, 16, {1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5}},
        {10, 2, 16, {1, 2, 2, 2, 2, 2, 2}},
        {3, 8, 16, {1, 2, 2, 2, 3, 3, 3, 3, 3, 3}},
        {10, 8, 2, {1, 2, 2, 2, 2, 2, 2}},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.spots);
        Restart();
        nextPerson = 0;
        // Each spot takes four columns. With 10 spots the land is 42 wide, the last dungeon stands
        // at x 38 and its castle at 39, both clear of the water.
        MakeLand(4 * c.spots + 2, 6);
        AddIsland({1, 1}, 0, true);
        for (int32_t i = 0; i < c.spots; ++i)
            AddIsland({4 * i + 2, 4}, 1);
        VillainsController* controller = MakeController();
        controller->maxVillainsCount = c.maxVillains;
        controller->totalVillainsCount = c.totalVillains;
        controller->Init(scenario);
        std::vector<size_t> counts;
        for (size_t week = 0; week < c.knights.size(); ++week) {
            clock->onNextWeek.Raise(clock);
            counts.push_back(controller->knights().size());
        }
        EXPECT_EQ(counts, c.knights);
        EXPECT_EQ(villains().knights.size(), c.knights.back());
    }
}

TEST_F(VillainsTest, GrowthIntervalFollowsTheTumourSize)
{
    // The rows sit on both sides of each threshold. Below 8 cells the interval is 1, and from 8 on
    // each doubling adds one turn: 8 gives 2, 16 gives 3, 32 gives 4, 64 gives 5 and 128 gives 6.
    const std::pair<size_t, int32_t> cases[] = {{0, 1},  {7, 1},  {8, 2},   {15, 2},  {16, 3}, {31, 3},
                                                {32, 4}, {64, 5}, {127, 5}, {128, 6}, {130, 6}};
    for (const auto& [count, delay] : cases)
        EXPECT_EQ(adventure::TumorData::GetDelay(count), delay) << count;
}

TEST_F(VillainsTest, CaptureCreepsTheAreaAroundTheBuilding)
{
    MakeLand(12, 10);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    Holding* castle = MakeHolding({5, 5});
    // The area is three columns by two rows: from x - 1 to x + 1, and y and y + 1. For (5, 5) that
    // is x 4 to 6 and y 5 to 6. The tumour's id starts at 1 because 0 on the map means no creep.
    controller->CaptureElement(castle);

    EXPECT_TRUE(castle->held);
    EXPECT_TRUE(controller->CheckElementForCreep(castle));
    ASSERT_EQ(villains().tumors.size(), 1u);
    const int32_t id = villains().tumors[0].id;
    EXPECT_EQ(id, 1);
    std::set<std::pair<int32_t, int32_t>> cells;
    for (int32_t x = 0; x < 14; ++x)
        for (int32_t y = 0; y < 12; ++y)
            if (Creep({x, y}) == id)
                cells.insert({x, y});
    const std::set<std::pair<int32_t, int32_t>> area = {{4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}};
    EXPECT_EQ(cells, area);
    // Columns from the left, each from the top down.
    const adventure::TumorData* data = controller->GetTumorData(id);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->points.size(), 6u);
    EXPECT_TRUE(data->points[0].Equals({4, 6}));
    EXPECT_TRUE(data->points[1].Equals({4, 5}));
    EXPECT_TRUE(data->points[5].Equals({6, 5}));
}

TEST_F(VillainsTest, ATumourGrowsEveryTurnWhileSmallAndMoreSlowlyOnceLarger)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    controller->CaptureElement(MakeHolding({10, 10}));
    std::vector<size_t> sizes;
    // From the 6 captured cells, turns 1 and 2 each add one. At 8 cells turn 3 is skipped, turn 4
    // makes 9, turn 6 makes 10 and turn 8 makes 11.
    for (int turn = 0; turn < 8; ++turn) {
        Turn(controller);
        sizes.push_back(CellsOf(1));
    }
    // 6 and 7 cells: every turn; from 8 cells every second turn (the turn count must be a multiple of 2).
    EXPECT_EQ(sizes, (std::vector<size_t>{7, 8, 8, 9, 9, 10, 10, 11}));
    // The first cell tried grows towards (-1, 0) first.
    EXPECT_EQ(Creep({8, 11}), 1);
}

TEST_F(VillainsTest, ATumourAtTheLastTurnThereIsStaysThere)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    controller->CaptureElement(MakeHolding({10, 10}));
    // The turn counter has to stop at the largest value, since adding one to it would overflow a
    // signed integer.
    villains().tumors[0].turn = std::numeric_limits<int32_t>::max();
    Turn(controller);
    Turn(controller);
    EXPECT_EQ(villains().tumors[0].turn, std::numeric_limits<int32_t>::max());
}

TEST_F(VillainsTest, ATumourHemmedInByCoastAndCreepStopsGrowing)
{
    // A strip one cell high: all of it is coast, so only the captured area itself carries creep.
    MakeLand(5, 3);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    controller->CaptureElement(MakeHolding({3, 2}));
    ASSERT_EQ(CellsOf(1), 3u); // only the middle row's interior is off the coast
    // The three creeping cells are (2, 2) to (4, 2), and their neighbours are coast or creep
    // already. With fewer than 8 cells growth is tried at once, finds no cell, and the stage falls
    // back to None.
    Turn(controller);
    Turn(controller);
    EXPECT_EQ(villains().tumors[0].stage, ScenarioData::CreepTumor::Stage::None);
    EXPECT_EQ(CellsOf(1), 3u);
}

TEST_F(VillainsTest, ReleaseCleansTheAreaAtOnceAndTheRestShrinksOneCellPerTurn)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    Holding* castle = MakeHolding({10, 10});
    controller->CaptureElement(castle);
    for (int turn = 0; turn < 4; ++turn)
        Turn(controller);
    ASSERT_EQ(CellsOf(1), 9u);

    // Four turns have grown the area's 6 cells to 9. The release clears those 6 in the same call
    // and leaves the 3 grown ones to the turns. The interval for growth plays no part in
    // shrinking.
    controller->ReleaseElement(castle);
    EXPECT_FALSE(castle->held);
    EXPECT_EQ(CellsOf(1), 3u);
    EXPECT_EQ(Creep({10, 10}), 0);
    EXPECT_EQ(villains().tumors[0].stage, ScenarioData::CreepTumor::Stage::Remove);
    for (size_t left : {2u, 1u, 0u}) {
        Turn(controller);
        EXPECT_EQ(CellsOf(1), left);
        EXPECT_TRUE(controller->CheckElementForCreep(castle));
    }
    // The record goes at the visit that finds nothing left.
    Turn(controller);
    // At zero cells the tumour still had its record, and the castle still counted as creeping. One
    // more turn removes the record, so three cells take four turns to vanish.
    EXPECT_TRUE(villains().tumors.empty());
    EXPECT_FALSE(controller->CheckElementForCreep(castle));
}

TEST_F(VillainsTest, CaptureAndShrinkLeaveTheDungeonCreepAlone)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    // Both cells lie within the area of the castle at (10, 10), so the capture gets 4 of its 6
    // cells. The dungeon's creep must outlast both the release and the shrinking.
    map->SetCreep(11, 11, VillainsController::DUNGEON_CREEP);
    map->SetCreep(9, 10, VillainsController::DUNGEON_CREEP);
    Holding* castle = MakeHolding({10, 10});
    controller->CaptureElement(castle);
    EXPECT_EQ(Creep({11, 11}), VillainsController::DUNGEON_CREEP);
    EXPECT_EQ(CellsOf(1), 4u);
    for (int turn = 0; turn < 3; ++turn)
        Turn(controller);
    controller->ReleaseElement(castle);
    for (int turn = 0; turn < 10; ++turn)
        Turn(controller);
    EXPECT_TRUE(villains().tumors.empty());
    EXPECT_EQ(Creep({11, 11}), VillainsController::DUNGEON_CREEP);
    EXPECT_EQ(Creep({9, 10}), VillainsController::DUNGEON_CREEP);
}

TEST_F(VillainsTest, AnOlderTumourShrinkingLeavesTheCellsANewerOneTookOver)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    Holding* older = MakeHolding({8, 10});
    controller->CaptureElement(older);
    for (int turn = 0; turn < 3; ++turn)
        Turn(controller);
    ASSERT_EQ(Creep({7, 12}), 1); // grown, not part of the captured area
    // One newer area overlaps the older area's column x 9, another the grown cell (7, 12).
    Holding* newer = MakeHolding({10, 10});
    // The newer tumours get the ids 2 and 3 and write them over id 1 on the shared cells, while
    // the older tumour may still list those cells among its points.
    controller->CaptureElement(newer);
    controller->CaptureElement(MakeHolding({6, 12}));
    EXPECT_EQ(Creep({9, 10}), 2);
    EXPECT_EQ(Creep({7, 12}), 3);

    // Clearing and shrinking have to look at the id on the map before removing a cell. Going by
    // the older tumour's points alone would tear holes into the creep of tumours 2 and 3.
    controller->ReleaseElement(older);
    for (int turn = 0; turn < 12; ++turn) {
        Turn(controller);
        EXPECT_EQ(Creep({7, 12}), 3) << "turn " << turn;
    }
    ASSERT_EQ(villains().tumors.size(), 2u);
    EXPECT_EQ(villains().tumors[0].id, 2);
    EXPECT_EQ(CellsOf(1), 0u);
    for (Point cell : {Point{9, 10}, Point{9, 11}, Point{10, 10}, Point{11, 11}})
        EXPECT_EQ(Creep(cell), 2) << cell.x << "," << cell.y;
    EXPECT_EQ(Creep({7, 12}), 3);
    EXPECT_TRUE(controller->CheckElementForCreep(newer));

    // Releasing the newer one clears its whole area, the shared column too.
    controller->ReleaseElement(newer);
    EXPECT_EQ(Creep({9, 10}), 0);
}

TEST_F(VillainsTest, PendingTurnsAreWorkedOffTenFixedStepsEach)
{
    MakeLand(20, 20);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    controller->CaptureElement(MakeHolding({10, 10}));
    for (int step = 0; step < 3; ++step)
        clock->onNextTurn.Raise(clock, step);
    EXPECT_EQ(controller->pendingTurns(), 3);
    // Ten steps make a turn, so 29 steps finish two of the three and leave the third one step
    // short. The 30th completes it: 6 cells grow to 7, then 8, and the third turn adds none.
    for (int step = 0; step < 29; ++step)
        controller->CreepStep();
    EXPECT_EQ(controller->pendingTurns(), 1);
    controller->CreepStep();
    EXPECT_EQ(controller->pendingTurns(), 0);
    EXPECT_EQ(CellsOf(1), 8u);
    controller->CreepStep();
    EXPECT_EQ(CellsOf(1), 8u);
    // The engine's fixed step drives the same work.
    clock->onNextTurn.Raise(clock, 3);
    Frames(60);
    EXPECT_EQ(controller->pendingTurns(), 0);
}

TEST_F(VillainsTest, ASavedWorldRebuildsItsTumoursAndKnights)
{
    MakeLand(20, 20);
    AddIsland({1, 1}, 0, true);
    AddIsland({4, 4}, 1);
    AddIsland({12, 4}, 1);
    VillainsController* first = MakeController();
    first->Init(scenario);
    Holding* castle = MakeHolding({10, 10});
    first->CaptureElement(castle);
    for (int turn = 0; turn < 4; ++turn)
        Turn(first);
    platform::Destroy(first->node());
    // A copy, not a reference, because the second controller's Init works on the same records and
    // could otherwise change both sides of the comparison.
    const ScenarioData::Villains saved = villains();

    spawnedEvents = 0;
    VillainsController* second = MakeController();
    second->Init(scenario);
    EXPECT_EQ(villains().persons.size(), saved.persons.size());
    EXPECT_EQ(villains().knights.size(), 1u);
    EXPECT_EQ(second->knights().size(), 1u);
    EXPECT_EQ(spawnedEvents, 1);
    // The list is not cleared between the controllers, so the same knight appears twice: sent by
    // the first, rebuilt from its record by the second.
    EXPECT_EQ(boundKnights, (std::vector<int32_t>{0, 0}));
    const adventure::TumorData* data = second->GetTumorData(1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->points.size(), 9u);
    // Nearest to the origin first.
    EXPECT_TRUE(data->points[0].Equals({10, 10}));

    // The rebuilt tumour must still know which cells belong to the castle's area: 6 of the 9 go at
    // once, the other 3 in three turns, and the record in the fourth.
    second->ReleaseElement(castle);
    for (int turn = 0; turn < 5; ++turn)
        Turn(second);
    EXPECT_TRUE(villains().tumors.empty());
    EXPECT_EQ(CellsOf(1), 0u);
}

TEST_F(VillainsTest, RelocationGoesToTheIslandWithMostCleanBuildings)
{
    MakeLand(30, 12);
    AddIsland({1, 1}, 0, true);
    AddIsland({4, 4}, 1);
    AddIsland({12, 4}, 3);
    AddIsland({20, 4}, 2);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    ASSERT_EQ(controller->knights().size(), 1u);
    adventure::FallenKnight* knight = controller->knights()[0].get();
    ASSERT_EQ(villains().knights[0].spot, villains().spots[0].id); // the three-castle island

    // Two of the remaining islands' castles are held: the two-castle island now scores 0 ... but the hero's zone
    // counts one for every spot, the whole land being one zone.
    controller->CaptureElement(MakeHolding({21, 4}));
    controller->CaptureElement(MakeHolding({22, 4}));
    // The hero's place decides the zone point. The knight's own island is left out, so the choice
    // is between the two-castle island with 0 + 1 and the one-castle island with 1 + 1.
    player().SetMapLocation({1, 1});
    ASSERT_TRUE(controller->RequestRelocation(knight));
    EXPECT_EQ(villains().knights[0].spot, villains().spots[2].id); // the one-castle island: 1 + 1
}

TEST_F(VillainsTest, RelocationFailsWhenNoOtherIslandScores)
{
    // The hero stands on another piece of land, so no spot gets the zone point.
    MakeWorld({"..........", ".gggg.ggg.", ".gggg.ggg.", ".gggg.ggg.", ".........."});
    platform::Node* spawnerNode = platform::Node::Create("Spawner");
    spawner = spawnerNode->AddComponent<worldmap::ElementsSpawner>();
    platform::Node* knightTemplate = platform::Node::Create("Knight0");
    knightTemplate->SetActive(false);
    auto* knight = knightTemplate->AddComponent<adventure::FallenKnight>();
    knight->movement = knightTemplate->AddComponent<grid::Movement>();
    spawner->elements.push_back({knight, platform::Node::Create("Knights")});
    scenario->elementsSpawner = spawner;
    AddIsland({7, 1}, 0, true);
    AddIsland({2, 3}, 2);
    AddIsland({3, 3}, 1);
    VillainsController* controller = MakeController();
    controller->Init(scenario);
    ASSERT_EQ(controller->knights().size(), 1u);
    // The cell (4, 3) holds the single castle of the island whose dungeon is at (3, 3), the one
    // other spot the knight could go to. With that castle held and the hero on the right-hand
    // land, nothing is left to score.
    controller->CaptureElement(MakeHolding({4, 3}));
    player().SetMapLocation({7, 2});
    EXPECT_FALSE(controller->RequestRelocation(controller->knights()[0].get()));
}

TEST_F(VillainsTest, AnInactiveControllerDoesNothing)
{
    MakeLand(10, 6);
    AddIsland({1, 1}, 0, true);
    AddIsland({4, 4}, 1);
    VillainsController* controller = MakeController();
    // Set before Init, which has to leave the records untouched: neither spots nor persons are
    // drawn, and the week raised afterwards sends no knight.
    controller->active = false;
    controller->Init(scenario);
    clock->onNextWeek.Raise(clock);
    EXPECT_TRUE(villains().spots.empty());
    EXPECT_TRUE(villains().persons.empty());
    EXPECT_TRUE(controller->knights().empty());
}

} // namespace
} // namespace adventure_testing
