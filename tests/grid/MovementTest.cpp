/*
 * Drives movers over a map frame by frame and checks where they stand, which cells they hold and
 * which events they raise. Init registers a mover on the cell under it, and Move gives it a queue
 * of world positions. The first step of a walk has zero length; a later step claims its cell when
 * it begins and gives up the one behind, so the claim runs ahead of the visible position. Claims
 * show both in the manager's agents and in the map's obstacles, and the tests read the two
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMaps.h"

using grid::Movement;
using grid::MovementManager;
using platform::Vector3;
using Point = grid::Pathfinder::Point;

namespace {

class MovementTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        map = platform::Node::Create("Map")->AddComponent<testing_support::TestWorldMap>();
        platform::Node* node = platform::Node::Create("Movers");
        // The node stays inactive until the map is assigned, so the manager already has its map
        // when it becomes active. The map is built after that, and building it again later empties
        // the manager's grid.
        node->SetActive(false);
        manager = node->AddComponent<MovementManager>();
        manager->map = map;
        node->SetActive(true);
        map->Build(10, 10);
    }

    // A registered mover standing on a cell, its events written to the journal as "tag.Event".
    Movement* Mover(const std::string& tag, Point cell, float speed = 1.0f)
    {
        // The position must be set before Init, because Init registers the mover on the cell it
        // stands on. The journal handlers are added after it, so the journal starts with what
        // happens once the mover is set up.
        Movement* m = platform::Node::Create(tag)->AddComponent<Movement>();
        m->speed = speed;
        m->SetPosition(map->MapToWorldPoint(cell, false));
        m->Init();
        // The tag is captured by value because the handlers outlive this call.
        auto say = [tag](const std::string& what) { testing_support::Journal().push_back(tag + "." + what); };
        m->onPositionUpdated.Add([say](Movement*, Vector3) { say("Position"); });
        m->onTurnEnded.Add([say](Movement*) { say("TurnEnded"); });
        m->onTurnStart.Add([say](Movement*) { say("TurnStart"); });
        m->onPathCompleted.Add([say](Movement*) { say("Completed"); });
        m->onPathAborted.Add([say](Movement*) { say("Aborted"); });
        m->onStateChanged.Add(
            [say](Movement*, Movement::State s) { say(s == Movement::State::Moving ? "Moving" : "Staying"); });
        return m;
    }

    // Turns cells into the world positions Move expects, in walking order. The tests leave out the
    // cell the mover stands on, as the map's own search does for a walk.
    std::shared_ptr<Movement::Path> Cells(std::initializer_list<Point> cells)
    {
        auto path = std::make_shared<Movement::Path>();
        for (const Point& c : cells)
            path->push_back(map->MapToWorldPoint(c, false));
        return path;
    }

    Point CellOf(Movement* m) { return map->WorldToMapPoint(m->position()); }
    Movement* Agent(Point cell) { return manager->GetAgent(cell); }

    // Counts whole lines, so the tag must be part of the argument. The count runs from the last
    // time the journal was cleared.
    static int Count(const std::string& line)
    {
        int n = 0;
        for (const auto& l : testing_support::Journal())
            n += l == line ? 1 : 0;
        return n;
    }

    testing_support::TestWorldMap* map = nullptr;
    MovementManager* manager = nullptr;
};

TEST_F(MovementTest, SpeedTimesMultiplierPacesStepsAndLeftoverTimeCarriesOver)
{
    Movement* m = Mover("m", {0, 0});
    m->multiplier = 2.0f;
    ASSERT_TRUE(m->Move(Cells({{1, 0}, {2, 0}})));
    platform::Engine::Step(0.0001f); // the zero-length first step ends; the step into (1, 0) begins
    platform::Engine::Step(0.6f);    // 0.5 s per cell: this frame ends that step and carries 0.1 s on
    // The 0.1 s carried over, at 2 cells per second, is 0.2 of a cell beyond (1, 0).
    EXPECT_NEAR(m->position().x, 1.2f, 1e-3f);
    // The mover is still near (1, 0), yet the claim has already passed to the cell it is walking
    // into.
    EXPECT_EQ(Agent({2, 0}), m);
    EXPECT_EQ(Agent({1, 0}), nullptr);
    EXPECT_FALSE(map->IsObstacle(1, 0));
    EXPECT_TRUE(map->IsObstacle(2, 0));
}

TEST_F(MovementTest, EventOrderWithinAFrameAndOneMoreTurnEndThanSteps)
{
    Movement* m = Mover("m", {0, 0}, 10.0f);
    m->Move(Cells({{1, 0}, {2, 0}, {3, 0}}));
    // Drops the state change raised by Move itself, so that the next check sees the events of one
    // frame alone.
    testing_support::Journal().clear();
    platform::Engine::Step(0.05f);
    EXPECT_EQ(testing_support::JournalText(), "m.Position m.TurnEnded m.TurnStart m.Position");
    testing_support::Journal().clear();
    platform::Engine::StepFrames(10, 0.05f);
    // Ten frames give 0.5 s, more than three cells need at 0.1 s each. The frames after the
    // arrival must add no events, or these last four lines would be others.
    const std::vector<std::string> tail(testing_support::Journal().end() - 4, testing_support::Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"m.Position", "m.TurnEnded", "m.Staying", "m.Completed"}));
    EXPECT_EQ(Count("m.TurnEnded"), 3); // four with the first frame's: one more than the three steps
    EXPECT_EQ(Count("m.TurnStart"), 2);
    EXPECT_FALSE(m->isMoving());
    EXPECT_EQ(CellOf(m), Point(3, 0));
}

TEST_F(MovementTest, AtMostOneStepEndsPerFrame)
{
    Movement* m = Mover("m", {0, 0});
    m->Move(Cells({{1, 0}, {2, 0}}));
    for (int frame = 0; frame < 3; ++frame) {
        testing_support::Journal().clear();
        // Ten seconds would cover ten cells, but a frame ends one step: first the zero-length one,
        // then (1, 0), then (2, 0).
        platform::Engine::Step(10.0f);
        EXPECT_EQ(Count("m.TurnEnded"), 1) << frame;
    }
    EXPECT_EQ(CellOf(m), Point(2, 0));
    EXPECT_EQ(Count("m.Completed"), 1);
}

TEST_F(MovementTest, MoveStartsOnlyWithAQueueAndIsIdempotentWhileMoving)
{
    Movement* m = Mover("m", {0, 0});
    EXPECT_FALSE(m->Move());
    EXPECT_FALSE(m->Move(Vector3(0, 0, 0))); // a path of one cell is no path
    // Moves the target to a layer outside the mover's mask, so the search finds no path and Move
    // refuses.
    map->pathfinder().SetLayer(5, 5, 4);
    EXPECT_FALSE(m->Move(map->MapToWorldPoint(5, 5, false)));

    ASSERT_TRUE(m->Move(map->MapToWorldPoint(3, 0, false)));
    // Columns 1, 2 and 3: the cell the mover stands on is not queued.
    EXPECT_EQ(m->path()->size(), 3u);
    platform::Engine::Step(0.3f);
    const Vector3 destination = m->destination();
    // A second Move reports success but does not restart the walk: the destination stays and
    // Moving is raised once in total.
    EXPECT_TRUE(m->Move());
    EXPECT_EQ(m->destination(), destination);
    EXPECT_EQ(Count("m.Moving"), 1);
}

TEST_F(MovementTest, InterruptFinishesTheStepThenCompletes)
{
    Movement* m = Mover("m", {0, 0});
    m->Move(Cells({{1, 0}, {2, 0}, {3, 0}}));
    platform::Engine::Step(0.1f);
    platform::Engine::Step(0.3f);
    // The mover is 0.4 of the way to (1, 0). The interrupt drops the cells after it but lets this
    // step end, so the walk counts as completed and not as aborted.
    m->Interrupt();
    platform::Engine::StepFrames(5, 0.3f);
    EXPECT_EQ(CellOf(m), Point(1, 0));
    EXPECT_EQ(Count("m.Completed"), 1);
    EXPECT_EQ(Count("m.Aborted"), 0);
}

TEST_F(MovementTest, StopLeavesTheMoverBetweenCellsWithTheNextCellClaimed)
{
    Movement* m = Mover("m", {0, 0});
    m->Move(Cells({{1, 0}, {2, 0}}));
    platform::Engine::Step(0.1f);
    platform::Engine::Step(0.3f);
    // Unlike an interrupt, Stop freezes the mover at once. Its 0.1 s and 0.3 s have brought it to
    // x = 0.4, and it keeps the claim on (1, 0), which stays blocked for others.
    m->Stop();
    platform::Engine::StepFrames(3, 0.3f);
    EXPECT_FALSE(m->isMoving());
    EXPECT_NEAR(m->position().x, 0.4f, 1e-4f);
    EXPECT_EQ(Agent({1, 0}), m);
    EXPECT_TRUE(map->IsObstacle(1, 0));
}

TEST_F(MovementTest, SecondMoverIntoAClaimedCellStopsAndAborts)
{
    Movement* a = Mover("a", {1, 0});
    Movement* b = Mover("b", {3, 0});
    a->Move(Cells({{2, 0}, {3, 0}}));
    b->Move(Cells({{2, 0}}));
    platform::Engine::Step(0.1f); // a steps into (2, 0) first; b is refused when its zero-length step ends
    EXPECT_EQ(Agent({2, 0}), a);
    EXPECT_FALSE(b->isMoving());
    EXPECT_EQ(Count("b.Aborted"), 1);
    EXPECT_TRUE(b->isPathCompleted()); // the refused cell left the queue
    EXPECT_EQ(CellOf(b), Point(3, 0));
    platform::Engine::StepFrames(5, 0.5f);
    EXPECT_EQ(Count("a.Aborted"), 1); // a's next cell is b's
    EXPECT_EQ(CellOf(a), Point(2, 0));
}

TEST_F(MovementTest, UpdateDestinationActsOnlyWhileMoving)
{
    Movement* m = Mover("m", {0, 0});
    // A standing mover ignores the call, so its destination is still its own position.
    m->UpdateDestination(Vector3(5, 0, 0));
    EXPECT_EQ(m->destination(), Vector3(0, 0, 0));
    m->Move(Cells({{1, 0}}));
    platform::Engine::Step(0.1f);
    m->UpdateDestination(Vector3(0, -1, 0));
    // The new direction has unit length and runs from where the mover is now, not from the cell it
    // left. No frame passes between the update and this check, so the position is the same for
    // both.
    EXPECT_NEAR(glm::length(m->direction() - glm::normalize(Vector3(0, -1, 0) - m->position())), 0.0f, 1e-5f);
}

TEST_F(MovementTest, SetLocationMovesTheClaimOnlyToAFreeCell)
{
    Movement* a = Mover("a", {0, 0});
    Mover("b", {4, 4});
    // A refused call must leave the position and the claim untouched, which the checks after the
    // two refusals rely on.
    EXPECT_FALSE(a->SetLocation(map->MapToWorldPoint(4, 4, false)));
    EXPECT_FALSE(a->SetLocation(map->MapToWorldPoint(0, 0, false))); // its own cell is taken too
    EXPECT_EQ(CellOf(a), Point(0, 0));
    EXPECT_TRUE(a->SetLocation(map->MapToWorldPoint(6, 2, false)));
    EXPECT_EQ(CellOf(a), Point(6, 2));
    EXPECT_EQ(Agent({6, 2}), a);
    EXPECT_EQ(Agent({0, 0}), nullptr);
    EXPECT_FALSE(map->IsObstacle(0, 0));
    EXPECT_TRUE(map->IsObstacle(6, 2));
}

TEST_F(MovementTest, ZeroFrameRightAfterAStartKeepsThePosition)
{
    Movement* m = Mover("m", {2, 2});
    m->Move(Cells({{3, 2}}));
    // A zero-length step meets a zero frame time here. Any share of the step taken from the two
    // would be 0 / 0, and a NaN position would then spread to later frames.
    platform::Engine::Step(0.0f);
    EXPECT_EQ(m->position(), map->MapToWorldPoint(2, 2, false));
    EXPECT_FALSE(std::isnan(m->position().x));
}

TEST_F(MovementTest, ReinitiatedMapStartsAnEmptyGridWhileMoversKeepTheirCells)
{
    Movement* m = Mover("m", {2, 3});
    map->Build(10, 10);
    // The grid of agents and the cell remembered for a mover are separate records: the rebuild
    // empties the first and keeps the second.
    EXPECT_EQ(Agent({2, 3}), nullptr);
    Point cell;
    ASSERT_TRUE(manager->GetLocation(m, cell));
    EXPECT_EQ(cell, Point(2, 3));
}

// Two movers on one cell: the ship is there, then the hero registers on the same cell (the grid then names only
// the hero). Whoever leaves, the cell stays blocked while the other stands on it.
TEST_F(MovementTest, SharedCellStaysClaimedUntilBothMoversLeft)
{
    const struct
    {
        const char* leaver;
        bool byStep;
    } cases[] = {{"hero", false}, {"ship", false}, {"hero", true}, {"ship", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaver) + (c.byStep ? " steps away" : " is released"));
        // Every case starts from an empty grid; both movers of the case before have been released
        // by then.
        map->Build(10, 10);
        // The order matters: the grid names whoever registered last, so the ship is the one hidden
        // behind the hero.
        Movement* ship = Mover("ship", {4, 4});
        Movement* hero = Mover("hero", {4, 4});
        EXPECT_EQ(Agent({4, 4}), hero);
        Movement* leaver = std::string(c.leaver) == "hero" ? hero : ship;
        Movement* stayer = leaver == hero ? ship : hero;
        if (c.byStep)
            ASSERT_TRUE(leaver->SetLocation(map->MapToWorldPoint(5, 4, false)));
        else
            leaver->Release();
        EXPECT_TRUE(map->IsObstacle(4, 4));
        // When the hero leaves, the grid must fall back to the ship it no longer named; when the
        // ship leaves, the hero's entry must survive.
        EXPECT_EQ(Agent({4, 4}), stayer);
        stayer->Release();
        EXPECT_FALSE(map->IsObstacle(4, 4));
        EXPECT_EQ(Agent({4, 4}), nullptr);
        // A mover that stepped away now holds (5, 4) and has to give it up before the next case
        // puts movers on the grid.
        if (c.byStep)
            leaver->Release();
    }
}

TEST_F(MovementTest, RegisteringTwiceIsRefused)
{
    Movement* m = Mover("m", {1, 1});
    // The refused call must not add a second claim, or the single Release below would leave the
    // cell blocked.
    EXPECT_FALSE(manager->AddMovement(m));
    m->Release();
    EXPECT_FALSE(map->IsObstacle(1, 1));
}

// Has no shared set-up because its test needs a battle map in place of the world map; the manager
// is wired in the same order as above.
class BattleMovementTest : public testing_support::EngineTest
{
};

TEST_F(BattleMovementTest, SquadsWalkHexCellsAndBlockTheirCells)
{
    auto* map = platform::Node::Create("Battle")->AddComponent<testing_support::TestBattleMap>();
    platform::Node* node = platform::Node::Create("Movers");
    node->SetActive(false);
    auto* manager = node->AddComponent<MovementManager>();
    manager->map = map;
    node->SetActive(true);
    map->Build(8, 6);

    // Takes all 48 cells to the scene and back, with the row's depth included, so the shift of
    // alternate rows must cancel out exactly.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(map->WorldToMapPoint(map->MapToWorldPoint(x, y, true)), Point(x, y));

    Movement* squad = platform::Node::Create("Squad")->AddComponent<Movement>();
    squad->speed = 5.0f;
    squad->SetPosition(map->MapToWorldPoint(1, 1, false));
    squad->Init();
    EXPECT_TRUE(map->IsObstacle(1, 1));
    ASSERT_TRUE(squad->Move(map->MapToWorldPoint(4, 4, false)));
    // Six seconds for a shortest route of five steps: the three rows down gain one column, from
    // row 2 to row 3, and the other two columns are sideways steps.
    platform::Engine::StepFrames(60, 0.1f);
    EXPECT_EQ(map->WorldToMapPoint(squad->position()), Point(4, 4));
    EXPECT_TRUE(map->IsObstacle(4, 4));
    EXPECT_FALSE(map->IsObstacle(1, 1));
    EXPECT_EQ(manager->GetAgent({4, 4}), squad);
}

} // namespace
