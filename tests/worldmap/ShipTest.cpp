/*
 * Checks the ship and its view on a small map: the record kept of its cell, its speed factor, its
 * sounds, the way it faces and its flag and hull animations. MakeShip builds the nodes but leaves
 * Init to the test, so clips and model direction can be set first; Init then ties the ship to the
 * map, the mover manager and the scenario record. Sailing tests fill the path from GetCleanedPath,
 * hand it to Move and step the engine, because the ship travels only as frames pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/Ship.h"
#include "worldmap/ShipView.h"

using worldmap::Ship;
using worldmap::ShipView;
using namespace worldmap_testing;
using Direction = grid::Map::Direction;

namespace {

class ShipTest : public WorldMapTest
{
protected:
    void SetUp() override
    {
        WorldMapTest::SetUp();
        // Six columns leave room for the longest route below, from column 0 to column 4, and for
        // the occupied cell in column 5.
        MakeMap({"......", "......", "..g..."});
    }

    // A ship on a cell: the ship and its mover on one node, the view on a child with a hull that counts as on
    // screen.
    Ship* MakeShip(Point cell)
    {
        platform::Node* node = platform::Node::Create("Ship");
        node->SetPosition(At(cell));
        auto* ship = node->AddComponent<Ship>();
        auto* mover = node->AddComponent<grid::Movement>();
        platform::Node* viewNode = platform::Node::Create("View", node);
        auto* view = viewNode->AddComponent<ShipView>();
        // The hull and source fields follow the ship made last, so with two ships in a test they
        // belong to the second.
        hull = viewNode->AddComponent<platform::MeshRenderer>();
        // Step sounds depend on the hull being on screen, so visibility is forced here, and one
        // test turns it off again.
        hull->SetVisibleOverride(true);
        source = viewNode->AddComponent<platform::AudioSource>();
        view->shipRenderer = hull;
        view->movement = mover;
        view->audioSource = source;
        ship->movement = mover;
        ship->view = view;
        return ship;
    }

    // A clip of no length ends as it starts, so a new one is picked every frame.
    static std::shared_ptr<platform::AudioClip> Clip(const std::string& name, float length = 0.0f)
    {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = name;
        clip->length = length;
        return clip;
    }

    // Tells which clip is set, not whether it is still sounding; the name stays after the clip has
    // run out.
    std::string Playing() const { return source->clip ? source->clip->name : ""; }

    platform::MeshRenderer* hull = nullptr;
    platform::AudioSource* source = nullptr;
};

TEST_F(ShipTest, InitRentsTheShipAtItsCellAndPlacesItAmongTheMovers)
{
    Ship* ship = MakeShip({3, 1});
    ship->Init(Scenario());
    const gamedata::ScenarioData::Ship& record = resources->scenarioData.ship;
    EXPECT_TRUE(record.rented);
    // The cell comes from where the node stood at Init, which is why MakeShip positions it first.
    EXPECT_EQ(record.mapPoint(), (Point{3, 1}));
    EXPECT_EQ(ship->map.get(), map);
    EXPECT_EQ(ship->movement->type, grid::Movement::Type::Water);
    EXPECT_EQ(manager->GetAgent({3, 1}), ship->movement.get());
    EXPECT_EQ(Bits(3, 1), 2 | 8) << "the ship's cell is taken";
    // Registered with the touch layer, once there is one.
    Touches();
    Ship* second = MakeShip({0, 0});
    second->Init(Scenario());
    // The first ship was initialised before the touch layer existed, so only the second is listed.
    EXPECT_EQ(Touches()->elements, (std::vector<gamedata::InteractiveElement*>{second}));
}

TEST_F(ShipTest, TheMoversSpeedFollowsTheGameSpeedAtOnce)
{
    auto* setting = platform::Node::Create("Setting")->AddComponent<foundation::GameplaySetting>();
    // Set before Init, so the first check shows that a new ship picks up the current speed without
    // any change being signalled.
    foundation::GameplaySetting::SetSpeedValue(1);
    Ship* ship = MakeShip({3, 1});
    ship->Init(Scenario());
    EXPECT_FLOAT_EQ(ship->movement->multiplier, 1.25f);
    struct Case
    {
        int speed;
        float multiplier;
    };
    // Speeds 0, 1 and 2 give 1.0, 1.25 and 1.5, and 7 is held to the last entry, 1.5. No frame
    // runs between SetSpeed and the check, so the new factor must reach the mover within the call.
    for (const Case& c : {Case{2, 1.5f}, Case{0, 1.0f}, Case{1, 1.25f}, Case{7, 1.5f}}) {
        setting->SetSpeed(c.speed);
        EXPECT_FLOAT_EQ(ship->movement->multiplier, c.multiplier) << c.speed;
    }
    // A damaged stored value still indexes the table.
    platform::Settings().SetInt("gameplay.speed", -4);
    // The value was written straight to the store, not through SetSpeed, so a new ship is made to
    // read it at Init. An index of -4 ends up at the first entry, 1.0.
    Ship* another = MakeShip({0, 0});
    another->Init(Scenario());
    EXPECT_FLOAT_EQ(another->movement->multiplier, 1.0f);
}

TEST_F(ShipTest, TheRecordKeepsTheShipsCellAfterEveryStep)
{
    Ship* ship = MakeShip({0, 0});
    ship->Init(Scenario());
    auto path = ship->movement->GetCleanedPath();
    for (int32_t x = 1; x <= 3; ++x)
        path->push_back(At(x, 0));
    ASSERT_TRUE(ship->movement->Move(path));
    platform::Engine::StepFrames(1);
    // Long enough to reach the first cell but not the second, so the record is seen to change
    // during the voyage and not just at its end.
    platform::Engine::Step(1.2f);
    EXPECT_EQ(resources->scenarioData.ship.mapPoint(), (Point{1, 0}));
    // The bound of ten half-second steps makes a ship that fails to arrive fail the check below
    // instead of hanging the test.
    for (int i = 0; i < 10 && ship->movement->isMoving(); ++i)
        platform::Engine::Step(0.5f);
    EXPECT_FALSE(ship->movement->isMoving());
    EXPECT_EQ(resources->scenarioData.ship.mapPoint(), (Point{3, 0}));
}

TEST_F(ShipTest, SetLocationMovesToAFreeCellOnlyAndRecordsWhereTheShipIs)
{
    Ship* ship = MakeShip({0, 0});
    ship->Init(Scenario());
    ship->SetLocation(At(4, 1));
    EXPECT_EQ(map->WorldToMapPoint(ship->position()), (Point{4, 1}));
    EXPECT_EQ(resources->scenarioData.ship.mapPoint(), (Point{4, 1}));
    auto* other = platform::Node::Create("Other")->AddComponent<grid::Movement>();
    other->SetPosition(At(5, 0));
    // Init enters this mover at its cell, so its position has to be set before it. From then on
    // (5, 0) is taken.
    other->Init();
    ship->SetLocation(At(5, 0));
    // A refused move leaves both the ship and its record on the old cell, so the two cannot drift
    // apart.
    EXPECT_EQ(map->WorldToMapPoint(ship->position()), (Point{4, 1}));
    EXPECT_EQ(resources->scenarioData.ship.mapPoint(), (Point{4, 1}));
}

TEST_F(ShipTest, AboardTheShipPlaysItsStepsAndCannotBeTapped)
{
    Ship* ship = MakeShip({0, 0});
    ship->Init(Scenario());
    ship->SetActive(true);
    // Boarding switches both flags on together and leaving switches both off: the view may sound,
    // and the ship stops taking taps.
    EXPECT_TRUE(ship->view->audible);
    EXPECT_TRUE(ship->disable);
    ship->SetActive(false);
    EXPECT_FALSE(ship->view->audible);
    EXPECT_FALSE(ship->disable);
}

TEST_F(ShipTest, ADelayedActionRunsOnceAfterTheDelay)
{
    Ship* ship = MakeShip({0, 0});
    ship->Init(Scenario());
    int runs = 0;
    ship->Action([&] { ++runs; });
    // After 0.9 seconds nothing has run and after 1.1 it has, so the delay lies between the two.
    // The further two seconds show that the action does not repeat.
    platform::Engine::Step(0.9f);
    EXPECT_EQ(runs, 0);
    platform::Engine::Step(0.2f);
    EXPECT_EQ(runs, 1);
    platform::Engine::Step(2.0f);
    EXPECT_EQ(runs, 1);
    // A null action is accepted, and must neither crash when its time comes nor run the earlier
    // one again.
    ship->Action(nullptr);
    platform::Engine::Step(2.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(ShipTest, FindLooksAgainOnceTheKeptShipIsGone)
{
    Ship* first = MakeShip({0, 0});
    EXPECT_EQ(Ship::Find(), first);
    platform::Destroy(first->node());
    // No frame has passed since Destroy, so Find must notice at once that the ship it kept is
    // gone, and not hand out a dead pointer.
    EXPECT_EQ(Ship::Find(), nullptr);
    Ship* second = MakeShip({1, 0});
    EXPECT_EQ(Ship::Find(), second);
}

TEST_F(ShipTest, StepSoundsNeverRepeatAClipWhileThereIsAnotherAndNeedAListToPlay)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> clips;
    };
    const Case cases[] = {{"two clips alternate", {"a", "b"}},
                          {"three clips", {"a", "b", "c"}},
                          {"one clip plays itself", {"a"}},
                          {"no clip plays nothing", {}}};
    for (const Case& c : cases) {
        // Each case gets its own ship, destroyed at the end, so the clips of one case cannot sound
        // in the next.
        Ship* ship = MakeShip({0, 0});
        for (const std::string& name : c.clips)
            ship->view->passiveSteps.push_back(Clip(name));
        // This ship never moves, so hearing this clip would mean the wrong list was used; it is in
        // none of the expected lists.
        ship->view->activeSteps.push_back(Clip("sailing"));
        ship->SetActive(true);
        std::vector<std::string> played;
        // The clips have no length, so there is a new pick each frame. Twelve frames give eleven
        // neighbouring pairs: with two clips, picks that forgot the last one would pass by luck
        // only once in 2048 runs.
        for (int frame = 0; frame < 12; ++frame) {
            platform::Engine::Step(0.05f);
            played.push_back(Playing());
        }
        for (size_t i = 0; i < played.size(); ++i) {
            if (c.clips.empty()) {
                EXPECT_EQ(played[i], "") << c.what;
                continue;
            }
            EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), played[i]), c.clips.end()) << c.what;
            // The first pick has nothing before it, and a lone clip has to follow itself.
            if (i > 0 && c.clips.size() > 1) {
                EXPECT_NE(played[i], played[i - 1]) << c.what;
            }
        }
        platform::Destroy(ship->node());
    }
}

TEST_F(ShipTest, StepSoundsPlayOnlyAboardOnScreenAndFollowTheShipsMotion)
{
    Ship* ship = MakeShip({0, 0});
    ship->Init(Scenario());
    ship->view->passiveSteps = {Clip("resting")};
    ship->view->activeSteps = {Clip("sailing")};
    // The conditions are added one at a time: first not aboard, then aboard but off screen, then
    // both met. Each silence thus has a single cause.
    platform::Engine::Step(0.05f);
    EXPECT_EQ(Playing(), "") << "the hero is not aboard";
    ship->SetActive(true);
    hull->SetVisibleOverride(false);
    platform::Engine::Step(0.05f);
    EXPECT_EQ(Playing(), "") << "off screen";
    hull->SetVisibleOverride(true);
    platform::Engine::Step(0.05f);
    EXPECT_EQ(Playing(), "resting");
    auto path = ship->movement->GetCleanedPath();
    path->push_back(At(1, 0));
    path->push_back(At(2, 0));
    ASSERT_TRUE(ship->movement->Move(path));
    // The resting clip has no length, so it does not hold up the change to the sailing list once
    // the ship is under way.
    platform::Engine::StepFrames(3);
    EXPECT_EQ(Playing(), "sailing");
}

TEST_F(ShipTest, SettingSailPlaysTheStartClipFirst)
{
    Ship* ship = MakeShip({0, 0});
    // A full second long, so it is still sounding when checked.
    ship->view->startMoveClip = Clip("anchor up", 1.0f);
    ship->Init(Scenario());
    platform::Engine::StepFrames(1);
    EXPECT_EQ(Playing(), "");
    auto path = ship->movement->GetCleanedPath();
    path->push_back(At(1, 0));
    ASSERT_TRUE(ship->movement->Move(path));
    // No frame is stepped after Move, so the start clip has to be played by the start of the move
    // itself and not by a later update.
    EXPECT_EQ(Playing(), "anchor up");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(ShipTest, TheViewFacesTheWayTheShipSails)
{
    struct Case
    {
        Direction model;
        Point from;
        Point to;
        float scaleX;
    };
    // The scale is 1 when the ship sails the way its model was drawn and -1 when it sails the
    // other way: a model facing left that goes from x 3 to x 4 is mirrored.
    const Case cases[] = {{Direction::Left, {3, 0}, {2, 0}, 1.0f},
                          {Direction::Left, {3, 0}, {4, 0}, -1.0f},
                          {Direction::Right, {3, 0}, {4, 0}, 1.0f},
                          {Direction::Right, {3, 0}, {2, 0}, -1.0f}};
    for (const Case& c : cases) {
        Ship* ship = MakeShip(c.from);
        ship->view->modelDirection = c.model;
        ship->Init(Scenario());
        auto path = ship->movement->GetCleanedPath();
        path->push_back(At(c.to));
        // The second leg is vertical and stays in the column just reached.
        path->push_back(At(c.to.x, 1));
        ASSERT_TRUE(ship->movement->Move(path));
        platform::Engine::StepFrames(3);
        EXPECT_EQ(ship->view->localScale().x, c.scaleX);
        // A step straight down keeps the facing.
        for (int i = 0; i < 40 && map->WorldToMapPoint(ship->movement->destination()) != Point{c.to.x, 1}; ++i)
            platform::Engine::Step(0.1f);
        platform::Engine::StepFrames(2);
        EXPECT_EQ(ship->view->localScale().x, c.scaleX);
        EXPECT_EQ(ship->view->GetScaleFromDirection(c.model), Vector3(1.0f, 1.0f, 1.0f));
        // Up gives the mirrored scale for both models, so this function cannot say that a vertical
        // leg keeps the facing; the view has to leave the scale alone there.
        EXPECT_EQ(ship->view->GetScaleFromDirection(Direction::Up), Vector3(-1.0f, 1.0f, 1.0f));
        // The ship is removed and a frame run before the next case, whose ship starts on the same
        // cell, (3, 0).
        platform::Destroy(ship->node());
        platform::Engine::StepFrames(1);
    }
}

TEST_F(ShipTest, TheFlagWavesAlongItsCurveAndADampedSinglePointStaysFinite)
{
    Ship* ship = MakeShip({0, 0});
    ShipView::FlagAnimation& flag = ship->view->flagAnimation;
    // A constant curve takes time out of the result, so the expected offsets are exact in whatever
    // frame they are read.
    flag.animationCurve = platform::AnimationCurve::Constant(1.0f);
    flag.vector = Vector3(0.0f, 0.5f, 0.0f);
    flag.damping = 1.0f;
    for (int i = 0; i < 2; ++i) {
        platform::Node* point = platform::Node::Create("Point", ship->view->node());
        // The points rest at x 0 and x 1, and the wave is added to that rest position, as the
        // checks below show.
        point->SetLocalPosition(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        flag.points.push_back(point);
    }
    platform::Engine::StepFrames(2);
    // With damping 1 the wave fades along the flag: the first of the two points gets the whole 0.5
    // and the last gets nothing.
    EXPECT_EQ(flag.points[0]->localPosition(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(flag.points[1]->localPosition(), Vector3(1.0f, 0.0f, 0.0f)) << "fully damped at the end";

    // With one point, a fade taken as index over count minus one would be 0 / 0, which is NaN and
    // would spoil the position. The lone point must get the full offset instead.
    Ship* single = MakeShip({2, 0});
    ShipView::FlagAnimation& lone = single->view->flagAnimation;
    lone.animationCurve = platform::AnimationCurve::Constant(1.0f);
    lone.vector = Vector3(0.0f, 0.5f, 0.0f);
    lone.damping = 1.0f;
    lone.points.push_back(platform::Node::Create("Point", single->view->node()));
    platform::Engine::StepFrames(2);
    const Vector3 position = lone.points[0]->localPosition();
    EXPECT_TRUE(std::isfinite(position.y));
    EXPECT_EQ(position, Vector3(0.0f, 0.5f, 0.0f));
}

TEST_F(ShipTest, TheHullRocksHarderUnderSailAndSettlesAtRest)
{
    Ship* ship = MakeShip({0, 0});
    ShipView::BoardAnimation& board = ship->view->boardAnimation;
    board.shipTransform = ship->node();
    board.boardTransform = platform::Node::Create("Board", ship->view->node());
    board.shadowTransform = platform::Node::Create("Shadow", ship->view->node());
    board.animationCurve = platform::AnimationCurve::Constant(1.0f);
    // The lower end is the rocking speed at rest and the upper end the one under sail.
    board.speedRange = foundation::Interval(0.5f, 2.0f);
    board.accelerationSpeed = 2.0f;
    board.wavingVector = Vector3(0.0f, 0.1f, 0.0f);
    board.shadowVector = Vector3(0.2f, 0.0f, 0.0f);
    ship->Init(Scenario());
    platform::Engine::Step(0.1f);
    EXPECT_FLOAT_EQ(board.speed(), 0.5f);
    // With the curve held at 1 the board moves by exactly wavingVector, while the shadow is
    // scaled, not moved: 1 plus 0.2 gives 1.2 in x.
    EXPECT_EQ(board.boardTransform->localPosition(), Vector3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(board.shadowTransform->localScale(), Vector3(1.2f, 1.0f, 1.0f));
    auto path = ship->movement->GetCleanedPath();
    for (int32_t x = 1; x <= 4; ++x)
        path->push_back(At(x, 0));
    ASSERT_TRUE(ship->movement->Move(path));
    // One second of sailing brings the speed from 0.5 to above 1.5, while the four-cell route
    // still has some way to go.
    for (int i = 0; i < 10; ++i)
        platform::Engine::Step(0.1f);
    EXPECT_GT(board.speed(), 1.5f);
    // Six more seconds cover the rest of the route and the slowing down, so the speed is back at
    // the lower end of the range exactly and not merely close to it.
    for (int i = 0; i < 60; ++i)
        platform::Engine::Step(0.1f);
    EXPECT_FALSE(ship->movement->isMoving());
    EXPECT_FLOAT_EQ(board.speed(), 0.5f);
}

} // namespace
