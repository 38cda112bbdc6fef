/*
 * Plays a knight's turns on a small grid map and checks where it walks, what it captures and how
 * long it rests. Stub castles, villages and a stub controller surround it: a test sets garrisons
 * and held buildings, then reads captures, searches and requests. The fixture enters buildings
 * both on the map and in the island's data, and tests place them before the knight, whose target
 * lists are read right after Init. Turn() plays a turn through, while clock->NextTurn() alone
 * shows the decision before Frames() moves anyone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "platform/Node.h"
#include "tests/adventure/MapActorFixture.h"

using namespace adventure_testing;

namespace {

using adventure::FallenKnight;
using gamedata::ScenarioData;
using State = FallenKnight::State;

// A castle reduced to what a knight sees of it: whether it can be besieged and a garrison of 10 hit point
// creatures.
class TestCastle : public gamedata::Structure, public adventure::SiegeTarget
{
    PLATFORM_COMPONENT(TestCastle)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Castle;
    bool heroHeld = true;
    std::vector<int32_t> amounts;
    int32_t sieges = 0;

    bool IsSiegeable() override
    {
        // any_of is false for an empty list, so a castle without a garrison cannot be besieged
        // even while the hero holds it.
        return heroHeld && std::any_of(amounts.begin(), amounts.end(), [](int32_t a) { return a > 0; });
    }
    void Siege() override { ++sieges; }
    bool Siege(float power) override
    {
        // Each stack takes the full power on its own, and a creature left with part of its 10 hit
        // points still counts, hence the rounding up. With a power of 75, a stack of 10 keeps 100
        // - 75 = 25 and stays as 3 creatures; the next blow gives 30 - 75, below zero, so it
        // becomes 0.
        for (int32_t& amount : amounts) {
            const float rest = 10.0f * static_cast<float>(amount) - power;
            amount = rest > 0.0f ? static_cast<int32_t>(std::ceil(rest / 10.0f)) : 0;
        }
        return !IsSiegeable();
    }
};

class TestVillage : public gamedata::Structure
{
    PLATFORM_COMPONENT(TestVillage)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Village;
};

// The villains' controller as a knight sees it: it records captures and holds what was captured.
class TestMasters : public platform::Component, public adventure::KnightMasters
{
    PLATFORM_COMPONENT(TestMasters)
public:
    std::set<gamedata::InteractiveElement*> held;
    // Unlike the set above, this keeps the order and would show a building captured twice.
    std::vector<gamedata::Structure*> captures;
    int32_t searches = 0;
    int32_t requests = 0;
    // Where a relocation sends the knight; none refuses.
    std::optional<ScenarioData::VillainsSpot> relocationSpot;
    Vector3 relocationPoint{0.0f};

    std::string GetPersonName(int32_t id) override { return "Sir" + std::to_string(id); }
    bool CheckElementForCreep(gamedata::InteractiveElement* element) override
    {
        // Counts one question per element asked about, so it equals the number of searches when
        // there is a single target.
        ++searches;
        return held.count(element) > 0;
    }
    void CaptureElement(gamedata::Structure* element) override
    {
        held.insert(element);
        captures.push_back(element);
    }
    bool RequestRelocation(FallenKnight* knight) override
    {
        ++requests;
        if (!relocationSpot)
            return false;
        // The request answers true even if Relocate leaves the knight where it is. The test with a
        // hero on the destination relies on this: the knight must rest there although its request
        // was granted.
        knight->Relocate(*relocationSpot, relocationPoint);
        return true;
    }
};

class FallenKnightTest : public MapActorTest
{
protected:
    // Several tests call this again in mid-test. masters then points at a new controller with no
    // captures, no held buildings and no relocation spot, and pointers taken earlier belong to the
    // former world.
    void SetUp() override
    {
        AdventureTest::SetUp();
        // Two islands: rows 1..5 and row 7 (a zone of its own).
        MakeWorld({"..............", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.",
                   ".gggggggggggg.", "..............", ".gggggggggggg.", ".............."});
        resources->worldMapData.islands.resize(2);
        resources->scenarioData.villains.AddSpot(0, {});
        resources->scenarioData.villains.AddSpot(1, {});
        masters = platform::Node::Create("Villains")->AddComponent<TestMasters>();
    }

    template <class T> T* Building(Point cell, int32_t island, std::vector<worldgen::WorldMapData::MapElement>& list)
    {
        platform::Node* node = platform::Node::Create("Building");
        node->SetPosition(At(cell));
        T* building = node->AddComponent<T>();
        // The length is read before the element is added: the first building of a list on island 0
        // gets 0, the second 1, while island 1 starts at 10. A castle and a village on one island
        // can share an id.
        building->SetId(static_cast<int32_t>(list.size()) + island * 10);
        worldgen::WorldMapData::MapElement element(cell.x, cell.y, 0);
        element.id = building->id();
        list.push_back(element);
        map->AddMapElement(building);
        return building;
    }
    worldgen::WorldMapData::Island& Island(int32_t index)
    {
        return resources->worldMapData.islands[static_cast<size_t>(index)];
    }
    TestCastle* Castle(Point cell, int32_t island = 0)
    {
        return Building<TestCastle>(cell, island, Island(island).castles);
    }
    TestVillage* Village(Point cell, int32_t island = 0)
    {
        return Building<TestVillage>(cell, island, Island(island).villages);
    }
    adventure::Dungeon* Dungeon(Point cell, int32_t island = 0)
    {
        return Building<adventure::Dungeon>(cell, island, Island(island).dungeons);
    }

    // Makes a knight on the cell together with its record in the villains' data. Movement and
    // controller are in place before Init, and tests put up the buildings before calling this.
    FallenKnight* Knight(Point cell)
    {
        ScenarioData::FallenKnight& record = resources->scenarioData.villains.AddKnight(cell.x, cell.y, 0);
        platform::Node* node = platform::Node::Create("FallenKnight");
        node->SetPosition(At(cell));
        auto* knight = node->AddComponent<FallenKnight>();
        auto* mover = node->AddComponent<grid::Movement>();
        mover->speed = 4.0f;
        knight->movement = mover;
        adventure::Person person;
        person.name = "KnightOfRust";
        knight->Init(masters, record, person);
        return knight;
    }

    adventure::Hero* Hero(Point cell) { return WatchedHero(cell); }
    Point Cell(gamedata::InteractiveElement* element) { return CellOf(element->position()); }
    Point Gate(gamedata::Structure* building) { return CellOf(building->interactPoint()); }

    TestMasters* masters = nullptr;
};

TEST_F(FallenKnightTest, MarchesTwoCellsATurnToTheNearestVillageCapturesItAndRests)
{
    // The farther village is registered first, so capturing the other shows that distance decides
    // and not list order.
    TestVillage* far = Village({11, 2});
    TestVillage* near = Village({6, 2});
    FallenKnight* knight = Knight({2, 4});
    EXPECT_EQ(knight->GetTag(), "Sir0");
    ASSERT_EQ(knight->targets().size(), 2u);
    const Point gate = Gate(near);
    const auto steps = static_cast<int32_t>(map->GetPath(At(2, 4), At(gate), grid::Movement::Type::Land).size());
    ASSERT_GT(steps, 2);
    int32_t turns = 0;
    while (masters->captures.empty() && turns < 20) {
        Turn();
        ++turns;
    }
    ASSERT_EQ(masters->captures.size(), 1u);
    EXPECT_EQ(masters->captures[0], near);
    // At two cells a turn an odd last step costs a whole turn, so the division rounds up: 4 steps
    // take 2 turns, 5 take 3.
    EXPECT_EQ(turns, (steps + 1) / 2);
    EXPECT_EQ(Cell(knight), gate);
    const ScenarioData::FallenKnight* record = knight->data();
    EXPECT_EQ((Point{record->x, record->y}), gate) << "the record follows every step";
    EXPECT_EQ(knight->state, State::Waiting);
    EXPECT_EQ(knight->waitingTurns, knight->captureTurns);
    // Three turns of rest, the fourth ends it, then it sets off for the other village.
    for (int i = 0; i < 4; ++i)
        Turn();
    EXPECT_EQ(knight->state, State::None);
    // Starts the turn without running frames, so Follow is seen before the walk stops.
    clock->NextTurn();
    EXPECT_EQ(knight->target(), far);
    EXPECT_EQ(knight->state, State::Follow);
    // Two steps on, the walk stops away from the target, and the next turn walks on.
    Frames(40);
    EXPECT_EQ(knight->state, State::None);
    EXPECT_EQ(knight->target(), far);
}

TEST_F(FallenKnightTest, SiegeBlowsFallAtTheFourthAndEighthTurnThenTheCastleIsTaken)
{
    TestCastle* castle = Castle({5, 2});
    castle->amounts = {10};
    FallenKnight* knight = Knight(Gate(castle));
    Turn();
    ASSERT_EQ(castle->sieges, 1);
    ASSERT_EQ(knight->state, State::Sieging);
    std::vector<int32_t> amounts;
    for (int turn = 1; turn <= 8; ++turn) {
        Turn();
        amounts.push_back(castle->amounts[0]);
    }
    // The garrison has 10 x 10 = 100 hit points. The fourth turn's blow leaves 3 creatures, so it
    // took at least 70 and less than 80; the one in the eighth outweighs the remaining 30.
    EXPECT_EQ(amounts, (std::vector<int32_t>{10, 10, 10, 3, 3, 3, 3, 0}));
    ASSERT_EQ(masters->captures.size(), 1u);
    EXPECT_EQ(masters->captures[0], castle);
    EXPECT_EQ(knight->state, State::Waiting);
    EXPECT_EQ(knight->waitingTurns, knight->restTurns);
    EXPECT_EQ(castle->sieges, 1) << "one siege, two blows";
}

TEST_F(FallenKnightTest, ANeutralOrEmptyCastleIsTakenOnArrival)
{
    for (bool heroHeld : {false, true}) {
        SCOPED_TRACE(heroHeld ? "empty hero castle" : "neutral castle");
        SetUp();
        TestCastle* castle = Castle({5, 2});
        castle->heroHeld = heroHeld;
        // Each case makes IsSiegeable() false through a different half of its condition: the
        // neutral castle keeps its 10 creatures, the hero's has two stacks of 0.
        castle->amounts = heroHeld ? std::vector<int32_t>{0, 0} : std::vector<int32_t>{10};
        FallenKnight* knight = Knight(Gate(castle));
        Turn();
        EXPECT_EQ(castle->sieges, 0);
        ASSERT_EQ(masters->captures.size(), 1u);
        EXPECT_EQ(knight->state, State::Waiting);
        EXPECT_EQ(knight->waitingTurns, knight->captureTurns);
    }
}

TEST_F(FallenKnightTest, WithEverythingHeldAndNoFreeDungeonItRestsAndSearchesAgain)
{
    TestVillage* village = Village({6, 2});
    masters->held.insert(village);
    FallenKnight* knight = Knight({2, 4});
    std::vector<State> states;
    std::vector<int32_t> searches;
    for (int turn = 1; turn <= 8; ++turn) {
        Turn();
        states.push_back(knight->state);
        searches.push_back(masters->searches);
    }
    // Rests from turn 1, idles six turns and searches again at the eighth.
    EXPECT_EQ(states, (std::vector<State>{State::Waiting, State::Waiting, State::Waiting, State::Waiting,
                                          State::Waiting, State::Waiting, State::None, State::Waiting}));
    // The single village is asked about once per search. Turn 7 only ends the rest and returns to
    // None without searching; the second search comes in turn 8 and starts another rest.
    EXPECT_EQ(searches, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(Cell(knight), (Point{2, 4}));
}

TEST_F(FallenKnightTest, WithNothingLeftItWalksIntoADungeonAndIsRelocatedToTheOtherIsland)
{
    masters->held.insert(Village({9, 2}));
    adventure::Dungeon* dungeon = Dungeon({6, 3});
    TestCastle* beyond = Castle({9, 7}, 1);
    FallenKnight* knight = Knight({2, 4});
    ASSERT_EQ(knight->dungeons().size(), 1u);
    masters->relocationSpot = resources->scenarioData.villains.spots[1];
    masters->relocationPoint = At(4, 7);
    // Stops with the turn that makes the request, since a further one could already lead the
    // knight away from the cell checked below.
    for (int i = 0; i < 6 && masters->requests == 0; ++i)
        Turn();
    ASSERT_EQ(masters->requests, 1);
    EXPECT_NE(Cell(knight), Gate(dungeon));
    EXPECT_EQ(Cell(knight), (Point{4, 7}));
    const ScenarioData::FallenKnight* record = knight->data();
    EXPECT_EQ(record->spot, 1);
    EXPECT_EQ((Point{record->x, record->y}), (Point{4, 7}));
    // Relocating replaces both lists by those of the new island, so the dungeon left behind is
    // gone.
    ASSERT_EQ(knight->targets().size(), 1u);
    EXPECT_EQ(knight->targets()[0].get(), beyond);
    EXPECT_TRUE(knight->dungeons().empty());
    EXPECT_EQ(knight->state, State::None);
}

TEST_F(FallenKnightTest, ARelocationOntoAHeldCellOrARefusedOneMakesItRest)
{
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "held cell");
        SetUp();
        adventure::Dungeon* dungeon = Dungeon({6, 3});
        // The hero stands on the very cell the relocation aims at, which blocks the first pass; in
        // the second, the fresh controller's empty relocationSpot refuses.
        Hero({4, 7});
        FallenKnight* knight = Knight(Gate(dungeon));
        if (!refused) {
            masters->relocationSpot = resources->scenarioData.villains.spots[1];
            masters->relocationPoint = At(4, 7);
        }
        Turn();
        EXPECT_EQ(masters->requests, 1);
        EXPECT_EQ(Cell(knight), Gate(dungeon));
        EXPECT_EQ(knight->data()->spot, 0);
        EXPECT_EQ(knight->state, State::Waiting);
        EXPECT_EQ(knight->waitingTurns, knight->restTurns);
    }
}

TEST_F(FallenKnightTest, AHeroInSightIsAttackedAtOnceWhenBesideAndAfterAStepWhenTwoCellsAway)
{
    Hero({5, 4});
    FallenKnight* beside = Knight({6, 4});
    // Beside the hero no step is needed, so the attack falls within NextTurn itself, before any
    // frame.
    clock->NextTurn();
    ASSERT_EQ(attackers.size(), 1u);
    EXPECT_EQ(attackers[0], beside);
    EXPECT_EQ(beside->state, State::Attack);

    SetUp();
    attackers.clear();
    Hero({5, 4});
    FallenKnight* near = Knight({7, 4});
    clock->NextTurn();
    EXPECT_TRUE(attackers.empty());
    Frames(40);
    ASSERT_EQ(attackers.size(), 1u);
    EXPECT_EQ(attackers[0], near);
    EXPECT_EQ(Cell(near), (Point{6, 4}));
}

TEST_F(FallenKnightTest, AHeroInAnotherZoneIsNeverChasedEvenWithinSight)
{
    Village({11, 2});
    // The hero is two cells away, as near as one the knight attacks in the test above, but row 6
    // between them is water. The knight follows the village instead.
    Hero({4, 7});
    FallenKnight* knight = Knight({4, 5});
    clock->NextTurn();
    EXPECT_EQ(knight->state, State::Follow) << "it goes about its business";
    Frames(40);
    EXPECT_TRUE(attackers.empty());
}

TEST_F(FallenKnightTest, AWalkStoppedByAHeldCellIsPlannedAgainNextTurn)
{
    Village({11, 4});
    FallenKnight* knight = Knight({2, 4});
    clock->NextTurn();
    ASSERT_EQ(knight->state, State::Follow);
    ASSERT_FALSE(knight->movement->path()->empty());
    // Another mover takes the first cell of the way.
    const Point next = CellOf(knight->movement->path()->front());
    platform::Node* node = platform::Node::Create("Blocker");
    node->SetPosition(At(next));
    auto* blocker = node->AddComponent<grid::Movement>();
    // The blocker takes the cell only after the path was planned, so the knight meets it while
    // walking, not while planning.
    blocker->Init();
    Frames(40);
    EXPECT_EQ(knight->state, State::None);
    EXPECT_EQ(Cell(knight), (Point{2, 4}));
    blocker->Release();
    clock->NextTurn();
    EXPECT_EQ(knight->state, State::Follow);
    Frames(40);
    EXPECT_NE(Cell(knight), (Point{2, 4}));
}

TEST_F(FallenKnightTest, WeeklyResourcesTurnIntoTheTemplatesTroopsOnFirstNeed)
{
    resources->armySystem = platform::Node::Create("Army")->AddComponent<gamedata::ArmySystem>();
    for (int k = 0; k < gamedata::Creature::KINDS_COUNT; ++k) {
        auto creature = std::make_shared<gamedata::Creature>();
        creature->kind = static_cast<gamedata::Creature::Kind>(k);
        creature->price = 10;
        resources->armySystem->creatures.push_back(creature);
    }
    // Built by hand and not with Knight(), since resources, growth and troops have to be set
    // before Init.
    ScenarioData::FallenKnight& record = resources->scenarioData.villains.AddKnight(2, 4, 0);
    record.resources = 100;
    platform::Node* node = platform::Node::Create("FallenKnight");
    node->SetPosition(At(2, 4));
    auto* knight = node->AddComponent<FallenKnight>();
    knight->movement = node->AddComponent<grid::Movement>();
    knight->weeklyArmyGrowth = 40;
    adventure::Person person;
    person.troops = {gamedata::Creature::Kind::Skeleton};
    person.squadsCounts = 1;
    knight->Init(masters, record, person);
    clock->NextWeek();
    EXPECT_EQ(knight->data()->resources, 140);
    std::vector<gamedata::Squad>* squads = knight->GetSquads();
    ASSERT_NE(squads, nullptr);
    ASSERT_EQ(squads->size(), 5u);
    EXPECT_EQ((*squads)[0].kind, gamedata::Creature::Kind::Skeleton);
    // The week brought the record to 100 + 40 = 140, which at a price of 10 buys 14 skeletons in
    // the one squad allowed. The list still has five entries.
    EXPECT_EQ((*squads)[0].amount, 14);
    EXPECT_EQ(knight->data()->resources, 0);
}

} // namespace

namespace {

TEST_F(FallenKnightTest, AHeroThatLeavesSightIsGivenUpAtTheNextTurn)
{
    Hero({5, 4});
    FallenKnight* knight = Knight({7, 2});
    clock->NextTurn();
    ASSERT_EQ(knight->state, State::Attack);
    ASSERT_TRUE(knight->movement->isMoving());
    // Just two frames are run, so that the next turn has to break off a walk in progress and not a
    // finished one.
    Frames(2);
    hero()->movement->SetLocation(At(12, 5));
    clock->NextTurn();
    EXPECT_EQ(knight->state, State::None);
    EXPECT_TRUE(knight->movement->isPathCompleted());
    Frames(40);
    EXPECT_TRUE(attackers.empty());
    EXPECT_EQ(knight->position(), map->GetMapPosition(knight->position())) << "it stops on a cell centre";
}

} // namespace
