/*
 * Checks how gangs on the adventure map judge the hero, chase, walk home, attack and grow their
 * armies. MakeGang and Hero place the two sides on a small island where worth is simple
 * arithmetic, and a test then either asks Decide directly or lets world turns and frames pass.
 * Attacks are read from attackers and the cells where a gang's turns ended from visited. SetUp
 * clears both lists, so a test may call it again to begin a fresh world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Gang.h"
#include "adventure/PersonsManager.h"
#include "foundation/Utils.h"
#include "gamedata/ArmySystem.h"
#include "platform/Node.h"
#include "tests/adventure/MapActorFixture.h"

using namespace adventure_testing;

namespace {

using gamedata::Creature;
using gamedata::ScenarioData;
using gamedata::Squad;

// An army catalogue where every level buys with exactly 100 into one squad, and peasants cost 10: a gang with
// resources r is worth 100 + r, a hero with n peasants 10 n.
gamedata::ArmySystem* MakeArmy()
{
    platform::Node* node = platform::Node::Create("Army");
    auto* army = node->AddComponent<gamedata::ArmySystem>();
    gamedata::ArmySystem::Tier tier;
    // Every kind gets a price, 10, 20, 30 and so on, but only the first enters the single tier. A
    // gang's draw can therefore yield nothing but that kind, and amounts follow from dividing by
    // 10.
    for (int k = 0; k < Creature::KINDS_COUNT; ++k) {
        auto creature = std::make_shared<Creature>();
        creature->kind = static_cast<Creature::Kind>(k);
        creature->price = 10 * (k + 1);
        creature->hitpoins = 10.0f;
        army->creatures.push_back(creature);
        if (k == 0)
            tier.creatures.push_back(creature);
    }
    army->tiers.push_back(tier);
    for (int i = 0; i < 10; ++i)
        army->levels.push_back({100, 100, 1, 1});
    return army;
}

class GangTest : public MapActorTest
{
protected:
    // Also called from inside tests to start over, which is why the two lists are emptied by hand:
    // the fixture object outlives the world.
    void SetUp() override
    {
        AdventureTest::SetUp();
        attackers.clear();
        visited.clear();
        // Rows 1..7 of land inside a ring of sea.
        MakeWorld({"............", ".gggggggggg.", ".gggggggggg.", ".gggggggggg.", ".gggggggggg.", ".gggggggggg.",
                   ".gggggggggg.", ".gggggggggg.", "............"});
        resources->armySystem = MakeArmy();
    }

    // Puts a new gang on a cell, worth 100 + gangResources. The record's resources, the mover and
    // the tunables are set before Init, because Init takes the record and places the gang on the
    // map.
    template <class T = adventure::Bandit>
    T* MakeGang(Point cell, int32_t gangResources = 60, grid::Movement::Type type = grid::Movement::Type::Land)
    {
        ScenarioData::Gang& record =
            resources->scenarioData.AddNewGang(cell.x, cell.y, 0, 0, ScenarioData::Gang::Kind::Bandit, 0);
        record.resources = gangResources;
        platform::Node* node = platform::Node::Create("Bandit");
        node->SetPosition(At(cell));
        T* gang = node->AddComponent<T>();
        auto* mover = node->AddComponent<grid::Movement>();
        mover->speed = 4.0f;
        mover->type = type;
        gang->movement = mover;
        // The gang must be worth more than 1.5 times the hero to chase. The 25 is what a new week
        // adds to its resources.
        gang->aggressiveRate = 1.5f;
        gang->weeklyArmyGrowth = 25;
        gang->Init(scenario, record);
        // Added after Init, and notes the cell at each end of a turn of the mover. The first entry
        // can be the starting cell, as the diagonal attack shows.
        mover->onTurnEnded.Add([this, gang](grid::Movement*) { visited.push_back(CellOf(gang->position())); });
        return gang;
    }

    // The squads are set before the hero is placed. Ten peasants at 10 each are worth 100, so a
    // gang's rate against the default hero is simply (100 + resources) / 100.
    adventure::Hero* Hero(Point cell, int32_t peasants = 10)
    {
        player().squads = {Squad(Creature::Kind::Peasant, peasants)};
        return WatchedHero(cell);
    }

    Point Cell(adventure::Gang* gang) { return CellOf(gang->position()); }

    std::vector<Point> visited;
};

struct DecisionCase
{
    const char* name;
    Point gang;
    int32_t gangResources;
    int32_t peasants;
    adventure::Gang::State expected;
    // Worth of the gang divided by worth of the hero as Decide should leave it in armyRate, or
    // UNKNOWN when no estimate was made.
    float rate;
};

// A new gang's record holds no squads until they are first needed: the battle must take the army the gang draws.
TEST_F(GangTest, TheBattleAgainstANewGangTakesTheArmyItDraws)
{
    adventure::Bandit* gang = MakeGang({5, 4}, 200);
    // Without an empty record at this point the test would not show that StartBattle has the army
    // drawn first.
    ASSERT_TRUE(resources->scenarioData.GetGang(gang->id())->squads.empty());
    scenario->StartBattle(gang);
    const gamedata::BattleData& battle = resources->battleData;
    EXPECT_EQ(battle.result, gamedata::BattleData::Result::InProcess);
    EXPECT_EQ(battle.targetType, gamedata::BattleData::TargetType::Gang);
    EXPECT_FALSE(battle.targetSquads.empty());
    EXPECT_EQ(battle.targetSquads, resources->scenarioData.GetGang(gang->id())->squads);
}

TEST_F(GangTest, DecidesToChaseOnlyAWeakerHeroStrictlyInsideItsSight)
{
    using State = adventure::Gang::State;
    const float unknown = adventure::Gang::UNKNOWN;
    // The hero stands at (1, 1). From (3, 3) the distance is the root of 8, about 2.83, and within
    // sight; from (4, 1) it is exactly 3, which is not, and no estimate is made. With 60 resources
    // the rate is 160 / 100 = 1.6; with 50 it equals the threshold 1.5 and is not enough. A hero
    // worth 0 gives an infinite rate.
    const DecisionCase cases[] = {
        {"2.8 cells, worth 1.6", {3, 3}, 60, 10, State::Aggressive, 1.6f},
        {"3 cells exactly", {4, 1}, 60, 10, State::Passive, unknown},
        {"worth 1.4", {3, 3}, 40, 10, State::Passive, 1.4f},
        {"worth exactly the threshold", {3, 3}, 50, 10, State::Passive, 1.5f},
        {"a hero without an army", {3, 3}, 0, 0, State::Aggressive, INFINITY},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new world for each case, so no earlier gang or hero is left on the map.
        SetUp();
        Hero({1, 1}, c.peasants);
        adventure::Gang* gang = MakeGang(c.gang, c.gangResources);
        EXPECT_EQ(gang->Decide(), c.expected);
        if (std::isinf(c.rate))
            EXPECT_TRUE(std::isinf(gang->armyRate));
        else
            EXPECT_FLOAT_EQ(gang->armyRate, c.rate);
    }
}

TEST_F(GangTest, TheEstimateIsKeptUntilTheHeroLeavesOrTheWeekTurns)
{
    Hero({1, 1});
    adventure::Gang* gang = MakeGang({3, 3}, 60);
    ASSERT_EQ(gang->Decide(), adventure::Gang::State::Aggressive);
    // Richer now, but the estimate stands.
    gang->data()->resources = 0;
    EXPECT_EQ(gang->Decide(), adventure::Gang::State::Aggressive);
    EXPECT_FLOAT_EQ(gang->armyRate, 1.6f);
    // The new week drops the estimate and adds 25 to the emptied resources, so the next decision
    // works with 125 / 100 = 1.25 and turns passive.
    clock->NextWeek();
    EXPECT_EQ(gang->armyRate, adventure::Gang::UNKNOWN);
    EXPECT_EQ(gang->data()->resources, 25);
    EXPECT_EQ(gang->data()->reward, 25);
    EXPECT_EQ(gang->Decide(), adventure::Gang::State::Passive);
    EXPECT_FLOAT_EQ(gang->armyRate, 1.25f);
}

// Both gangs are worth 1.6 and stand within sight of the ship at (2, 0), about 2.2 and 2 cells
// away, so the way they move is the only reason left for the different answers.
TEST_F(GangTest, AHeroAboardIsIgnoredByLandGangsAndChasedByPirates)
{
    Hero({2, 1});
    worldmap::Ship* ship = MakeShip({2, 0});
    heroController->MoveHeroToShip(ship);
    ASSERT_EQ(hero()->movementType(), grid::Movement::Type::Water);
    adventure::Gang* bandit = MakeGang({3, 2}, 60);
    adventure::Gang* pirate = MakeGang<adventure::Pirate>({4, 0}, 60, grid::Movement::Type::Water);
    EXPECT_EQ(bandit->Decide(), adventure::Gang::State::Passive);
    EXPECT_EQ(pirate->Decide(), adventure::Gang::State::Aggressive);
}

TEST_F(GangTest, ASideNeighbourIsAttackedWithoutAStepAndADiagonalOneIsNot)
{
    Hero({4, 4});
    adventure::Gang* side = MakeGang({5, 4});
    // No frames are run after the turn, so the attack must come from the turn itself and not from
    // a walk.
    clock->NextTurn();
    ASSERT_EQ(attackers.size(), 1u);
    EXPECT_EQ(attackers[0], side);
    EXPECT_EQ(Cell(side), (Point{5, 4}));

    SetUp();
    Hero({4, 4});
    adventure::Gang* diagonal = MakeGang({5, 5});
    clock->NextTurn();
    EXPECT_TRUE(attackers.empty());
    // It steps beside the hero and attacks at the end of that step.
    Frames(40);
    ASSERT_EQ(attackers.size(), 1u);
    EXPECT_EQ(attackers[0], diagonal);
    EXPECT_EQ(visited.size(), 2u) << "the start, then one step";
}

TEST_F(GangTest, AChaseWalksTwoCellsAWorldTurnAtMost)
{
    Hero({7, 5});
    adventure::Gang* gang = MakeGang({5, 3});
    // Wide enough that the area around the spawn cell does not hold the gang back and only the
    // length of a turn limits it.
    gang->activeRange = 10;
    Turn();
    EXPECT_TRUE(attackers.empty());
    // The hero is two columns and two rows away. Two steps leave two more, and the second turn
    // needs just one of them to stand beside him and attack.
    EXPECT_EQ(std::abs(Cell(gang).x - 5) + std::abs(Cell(gang).y - 3), 2);
    Turn();
    ASSERT_EQ(attackers.size(), 1u);
}

// The hero is in sight at about 2.83 cells, yet the cells beside him, such as (6, 6) and (7, 5),
// are more than one cell from the spawn cell (5, 4), so the gang can approach but not attack.
TEST_F(GangTest, AChaseNeverLeavesTheAreaAroundTheSpawnCell)
{
    Hero({7, 6});
    adventure::Gang* gang = MakeGang({5, 4});
    for (int i = 0; i < 4; ++i)
        Turn();
    EXPECT_TRUE(attackers.empty());
    EXPECT_NE(Cell(gang), (Point{5, 4})) << "it moved towards the hero";
    const Vector3 spawn = gang->spawnPoint();
    // Checks each turn's end and not just the last cell, so a gang that strayed and came back
    // would be caught.
    for (const Point& cell : visited)
        EXPECT_TRUE(foundation::Utils::IsRangeLEqual(At(cell), spawn, 1)) << cell.x << "," << cell.y;
}

TEST_F(GangTest, APassiveGangWalksHomeAndAttacksAHeroItPassesOnTheWay)
{
    Hero({9, 7});
    // Worth 1.4 of the hero: it never chases.
    adventure::Gang* gang = MakeGang({2, 2}, 40);
    // Four cells from home: the first turn covers two of them, the second the rest, and the third
    // shows that it then stays.
    ASSERT_TRUE(gang->movement->SetLocation(At(6, 2)));
    Turn();
    EXPECT_EQ(Cell(gang), (Point{4, 2}));
    Turn();
    Turn();
    EXPECT_EQ(Cell(gang), (Point{2, 2}));
    EXPECT_TRUE(attackers.empty());

    // Walking home past the hero's side.
    ASSERT_TRUE(gang->movement->SetLocation(At(6, 3)));
    // Puts the hero diagonally ahead at (5, 2), with home still at (2, 2), so the way back leads
    // past his side.
    hero()->movement->SetLocation(At(5, 2));
    clock->NextTurn();
    Frames(40);
    ASSERT_EQ(attackers.size(), 1u);
    const Point stop = Cell(gang);
    EXPECT_EQ(std::abs(stop.x - 5) + std::abs(stop.y - 2), 1) << "it stopped beside the hero";
}

// The hero is placed first and so holds the cell. The gang must give way and register with the
// manager on the cell it really stands on.
TEST_F(GangTest, AGangWhoseSpawnCellIsHeldStandsOnAFreeNeighbour)
{
    Hero({4, 4});
    adventure::Gang* gang = MakeGang({4, 4});
    EXPECT_NE(Cell(gang), (Point{4, 4}));
    EXPECT_EQ(manager->GetAgent(Cell(gang)), gang->movement.get());
    EXPECT_EQ(manager->GetAgent({4, 4}), hero()->movement.get());
}

TEST_F(GangTest, TheArmyIsGeneratedOnFirstNeedAndLaterResourcesUpgradeIt)
{
    adventure::Gang* gang = MakeGang({4, 4}, 40);
    std::vector<Squad>* squads = gang->GetSquads();
    ASSERT_NE(squads, nullptr);
    ASSERT_EQ(squads->size(), 5u);
    EXPECT_EQ((*squads)[0].kind, Creature::Kind::Peasant);
    EXPECT_EQ((*squads)[0].amount, 14) << "100 drawn + 40 gathered, at 10 each";
    EXPECT_TRUE((*squads)[1].isEmpty());
    EXPECT_EQ(gang->data()->resources, 0);
    // Resources are spent whenever the squads are asked for: 30 buys three more peasants, which
    // join the existing squad instead of opening a second one.
    gang->data()->resources = 30;
    squads = gang->GetSquads();
    EXPECT_EQ((*squads)[0].amount, 17);
    EXPECT_TRUE((*squads)[1].isEmpty());
    EXPECT_EQ(gang->data()->resources, 0);
}

// Built by hand because aggressive has to be off before Init runs. The gang stands beside the
// hero, where an aggressive one would attack at once.
TEST_F(GangTest, AGangThatIsNotAggressiveNeverAttacksEvenBesideTheHero)
{
    Hero({4, 4});
    platform::Node* node = platform::Node::Create("Bandit");
    auto* gang = node->AddComponent<adventure::Bandit>();
    gang->movement = node->AddComponent<grid::Movement>();
    gang->aggressive = false;
    ScenarioData::Gang& record = resources->scenarioData.AddNewGang(5, 4, 0, 0, ScenarioData::Gang::Kind::Bandit, 0);
    node->SetPosition(At(5, 4));
    gang->Init(scenario, record);
    Turn();
    EXPECT_TRUE(attackers.empty());
    EXPECT_EQ(CellOf(gang->position()), (Point{5, 4}));
}

} // namespace

namespace {

TEST_F(GangTest, TheAuthoredTunablesOfItsClassApplyWhenItIsPlaced)
{
    auto* persons = platform::Node::Create("Persons")->AddComponent<adventure::PersonsManager>();
    // The entry must be in place before MakeGang. That helper sets a growth of 25 ahead of Init,
    // so reading 70 afterwards proves that the authored values win.
    persons->gangs["Bandit"] = {false, 1.0f, 3.0f, 1, 70};
    resources->personsManager = persons;
    Hero({4, 4});
    adventure::Gang* gang = MakeGang({5, 4});
    EXPECT_FALSE(gang->aggressive);
    EXPECT_EQ(gang->weeklyArmyGrowth, 70);
    clock->NextTurn();
    EXPECT_TRUE(attackers.empty()) << "not aggressive: it ignores the hero beside it";
}

} // namespace

namespace {

TEST_F(GangTest, EveryStartOfTheSceneStandsTheGangOnItsRecordsCellWhereverItWasSpawned)
{
    ScenarioData::Gang& record = resources->scenarioData.AddNewGang(4, 4, 0, 0, ScenarioData::Gang::Kind::Bandit, 0);
    platform::Node* node = platform::Node::Create("Bandit");
    // Deliberately far from the record's cell (4, 4), so that only Init can have brought the gang
    // there and registered it with the manager.
    node->SetPosition(At(8, 6));
    auto* gang = node->AddComponent<adventure::Bandit>();
    gang->movement = node->AddComponent<grid::Movement>();
    gang->Init(scenario, record);
    EXPECT_EQ(Cell(gang), (Point{4, 4}));
    EXPECT_EQ(manager->GetAgent({4, 4}), gang->movement.get());
}

// The side the model is drawn facing, the horizontal part of the aim and the horizontal scale that
// should result.
struct AimCase
{
    grid::Map::Direction model;
    float x;
    float expectedScaleX;
};

TEST_F(GangTest, TheModelIsMirroredTowardsTheWayItFaces)
{
    // The scale is 1 only when the model's own direction is the one aimed at, and -1 otherwise. A
    // model drawn facing up matches neither side, so it ends at -1 both ways.
    const AimCase cases[] = {
        {grid::Map::Direction::Left, -1.0f, 1.0f}, {grid::Map::Direction::Left, 1.0f, -1.0f},
        {grid::Map::Direction::Right, 1.0f, 1.0f}, {grid::Map::Direction::Right, -1.0f, -1.0f},
        {grid::Map::Direction::Up, -1.0f, -1.0f},  {grid::Map::Direction::Up, 1.0f, -1.0f},
    };
    for (const AimCase& c : cases) {
        auto* view = platform::Node::Create("View")->AddComponent<adventure::BanditView>();
        view->modelDirection = c.model;
        view->Aim(Vector3(c.x, 0.0f, 0.0f));
        EXPECT_EQ(view->node()->localScale().x, c.expectedScaleX) << static_cast<int>(c.model) << " " << c.x;
        // A vector straight up or down keeps the facing.
        view->Aim(Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(view->node()->localScale().x, c.expectedScaleX);
    }
}

} // namespace
