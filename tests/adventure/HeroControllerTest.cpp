/*
 * Drives the hero controller with taps on a small grid world and checks its two-tap protocol: a
 * first tap previews a path and fills actionSample, and a second tap close to the path's end
 * confirms it and fills action. The default world is a block of land in a ring of water. After the
 * taps a test steps frames and reads the outcome from the player record, the path markers, the log
 * or the cell manager. Tests that need another coast, fog or a ship call Restart before they build
 * a second world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "tests/adventure/AdventureFixture.h"

using namespace adventure_testing;
using adventure::HeroController;
using Result = HeroController::ActionResult;
using ActionType = HeroController::HeroAction::Type;

namespace {

// Something on the map that can be walked to: a gang stand-in with a mover of its own.
class Walker : public gamedata::Unit
{
    PLATFORM_COMPONENT(Walker)
};

class Sign : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Sign)
};

class HeroControllerTest : public AdventureTest
{
protected:
    void SetUp() override
    {
        AdventureTest::SetUp();
        // Rows are indexed by y and characters by x, so land covers x 1 to 8 and y 1 to 4. The
        // water ring gives the tests cells such as (0, 0) that a hero on land cannot reach.
        MakeWorld({"..........", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".........."});
    }

    // The walker gets its own mover, so a test can send it along a path while the hero is walking.
    // The mover is assigned before Init runs; keep that order.
    Walker* MakeWalker(Point cell)
    {
        // The moving unit test searches the log for the same word, so keep the two in step.
        platform::Node* node = platform::Node::Create("Gang");
        node->SetPosition(At(cell));
        auto* walker = node->AddComponent<Walker>();
        walker->movement = node->AddComponent<grid::Movement>();
        walker->movement->speed = 1.0f;
        walker->Init();
        return walker;
    }

    Sign* MakeSign(Point cell)
    {
        platform::Node* node = platform::Node::Create("Sign");
        node->SetPosition(At(cell));
        return node->AddComponent<Sign>();
    }

    // Reads the counter from the scenario record rather than from the controller, so a test sees
    // the stored turn.
    int Turns() const { return resources->scenarioData.turn; }
};

// One second tap, given as an offset from the end of the previewed path, and the answer the
// controller should give.
struct ConfirmCase
{
    float dx;
    float dy;
    Result expected;
};

class ConfirmRadiusTest : public HeroControllerTest, public ::testing::WithParamInterface<ConfirmCase>
{
};

// The limit applies to each axis on its own: (0.49, 0.49) lies about 0.69 from the end and still
// confirms, so the test is not a circular distance. An offset of exactly 0.5 on one axis is
// already outside and counts as a new destination, hence SetPath.
TEST_P(ConfirmRadiusTest, ASecondTapConfirmsOnlyStrictlyWithinHalfACell)
{
    SpawnHero({1, 1});
    ASSERT_EQ(heroController->OnTap(At(4, 1)), Result::SetPath);
    // Offsets are measured from the point the controller stored for the preview, since that is
    // what the second tap is compared with.
    const Vector3 end = heroController->actionSample().point;
    EXPECT_EQ(heroController->OnTap(end + Vector3(GetParam().dx, GetParam().dy, 0.0f)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Radius, ConfirmRadiusTest,
                         ::testing::Values(ConfirmCase{0.49f, 0.49f, Result::ConfirmPath},
                                           ConfirmCase{-0.49f, 0.0f, Result::ConfirmPath},
                                           ConfirmCase{0.5f, 0.0f, Result::SetPath},
                                           ConfirmCase{0.0f, -0.5f, Result::SetPath}));

// A turn ends on the cell the walk starts from as well as on each cell entered. From (1, 2) to (4,
// 2) that gives 1 + 3 = 4 turns, while the markers show just the three cells ahead.
TEST_F(HeroControllerTest, AConfirmedWalkOfThreeCellsCountsFourTurnsAndStoresEachCell)
{
    SpawnHero({1, 2});
    ASSERT_EQ(heroController->OnTap(At(4, 2)), Result::SetPath);
    EXPECT_EQ(MarkerCells(), (std::vector<Point>{{2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(heroController->OnTap(At(4, 2)), Result::ConfirmPath);
    EXPECT_EQ(camera->target.get(), hero()) << "the camera follows the walk";
    EXPECT_EQ(heroController->action().type, ActionType::Follow);
    std::vector<Point> stored;
    // The player record is read inside the callback, which proves that the cell is already stored
    // when listeners hear of the turn.
    hero()->onTurnEnded.Add([&](adventure::Hero*) { stored.push_back({player().x, player().y}); });
    WalkToEnd();
    EXPECT_EQ(Turns(), 4);
    EXPECT_EQ(stored, (std::vector<Point>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(heroController->action().type, ActionType::None);
}

// The tap at (1, 4) is on reachable land, yet it starts no preview: while the hero walks, a tap is
// spent on stopping. The hero finishes the step it is in, so it comes to rest on a cell and not
// between two.
TEST_F(HeroControllerTest, ATapDuringAWalkOnlyStopsItAtTheCellBeingEntered)
{
    SpawnHero({1, 2});
    heroController->OnTap(At(6, 2));
    heroController->OnTap(At(6, 2));
    // A few frames bring the hero into a step; the assertion below makes sure the tap really lands
    // during the walk.
    Frames(3);
    ASSERT_TRUE(hero()->isMoving());
    // The destination must be read before the tap, because it names the cell where the interrupted
    // walk has to end.
    const Point entering = CellOf(hero()->destination());
    const Result result = heroController->OnTap(At(1, 4));
    EXPECT_EQ(result, Result::None);
    EXPECT_EQ(markers->path(), nullptr) << "the markers are cleared";
    WalkToEnd();
    EXPECT_EQ(CellOf(hero()->position()), entering);
    EXPECT_EQ((Point{player().x, player().y}), entering) << "the last step end still stores the cell";
    // The hero starts at x = 1, so it enters entering.x - 1 cells, and the start cell adds one
    // more turn. Stopping in (2, 2), for example, gives two turns.
    EXPECT_EQ(Turns(), entering.x - 1 + 1);
}

TEST_F(HeroControllerTest, AFoggedCellIsIgnoredAndTheEarlierPreviewStays)
{
    Restart();
    // In the second list '~' marks a fogged cell. Cell (4, 2) is land but fogged, so fog alone
    // explains why the tap is ignored.
    MakeWorld({"......", ".gggg.", ".gggg.", "......"}, {"......", ".....~", "....~~", "......"});
    SpawnHero({1, 1});
    ASSERT_EQ(heroController->OnTap(At(3, 1)), Result::SetPath);
    EXPECT_EQ(heroController->OnTap(At(4, 2)), Result::None);
    EXPECT_EQ(heroController->actionSample().type, ActionType::Follow);
    EXPECT_EQ(MarkerCells().back(), (Point{3, 1}));
}

// Unlike a tap into fog, a tap on a visible cell without a path clears the earlier preview, so a
// later tap cannot confirm it by mistake.
TEST_F(HeroControllerTest, AnUnreachableTapDropsThePreview)
{
    SpawnHero({1, 1});
    ASSERT_EQ(heroController->OnTap(At(3, 1)), Result::SetPath);
    EXPECT_EQ(heroController->OnTap(At(0, 0)), Result::None) << "water, for a hero on land";
    EXPECT_EQ(heroController->actionSample().type, ActionType::None);
    EXPECT_EQ(markers->path(), nullptr);
}

// The sign is in the cell beside the hero, so there is no path to preview and no second tap to
// wait for. The result is None although the interaction took place; the log is the evidence.
TEST_F(HeroControllerTest, AnElementWithinReachIsUsedOnTheFirstTap)
{
    SpawnHero({2, 2});
    Sign* sign = MakeSign({3, 2});
    platform::LogCapture log;
    EXPECT_EQ(heroController->OnElementTap(sign), Result::None);
    EXPECT_TRUE(log.Contains("Interact -> Sign"));
    EXPECT_EQ(markers->path(), nullptr);
    EXPECT_EQ(heroController->action().type, ActionType::None);
}

TEST_F(HeroControllerTest, AWalkToAnElementInteractsOnArrival)
{
    SpawnHero({1, 1});
    Sign* sign = MakeSign({6, 3});
    ASSERT_EQ(heroController->OnElementTap(sign), Result::SetPath);
    EXPECT_EQ(EndMarker(), worldmap::PathPoint::Type::Arrow);
    // Capturing starts after the preview, so the single entry counted below belongs to the
    // confirmed walk.
    platform::LogCapture log;
    ASSERT_EQ(heroController->OnElementTap(sign), Result::ConfirmPath);
    EXPECT_EQ(heroController->action().type, ActionType::Interact);
    WalkToEnd();
    EXPECT_EQ(log.Count("Interact -> Sign"), 1);
    EXPECT_TRUE(sign->IsEnableInteract(hero()->position()));
    EXPECT_EQ(heroController->action().type, ActionType::None);
}

// The controller has to follow the target, since a path fixed at the time of the tap would end
// beside an empty cell. The hero halts next to the unit, and the Interact action stays pending
// instead of being carried out on arrival.
TEST_F(HeroControllerTest, AWalkTowardAMovingUnitIsReplannedAndStopsNextToIt)
{
    SpawnHero({1, 2});
    Walker* gang = MakeWalker({8, 2});
    ASSERT_EQ(heroController->OnElementTap(gang), Result::SetPath);
    ASSERT_EQ(heroController->OnElementTap(gang), Result::ConfirmPath);
    // The gang walks toward the hero: the planned cell no longer holds it after its first step.
    gang->movement->Move(std::make_shared<grid::Movement::Path>(grid::Movement::Path{At(7, 2), At(6, 2), At(5, 2)}));
    platform::LogCapture log;
    // The loop runs until both movers are at rest. The cap of 400 frames turns a chase that never
    // settles into a failed expectation instead of a hang.
    for (int i = 0; i < 400 && (hero()->isMoving() || gang->movement->isMoving()); ++i)
        Frames(1);
    EXPECT_FALSE(hero()->isMoving());
    EXPECT_TRUE(map->IsPointsConnected(hero()->position(), gang->destination())) << "the hero stopped next to the gang";
    EXPECT_EQ(heroController->action().type, ActionType::Interact) << "the interaction waits";
    EXPECT_NE(CellOf(heroController->action().point), (Point{8, 2})) << "re-planned to where the gang went";
    EXPECT_FALSE(log.Contains("Interact -> Gang"));
}

TEST_F(HeroControllerTest, AboardALandingNextToTheShipShowsACrossAndLandsOnTheConfirmingTap)
{
    Restart();
    MakeWorld({"......", "......", "..gggg", "..gggg", "......"});
    worldmap::Ship* ship = MakeShip({1, 2});
    // The flag has to be set and the ship placed before the spawn, because SpawnHero puts the hero
    // aboard on the strength of them.
    player().ship = true;
    SpawnHero({1, 2});
    ASSERT_EQ(hero()->ship.get(), ship) << "spawned aboard";
    int landed = 0;
    heroController->onHeroLanded.Add([&](HeroController*) { ++landed; });

    ASSERT_EQ(heroController->OnTap(At(2, 2)), Result::SetPath);
    ASSERT_EQ(markers->activePoints().size(), 1u) << "only the cross";
    EXPECT_EQ(EndMarker(), worldmap::PathPoint::Type::Cross);
    EXPECT_EQ(CellOf(markers->activePoints()[0]->position()), (Point{2, 2}));
    // The confirming tap answers None because the shore is adjacent: the landing is carried out at
    // once and no path is left to follow.
    EXPECT_EQ(heroController->OnTap(At(2, 2)), Result::None);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(hero()->ship);
    EXPECT_FALSE(player().ship);
    EXPECT_EQ((Point{player().x, player().y}), (Point{2, 2}));
    EXPECT_EQ(CellOf(hero()->position()), (Point{2, 2}));
}

TEST_F(HeroControllerTest, ALandingOnACellAGangHasTakenEndsOnTheNearestFreeCell)
{
    Restart();
    MakeWorld({"......", "......", "..gggg", "..gggg", "......"});
    MakeShip({1, 2});
    player().ship = true;
    SpawnHero({1, 2});
    heroController->OnTap(At(2, 2));
    // The gang appears between preview and confirmation, so the cell was free when it was
    // previewed and is taken when the hero lands.
    Walker* gang = MakeWalker({2, 2});
    heroController->OnTap(At(2, 2));
    ASSERT_FALSE(hero()->ship);
    const Point landed = CellOf(hero()->position());
    EXPECT_NE(landed, (Point{2, 2}));
    EXPECT_TRUE(map->IsPointsConnected(hero()->position(), gang->position())) << "next to it";
    // The cell manager must name the hero's own mover on the substitute cell, or another unit
    // could claim the same place.
    EXPECT_EQ(manager->GetAgent(landed), hero()->movement.get());
    EXPECT_EQ((Point{player().x, player().y}), landed);
}

// Here the shore is out of reach from (1, 1), so the confirming tap returns ConfirmPath and starts
// a voyage. The landing follows at its end without a third tap.
TEST_F(HeroControllerTest, AboardALandingFarAwaySailsThereFirst)
{
    Restart();
    MakeWorld({"......", "......", "....gg", "....gg", "......"});
    MakeShip({1, 1});
    player().ship = true;
    SpawnHero({1, 1});
    ASSERT_EQ(heroController->OnTap(At(5, 3)), Result::SetPath);
    EXPECT_EQ(heroController->OnTap(At(5, 3)), Result::ConfirmPath);
    WalkToEnd();
    EXPECT_FALSE(hero()->ship);
    EXPECT_EQ(CellOf(hero()->position()), (Point{5, 3}));
    EXPECT_EQ(heroController->action().type, ActionType::None);
}

TEST_F(HeroControllerTest, BoardingStoresTheShipsCellAndTheFlag)
{
    SpawnHero({1, 1});
    worldmap::Ship* ship = MakeShip({0, 1});
    heroController->MoveHeroToShip(ship);
    EXPECT_TRUE(player().ship);
    EXPECT_EQ((Point{player().x, player().y}), (Point{0, 1}));
    EXPECT_EQ(hero()->ship.get(), ship);
}

// An attack in progress blocks a second one from being relayed, so the count stays at 1 until the
// running action ends. The battle callback also waits for that end, which the test signals by hand
// through the view.
TEST_F(HeroControllerTest, AttacksOnTheHeroAreIgnoredWhileItAttacks)
{
    SpawnHero({2, 2});
    Walker* gang = MakeWalker({3, 2});
    int relayed = 0;
    heroController->onHeroAttacked.Add([&](HeroController*, gamedata::Unit*) { ++relayed; });
    hero()->OnAttacked(gang);
    EXPECT_EQ(relayed, 1);
    int started = 0;
    heroController->Attack(gang, [&] { ++started; });
    EXPECT_FALSE(heroController->availableForAttack());
    hero()->OnAttacked(gang);
    EXPECT_EQ(relayed, 1);
    view->OnActionComplete();
    EXPECT_EQ(started, 1) << "the battle starts when the action ends";
}

// The border is the box around the revealed cells, measured between cell centres: one cell gives a
// width of 0, and x from 2 to 4 gives 4 - 2 = 2.
TEST_F(HeroControllerTest, TheCameraBorderCoversTheRevealedCellsAndGrowsWithTheFog)
{
    Restart();
    const std::string fogged(8, '~');
    MakeWorld({"........", ".gggggg.", ".gggggg.", "........"}, {fogged, "~~~.~~~~", fogged, fogged});
    SpawnHero({3, 1});
    EXPECT_EQ(heroController->fogEdgePointA(), (Point{3, 1}));
    EXPECT_EQ(heroController->fogEdgePointB(), (Point{3, 1}));
    EXPECT_FLOAT_EQ(border->width, 0.0f);
    EXPECT_FLOAT_EQ(border->height, 0.0f);
    EXPECT_EQ(CellOf(border->position()), (Point{3, 1}));
    // A radius of 1.5 around (3, 1) reaches the diagonal neighbours, about 1.41 away, but not
    // cells 2 away, so the corners become (2, 0) and (4, 2).
    map->SetFog(At(3, 1), 1.5f, 0);
    EXPECT_EQ(heroController->fogEdgePointA(), (Point{2, 0}));
    EXPECT_EQ(heroController->fogEdgePointB(), (Point{4, 2}));
    EXPECT_FLOAT_EQ(border->width, 2.0f);
    EXPECT_FLOAT_EQ(border->height, 2.0f);
}

TEST_F(HeroControllerTest, RespawnRefusesWaterAndOtherwisePlacesTheHero)
{
    SpawnHero({1, 1});
    platform::LogCapture log;
    // A refused respawn must leave the hero where it was, not half moved.
    heroController->Respawn({0, 0});
    EXPECT_TRUE(log.Contains("Can't respawn in water"));
    EXPECT_EQ(CellOf(hero()->position()), (Point{1, 1}));
    heroController->Respawn({5, 3});
    EXPECT_EQ(CellOf(hero()->position()), (Point{5, 3}));
    EXPECT_EQ(manager->GetAgent({5, 3}), hero()->movement.get());
}

TEST_F(HeroControllerTest, TheGameSpeedSettingReachesTheHero)
{
    SpawnHero({1, 1});
    speedSetting->SetSpeed(2);
    EXPECT_FLOAT_EQ(hero()->movement->multiplier, 1.5f);
}

} // namespace
