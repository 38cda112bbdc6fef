/*
 * Tests the hero itself, without a controller: its walk and footsteps, the way its model faces,
 * its actions, and its life aboard a ship. The hero has a mover of its own, and boarding switches
 * movement, turn events and position over to the ship until it lands. Paths are therefore handed
 * straight to the hero or to a mover, frames are stepped, and the view, animator, audio source and
 * cell manager are inspected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Random.h"
#include "tests/adventure/AdventureFixture.h"

using namespace adventure_testing;

namespace {

class HeroTest : public AdventureTest
{
protected:
    void SetUp() override
    {
        AdventureTest::SetUp();
        MakeWorld({".......", ".ggggg.", ".ggggg.", ".ggggg.", "......."});
    }

    // Walks the hero's own mover through the cells, one frame per draw of the footstep picker.
    void Walk(const std::vector<Point>& cells)
    {
        auto path = std::make_shared<grid::Movement::Path>();
        for (const Point& cell : cells)
            path->push_back(At(cell));
        // A fatal assertion leaves just this helper, so the calling test carries on after a
        // refused path.
        ASSERT_TRUE(hero()->Move(path));
    }

    std::vector<std::string> played;
    void RecordSteps(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            const auto before = steps->clip;
            platform::Engine::Step(0.02f);
            if (steps->clip && steps->clip != before)
                played.push_back(steps->clip->name);
        }
    }
};

// A list length, the offsets the random source will hand out, and the clip names expected on
// successive frames.
struct StepsCase
{
    int clips;
    std::vector<int> offsets;
    std::vector<std::string> expected;
};

class FootstepsTest : public HeroTest, public ::testing::WithParamInterface<StepsCase>
{
};

// The next index is the current one plus the drawn offset, modulo the number of clips, starting
// from 0. With four clips and offsets 2, 1, 2, 2 the indices are 2, 3, 5 mod 4 = 1, and 3. An
// offset lies between 1 and count - 1, so with two or more clips the same one is not played twice
// in a row.
TEST_P(FootstepsTest, ClipsFollowTheDrawnOffsetAroundTheList)
{
    const StepsCase& c = GetParam();
    SpawnHero({1, 1});
    view->steps.resize(static_cast<size_t>(c.clips));
    for (int i = 0; i < c.clips; ++i) {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = "Step" + std::to_string(i);
        view->steps[static_cast<size_t>(i)] = clip;
    }
    platform::ScriptedRandom random;
    for (int offset : c.offsets)
        random.PushInt(1, std::max(1, c.clips - 1), offset);
    // The source is declared after the script it refers to, so it is destroyed first and does not
    // outlive it.
    platform::Random::ScopedSource scoped(random);
    Walk({{2, 1}, {3, 1}, {4, 1}, {5, 1}});
    // Zero-length clips end as they start, so each moving frame picks the next one.
    for (size_t i = 0; i < c.expected.size(); ++i) {
        platform::Engine::Step(0.02f);
        ASSERT_TRUE(steps->clip);
        EXPECT_EQ(steps->clip->name, c.expected[i]) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, FootstepsTest,
                         ::testing::Values(StepsCase{1, {}, {"Step0", "Step0", "Step0"}},
                                           StepsCase{2, {1, 1, 1}, {"Step1", "Step0", "Step1"}},
                                           StepsCase{3, {1, 1, 1, 1}, {"Step1", "Step2", "Step0", "Step1"}},
                                           StepsCase{4, {2, 1, 2, 2}, {"Step2", "Step3", "Step1", "Step3"}}));

// An empty list has to be handled before an index is worked out, since a modulo by zero clips
// would be undefined.
TEST_F(HeroTest, NoFootstepClipsPlaysNothing)
{
    SpawnHero({1, 1});
    view->steps.clear();
    Walk({{2, 1}, {3, 1}});
    Frames(10, 0.02f);
    EXPECT_FALSE(steps->clip);
}

// Facing depends on the horizontal part of a step. Going from x = 3 to x = 2 mirrors the model, a
// step from y = 2 to y = 3 has no horizontal part and leaves it mirrored, and going back to x = 3
// restores it.
TEST_F(HeroTest, WalkingSetsTheMoveFlagAndFacesTheWayOfTravelKeepingItOnVerticalSteps)
{
    SpawnHero({3, 2});
    Frames(1);
    Walk({{2, 2}});
    platform::Engine::Step(0.02f);
    EXPECT_TRUE(animator->GetBool(adventure::HeroView::MOVE));
    // The model faces right as authored, so walking left mirrors it.
    EXPECT_EQ(view->localScale(), Vector3(-1.0f, 1.0f, 1.0f));
    WalkToEnd();
    EXPECT_FALSE(animator->GetBool(adventure::HeroView::MOVE));
    Walk({{2, 3}});
    Frames(5, 0.02f);
    EXPECT_EQ(view->localScale(), Vector3(-1.0f, 1.0f, 1.0f)) << "a vertical step keeps the facing";
    WalkToEnd();
    Walk({{3, 3}});
    Frames(5, 0.02f);
    EXPECT_EQ(view->localScale(), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(HeroTest, ActionCallbackRunsOnceAtTheEndOfTheAction)
{
    SpawnHero({3, 2});
    int calls = 0;
    hero()->Attack(At(1, 2), [&] { ++calls; });
    EXPECT_EQ(view->localScale(), Vector3(-1.0f, 1.0f, 1.0f)) << "faces the target";
    EXPECT_EQ(calls, 0);
    view->OnActionComplete();
    // The second signal finds no callback waiting, so an animation that reports its end twice
    // cannot start a battle twice.
    view->OnActionComplete();
    EXPECT_EQ(calls, 1);
}

// While aboard, the ship's mover is the one that counts: its steps raise the hero's turn events,
// and the hero's node travels as a child of the cargo.
TEST_F(HeroTest, BoardingHidesTheHeroUnderTheCargoAndRelaysTheShipsSteps)
{
    SpawnHero({1, 2});
    worldmap::Ship* ship = MakeShip({0, 2});
    int turns = 0;
    hero()->onTurnEnded.Add([&](adventure::Hero*) { ++turns; });
    hero()->Shipping(ship);

    EXPECT_EQ(hero()->ship.get(), ship);
    EXPECT_TRUE(ship->disable) << "the ship cannot be tapped while the hero is aboard";
    EXPECT_FALSE(body->enabled());
    EXPECT_EQ(hero()->node()->parent(), ship->cargo.get());
    EXPECT_EQ(hero()->position(), ship->position());
    // Releasing the old cell lets other units enter it while the hero is at sea.
    EXPECT_EQ(manager->GetAgent({1, 2}), nullptr) << "the own mover is released";
    EXPECT_EQ(hero()->movementType(), grid::Movement::Type::Water);
    EXPECT_EQ(hero()->landingType(), grid::Movement::Type::Land);

    auto path = std::make_shared<grid::Movement::Path>(grid::Movement::Path{At(0, 3)});
    ASSERT_TRUE(hero()->Move(path));
    WalkToEnd();
    EXPECT_EQ(turns, 2) << "the ship's start cell and the cell it entered";
    EXPECT_EQ(CellOf(hero()->position()), (Point{0, 3})) << "the hero sails with the ship";

    // Moving the hidden mover directly shows that the hero stopped listening to it; otherwise one
    // voyage could count turns from two sources.
    hero()->movement->Move(std::make_shared<grid::Movement::Path>(grid::Movement::Path{At(2, 2)}));
    Frames(10);
    EXPECT_EQ(turns, 2) << "the own mover is unhooked while aboard";
}

TEST_F(HeroTest, LandingShowsTheHeroOnItsCellAgainAndLandingOnLandDoesNothing)
{
    SpawnHero({1, 2});
    // The hero is not aboard here, so the call must not act as a teleport to (2, 2).
    hero()->Landing(At(2, 2));
    EXPECT_EQ(CellOf(hero()->position()), (Point{1, 2}));

    worldmap::Ship* ship = MakeShip({0, 2});
    hero()->Shipping(ship);
    hero()->Landing(At(1, 3));
    EXPECT_FALSE(hero()->ship);
    EXPECT_FALSE(ship->disable);
    EXPECT_EQ(hero()->node()->parent(), nullptr);
    EXPECT_EQ(CellOf(hero()->position()), (Point{1, 3}));
    EXPECT_TRUE(body->enabled());
    // Landing has to register the hero's own mover again, because boarding had released its cell.
    EXPECT_EQ(manager->GetAgent({1, 3}), hero()->movement.get());
    EXPECT_EQ(hero()->movementType(), grid::Movement::Type::Land);
}

// Changing ships without landing must undo the first boarding in full: the first ship can be
// tapped again and its steps no longer end the hero's turns.
TEST_F(HeroTest, BoardingASecondShipLeavesTheFirst)
{
    SpawnHero({1, 2});
    worldmap::Ship* first = MakeShip({0, 2});
    worldmap::Ship* second = MakeShip({0, 1});
    hero()->Shipping(first);
    hero()->Shipping(second);
    EXPECT_FALSE(first->disable);
    EXPECT_TRUE(second->disable);
    EXPECT_EQ(hero()->position(), second->position());
    // The listener is added after both boardings, so the count covers just the first ship's walk.
    int turns = 0;
    hero()->onTurnEnded.Add([&](adventure::Hero*) { ++turns; });
    first->movement->Move(std::make_shared<grid::Movement::Path>(grid::Movement::Path{At(0, 3)}));
    Frames(20);
    EXPECT_EQ(turns, 0) << "the first ship's mover is no longer hooked";
}

// With the model hidden there is no animation end to wait for, so a timer delivers the callback.
// Nineteen frames fall short of the second, and twenty-one are past it.
TEST_F(HeroTest, AboardTheShipActsAndTheCallbackComesASecondLater)
{
    SpawnHero({1, 2});
    worldmap::Ship* ship = MakeShip({0, 2});
    hero()->Shipping(ship);
    const Vector3 facing = view->localScale();
    int calls = 0;
    hero()->Attack(At(0, 0), [&] { ++calls; });
    Frames(19);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view->localScale(), facing) << "the hidden model does not turn";
}

// A stored speed setting and the multiplier it should give.
struct SpeedCase
{
    int stored;
    float expected;
};

class AnimationSpeedTest : public HeroTest, public ::testing::WithParamInterface<SpeedCase>
{
};

// The ship's multiplier is noted before the change and compared afterwards, since the setting must
// not leak into movers that are not the hero's own.
TEST_P(AnimationSpeedTest, GameSpeedScalesTheOwnMoverAndTheAnimationOnly)
{
    SpawnHero({1, 2});
    worldmap::Ship* ship = MakeShip({0, 2});
    const float shipMultiplier = ship->movement->multiplier;
    hero()->UpdateAnimationSpeed(GetParam().stored);
    EXPECT_FLOAT_EQ(hero()->movement->multiplier, GetParam().expected);
    EXPECT_FLOAT_EQ(animator->GetFloat(adventure::HeroView::SPEED), GetParam().expected);
    EXPECT_FLOAT_EQ(ship->movement->multiplier, shipMultiplier);
}

// A stored speed out of range is held to the table.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeedTest,
                         ::testing::Values(SpeedCase{0, 1.0f}, SpeedCase{1, 1.25f}, SpeedCase{2, 1.5f},
                                           SpeedCase{7, 1.5f}, SpeedCase{-1, 1.0f}));

TEST_F(HeroTest, BeingEngagedTurnsTowardTheAttackerAndAttacksAreRelayed)
{
    SpawnHero({2, 2});
    worldmap::Ship* other = MakeShip({0, 2});
    // The ship lies at x = 0, left of the hero at x = 2, so turning toward it mirrors the model.
    hero()->Interact(other);
    EXPECT_EQ(view->localScale(), Vector3(-1.0f, 1.0f, 1.0f));
    gamedata::Unit* seen = nullptr;
    hero()->onAttacked.Add([&](adventure::Hero*, gamedata::Unit* enemy) { seen = enemy; });
    // The hero doubles as the enemy because any unit pointer will do: the check is that the
    // listener receives the same pointer that was passed in.
    hero()->OnAttacked(hero());
    EXPECT_EQ(seen, hero());
}

} // namespace
