/*
 * Checks the order of events around the tutorial dialog that precedes a battle. The controller
 * reaches the dialog through the battle screen; Init opens it and holds back the start callback
 * until its done button is clicked. That click closes the dialog, stores the shown mark and starts
 * the battle, all without an engine step in between.
 */
#include <gtest/gtest.h>

#include "battle/BattleScenario.h"
#include "battle/TutorialBattleController.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"

namespace {

class TutorialBattleTest : public testing_support::EngineTest
{
};

TEST_F(TutorialBattleTest, TheBattleStartsOnlyOnceTheDialogIsClosedAndTheDialogIsMarkedShown)
{
    platform::Node* dialogNode = platform::Node::Create("Tutorial");
    auto* dialog = dialogNode->AddComponent<interfaces::MessageDialog>();
    auto* done = platform::Node::Create("Done", dialogNode)->AddComponent<ui::UIButton>();
    dialog->doneButton = done;
    auto* screen = platform::Node::Create("PlayerBattleScreen")->AddComponent<interfaces::PlayerBattleScreen>();
    screen->tutorialScreen = dialog;
    auto* tutorial = platform::Node::Create("TutorialBattle")->AddComponent<battle::TutorialBattleController>();
    tutorial->battleScreen = screen;
    platform::Engine::Step();

    int shown = 0;
    int closed = 0;
    // Subscribed before Init, which opens the dialog during the call itself.
    dialog->onShowed.Add([&](ui::UIScreen*) { ++shown; });
    dialog->onClosed.Add([&](ui::UIScreen*) { ++closed; });
    int started = 0;
    tutorial->Init([&] { ++started; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(started, 0);
    // Opening alone must not set the mark; it is stored only on closing.
    EXPECT_EQ(platform::Settings().GetInt(battle::BattleScenario::TUTORIAL_KEY, 0), 0);
    done->onClicked.Raise(done);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(platform::Settings().GetInt(battle::BattleScenario::TUTORIAL_KEY, 0), 1);
    EXPECT_EQ(closed, 1);
}

} // namespace
