/*
 * Plays one player turn of a small debug battle in a real window, driven by injected mouse input.
 * The test registers a scene with one squad of ten peasants on each side, loads it and runs frames
 * until the player's squad can move. It then presses on the last reachable cell, checks the order
 * and the highlight while the button is down, releases, and runs frames until the squad's turn is
 * over. Input is seen only when a frame runs, so each injection is followed by one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "battle/BattleCursor.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/BattleScene.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/gl/BattleWindowFixture.h"
#include "tests/support/WindowFixture.h"

using namespace platform;

namespace {

// The using declaration is needed because the one-argument Keep would otherwise hide the inherited
// overloads, and its own call with a frame and a name would not compile.
class BattleCommandersWindowTest : public battle_window::BattleWindowTest
{
protected:
    using BattleWindowTest::Keep;
    // The next picture, kept.
    Image Keep(const std::string& name)
    {
        Image frame = Picture();
        Keep(frame, name);
        return frame;
    }
};

// The debug battle against the computer's side: at the player's turn the reachable cells are offered, and a click
// on one of them walks the squad there.
TEST_F(BattleCommandersWindowTest, ThePlayersSquadWalksWhereTheMouseClicks)
{
    Random::Seed(3);
    ASSERT_TRUE(gamedata::RulesTables::Load());
    // The debug battle with two small armies of walkers.
    SceneManager::Register("Battle.Commanders", [](Scene& scene) {
        // The squads are set after the scene is built because the scenario component has to exist
        // before it can be changed.
        content::BuildDebugBattleScene(scene, gamedata::BattleData::Setting::Forest);
        auto* scenario = scene.FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
        scenario->debugSquads = true;
        scenario->debugPlayerSquads = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 10)};
        scenario->debugEnemySquads = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 10)};
    });
    SceneManager::LoadScene("Battle.Commanders");
    Frame();
    auto* player = FindFirst<battle::PlayerBattleController>();
    auto* map = FindFirst<battle::BattleMap>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(map, nullptr);
    // An active squad alone is not enough: the list of reachable cells must also be filled, since
    // the goal is taken from its end.
    auto ready = [&] {
        battle::SquadController* s = player->activeSquad();
        return s && s->state() == battle::SquadController::State::Active && !player->movePoints().empty();
    };
    // The cap of 600 frames turns a battle that does not reach the player's turn into a failed
    // assertion instead of a hang.
    for (int i = 0; i < 600 && !ready(); ++i)
        Frame();
    ASSERT_TRUE(ready()) << "the player's side never had a turn";
    // The squad is kept in a local because the controller's active squad may be another one, or
    // none, once this turn ends.
    battle::SquadController* squad = player->activeSquad();
    const battle::BattleMap::Point goal = player->movePoints().back();
    Keep("Battle-player-turn");
    EXPECT_EQ(player->HighlightOf(map->WorldToMapPoint(squad->position())),
              battle::BattlefieldCell::Highlight::Element);
    EXPECT_EQ(player->HighlightOf(goal), battle::BattlefieldCell::Highlight::Point);

    // The cell goes from map to world to screen through the main camera, so the click lands where
    // the cell is drawn. The depth in z is dropped.
    const Vector3 screen = Camera::main()->WorldToScreenPoint(map->MapToWorldPoint(goal.x, goal.y, true));
    InputInjection::MouseDown(0, Vector2(screen.x, screen.y));
    Frame();
    // The order is already given on the press: these checks run before the button is released.
    EXPECT_EQ(player->command(), battle::PlayerBattleController::Command::Move);
    EXPECT_EQ(player->selectedPoint(), goal);
    EXPECT_EQ(player->HighlightOf(goal), battle::BattlefieldCell::Highlight::Select);
    InputInjection::MouseUp(0, Vector2(screen.x, screen.y));
    Frame();
    for (int i = 0; i < 600 && squad->state() == battle::SquadController::State::Active; ++i)
        Frame();
    EXPECT_EQ(squad->state(), battle::SquadController::State::Passive) << "the walk ended the turn";
    EXPECT_EQ(map->WorldToMapPoint(squad->position()), goal);
    Keep("Battle-player-moved");
}

} // namespace
