/*
 * Plays a debug battle through its on-screen controls and checks what the player would see. The
 * fixture loads the rules and model templates once per test; Start then builds the scene and looks
 * up the controller, scenario and screens that the tests share. A test calls Start, waits with
 * PlayersTurn until orders can be given, and then clicks buttons, squads or cells at their
 * projected screen positions. Nothing moves on between Frame calls, so waits are loops of frames,
 * most with an upper limit so that a stuck battle fails rather than hangs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/EnemyBattleController.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/BattleScene.h"
#include "content/ModelTemplates.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "tests/support/WindowFixture.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UIMessageDialog.h"

using namespace platform;
using battle::PlayerBattleController;
using battle::SquadController;
using gamedata::Creature;
using gamedata::Squad;
using Command = PlayerBattleController::Command;

namespace {

// The debug battle in the real window, played through its screens with the mouse: every click lands where the
// laid-out button or the squad is drawn.
class BattleHudWindowTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before anything else is loaded.
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(gamedata::RulesTables::Load());
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        // The model templates are built from the current rules tables, so the tables must be
        // loaded first.
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        // The tutorial dialog has been seen: the battle starts at once.
        Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    }
    void TearDown() override
    {
        // The registrations made for this test are cleared before the base class takes down its
        // own part.
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // The debug battle of a pikeman and an archer squad against peasants and goblins; dress comes before the scene is
    // built, adjust after.
    void Start(const std::function<void()>& dress = nullptr, const std::function<void(Scene&)>& adjust = nullptr)
    {
        Random::Seed(11);
        // Both callbacks are captured by value, because the builder is stored under the scene's
        // name and must not refer to Start's parameters after it returns.
        SceneManager::Register("Battle.Hud", [dress, adjust](Scene& scene) {
            if (dress)
                dress();
            content::BuildDebugBattleScene(scene, gamedata::BattleData::Setting::Forest);
            auto* scenario = scene.FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
            scenario->debugSquads = true;
            scenario->debugPlayerSquads = {Squad(Creature::Kind::Pikeman, 10), Squad(Creature::Kind::Archer, 10)};
            scenario->debugEnemySquads = {Squad(Creature::Kind::Peasant, 40), Squad(Creature::Kind::Goblin, 8)};
            if (adjust)
                adjust(scene);
        });
        SceneManager::LoadScene("Battle.Hud");
        Frame();
        // The pointers are looked up anew on each Start, since loading the scene again replaces
        // the components that the old ones pointed to.
        player = FindFirst<PlayerBattleController>();
        scenario = FindFirst<battle::BattleScenario>();
        command = ui::UIController::Find<interfaces::PlayerBattleScreen>();
        statistics = ui::UIController::Find<interfaces::StatisticsScreen>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(command, nullptr);
        ASSERT_NE(statistics, nullptr);
    }

    // Until one of the player's squads may take orders and the command bar is up.
    bool PlayersTurn()
    {
        // The squad's state and the command bar are checked together: a squad may be active while
        // the bar is still away, and a click on a button would then miss.
        auto ready = [&] {
            SquadController* s = player->activeSquad();
            return s && s->state() == SquadController::State::Active && command->show();
        };
        // The wait also ends when the battle is finished, since no further turn would come and the
        // remaining frames would be wasted.
        for (int i = 0; i < 2000 && !ready() && !scenario->finished(); ++i)
            Frame();
        // The bar's appear animation settles.
        for (int i = 0; i < 20; ++i)
            Frame();
        // The condition is tested again because the settling frames also run after a timeout, and
        // the battle goes on during them.
        return ready();
    }

    static Vector2 OnScreen(Camera* camera, Vector3 world)
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    static Vector2 OnScreen(ui::UIButton* button)
    {
        // Buttons are projected through the interface camera, while squads and cells go through
        // the main camera. Using the wrong one would put the click somewhere else in the window.
        return OnScreen(ui::UIManager::current()->uiCamera.get(), button->position());
    }
    static Vector2 OnScreen(SquadController* squad) { return OnScreen(Camera::main(), squad->position()); }

    // A press, the held frames and the release each get their own frame, so the game sees them as
    // separate events. One more frame follows for the reaction. With the default of one held frame
    // a click takes four frames.
    void Click(Vector2 at, int held = 1)
    {
        InputInjection::MouseDown(0, at);
        Frame();
        for (int i = 0; i < held; ++i) {
            InputInjection::MouseHeld(0, at);
            Frame();
        }
        InputInjection::MouseUp(0, at);
        Frame();
        Frame();
    }
    void Click(ui::UIButton* button)
    {
        // ASSERT_NE returns from this function only, so a null button records a failure and the
        // test that called Click carries on.
        ASSERT_NE(button, nullptr);
        Click(OnScreen(button));
    }
    // Runs a fixed number of frames without checking anything, for animations that have no
    // condition to wait on.
    void Settle(int frames = 30)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    Image Keep(const std::string& name)
    {
        Image frame = Picture();
        // The picture goes to the system's temporary folder; the name "Battle-statistics" becomes
        // "tideholm-Battle-statistics.png". A failed write fails the test but does not stop it.
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("battle picture: %s\n", path.c_str());
        return frame;
    }

    SquadController* Enemy(Creature::Kind kind) const
    {
        // Returns the first squad of that kind on the opponent's side, or null if there is none.
        // The static cast relies on the opponent's squads being SquadController objects; a squad
        // without a creature is passed over.
        for (battle::BattleSquad* s : player->opponent->squads)
            if (auto* squad = static_cast<SquadController*>(s); squad->creature && squad->creature->kind == kind)
                return squad;
        return nullptr;
    }

    // These are null until Start has run. They point into the loaded scene, which owns the
    // objects, so the fixture does not delete them.
    PlayerBattleController* player = nullptr;
    battle::BattleScenario* scenario = nullptr;
    interfaces::PlayerBattleScreen* command = nullptr;
    interfaces::StatisticsScreen* statistics = nullptr;
};

TEST_F(BattleHudWindowTest, TheCommandBarDefendsCastsAndSurrendersUnderTheMouse)
{
    constexpr int32_t kMoney = 5000;
    // The money is set before the scene is built, so the battle starts with a known sum and the
    // ransom can be checked as an exact subtraction at the end.
    Start([] {
        gamedata::ScenarioResources* held = gamedata::ScenarioResources::Instantiate();
        ASSERT_NE(held, nullptr);
        held->scenarioData.player.money = kMoney;
    });
    ASSERT_TRUE(PlayersTurn()) << "the player's side never had a turn";
    EXPECT_FALSE(command->defenceButton->disable());
    EXPECT_FALSE(command->magicButton->disable());
    EXPECT_FALSE(command->surrenderButton->disable());
    Keep("Battle-command-bar");

    // Defence ends the squad's turn and puts the bar away.
    SquadController* defender = player->activeSquad();
    Click(command->defenceButton.get());
    EXPECT_NE(defender->state(), SquadController::State::Active);
    EXPECT_FALSE(command->show());

    // The next turn: Magic opens the picker, Fireball is chosen by its button, the wand is aimed at the peasants.
    ASSERT_TRUE(PlayersTurn());
    SquadController* caster = player->activeSquad();
    Click(command->magicButton.get());
    Settle();
    interfaces::MagicScreen* picker = command->magicScreen.get();
    ASSERT_TRUE(picker->show()) << "the spell picker did not open";
    Keep("Battle-spell-picker");
    // The scrolls are grouped by the player's own data provider, and a pack's index is used as the
    // index of its button in the picker.
    const auto packs = player->dataProvider->GetScrollsPacks(player->scrolls());
    // The number of packs stands for "not found", as it is one past the last valid index.
    size_t fireball = packs.size();
    for (size_t i = 0; i < packs.size(); ++i)
        if (packs[i].magicScroll->type == gamedata::MagicSpell::Type::Fireball)
            fireball = i;
    // This also keeps the index inside the button list for the click that follows.
    ASSERT_LT(fireball, picker->scrollsButtons.size()) << "Fireball is on the first page";
    Click(picker->scrollsButtons[fireball].get());
    Settle();
    EXPECT_FALSE(picker->show());
    ASSERT_EQ(player->command(), Command::Cast);
    EXPECT_TRUE(command->defenceButton->disable()) << "only Magic stays on while a target is chosen";
    EXPECT_TRUE(command->surrenderButton->disable());
    SquadController* peasants = Enemy(Creature::Kind::Peasant);
    ASSERT_NE(peasants, nullptr);
    // The hit points are read before the click, since the spell may strike in any frame after it.
    const float before = peasants->hitpoints;
    Click(OnScreen(peasants));
    // The cast is used up as soon as the target is clicked, before the spell has finished playing.
    EXPECT_EQ(player->spellcastsCount(), 0);
    // The bar stays away while the spell plays, so its return marks the end of the cast. The limit
    // is 300 frames.
    for (int i = 0; i < 300 && !command->show(); ++i)
        Frame();
    Settle();
    EXPECT_LT(peasants->hitpoints, before) << "the fireball struck";
    EXPECT_EQ(player->activeSquad(), caster) << "a cast leaves the squad its turn";
    EXPECT_TRUE(command->show());
    EXPECT_TRUE(command->magicButton->disable()) << "one cast a round";
    EXPECT_FALSE(command->defenceButton->disable());

    // Surrender: the question with its ransom, Yes ends the battle, the statistics follow, Ok leaves for the world.
    Click(command->surrenderButton.get());
    Settle();
    interfaces::SurrenderScreen* question = command->surrenderScreen.get();
    ASSERT_TRUE(question->show()) << "the surrender question did not open";
    // The ransom is computed before Yes is clicked, while the battle is still running. The same
    // figure is then compared with the text in the question and with the money left, 5000 less the
    // ransom.
    const int32_t ransom = player->CalculateRansom();
    ASSERT_GT(ransom, 0);
    EXPECT_EQ(question->moneyText->text(), std::to_string(ransom));
    Keep("Battle-surrender");
    Click(question->confirmButton.get());
    EXPECT_EQ(scenario->resources()->scenarioData.player.money, kMoney - ransom) << "the ransom is paid";
    EXPECT_TRUE(scenario->finished());
    ASSERT_NE(scenario->resources(), nullptr);
    EXPECT_EQ(scenario->resources()->battleData.result, gamedata::BattleData::Result::Defeat);
    for (int i = 0; i < 300 && !statistics->show(); ++i)
        Frame();
    Settle();
    ASSERT_TRUE(statistics->show()) << "no statistics after the battle";
    // The expected heading comes from the localizer, so the check does not depend on the language
    // in use.
    EXPECT_EQ(statistics->headerLabel->text(), foundation::Localizator::GetTextByTag("Defeat"));
    Keep("Battle-statistics");
    Click(statistics->doneButton.get());
    Settle();
    auto* loading = ui::UIController::Find<interfaces::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->show()) << "Ok leaves the battle behind the loading screen";
}

TEST_F(BattleHudWindowTest, ALongPressOnASquadShowsItsBubbleAndTheNextTouchHidesIt)
{
    Start();
    ASSERT_TRUE(PlayersTurn());
    SquadController* goblins = Enemy(Creature::Kind::Goblin);
    ASSERT_NE(goblins, nullptr);
    interfaces::SquadInfoView* bubble = command->squadInfoView.get();
    const Vector2 at = OnScreen(goblins);
    // The press is injected by hand instead of with Click, because the test has to look at the
    // screen while the button is still down.
    InputInjection::MouseDown(0, at);
    Frame();
    // Half-way the ring is up over the goblins: its middle, through the one camera that draws it to the window, lies
    // in their box as the battle's camera shows it.
    const float hold = platform::FindFirst<touch::InteractiveElementController>()->longTapTime;
    // Time is added up from the frames' own lengths, so the loop stops about half-way through the
    // hold at any frame rate, before the long press takes effect.
    for (float t = 0.0f; t < hold * 0.5f; t += platform::Time::deltaTime()) {
        InputInjection::MouseHeld(0, at);
        Frame();
    }
    ASSERT_TRUE(player->infoIndicator && player->infoIndicator->progressBar);
    EXPECT_TRUE(player->infoIndicator->progressBar->isVisible()) << "the ring shows while the press is held";
    auto* ring = player->infoIndicator->progressBar->node()->GetComponent<platform::Renderer>();
    ASSERT_NE(ring, nullptr);
    // Only cameras without a target texture draw straight to the window. Of those, the one that
    // draws the ring's layer gives the ring's real place on the screen; exactly one is expected,
    // so front() below is valid.
    std::vector<Camera*> drawing;
    for (Camera* camera : Camera::RenderOrder())
        if (!camera->targetTexture && camera->Draws(ring->node()->layer()))
            drawing.push_back(camera);
    ASSERT_EQ(drawing.size(), 1u) << "one camera draws the ring to the window";
    const Vector2 drawn = OnScreen(drawing.front(), ring->bounds().center);
    const platform::Bounds box = goblins->GetBounds();
    // Two opposite corners of the box are projected. After projection the minimum corner may lie
    // to the right of or above the maximum one, so the comparison sorts each axis with min and max
    // first.
    const Vector2 low = OnScreen(Camera::main(), box.min());
    const Vector2 high = OnScreen(Camera::main(), box.max());
    EXPECT_TRUE(drawn.x >= std::min(low.x, high.x) && drawn.x <= std::max(low.x, high.x) &&
                drawn.y >= std::min(low.y, high.y) && drawn.y <= std::max(low.y, high.y))
        << "the ring's middle at " << drawn.x << ", " << drawn.y << "; the goblins from " << low.x << ", " << low.y
        << " to " << high.x << ", " << high.y;
    Keep("Battle-squad-ring");
    // The button stays held until the controller switches to Info, for at most 240 more frames.
    for (int i = 0; i < 240 && player->command() != Command::Info; ++i) {
        InputInjection::MouseHeld(0, at);
        Frame();
    }
    ASSERT_EQ(player->command(), Command::Info);
    Settle(10);
    EXPECT_FALSE(bubble->hidden);
    EXPECT_EQ(bubble->titleText->text(), foundation::Localizator::GetTextByTag(goblins->creature->name));
    Keep("Battle-squad-bubble");
    InputInjection::MouseUp(0, at);
    Frame();
    // The first release ends the long press. It takes a new touch, here on the cell at column 3,
    // row 0, to put the bubble away and clear the command.
    Click(OnScreen(Camera::main(), scenario->map->MapToWorldPoint(3, 0, true)));
    Settle();
    EXPECT_TRUE(bubble->hidden);
    EXPECT_EQ(player->command(), Command::None);
}

TEST_F(BattleHudWindowTest, AScrollWithoutTargetsIsRefusedWithANotice)
{
    // The computer casts nothing, so no squad of the player's carries a spell to dispel.
    Start(nullptr, [](Scene& scene) {
        // This runs as the adjust step, after the scene is built, because the enemy controller's
        // node must exist before its spells can be cleared.
        scene.FindNode("EnemyBattleController")->GetComponent<battle::EnemyBattleController>()->debugSpells.clear();
    });
    ASSERT_TRUE(PlayersTurn());
    Click(command->magicButton.get());
    Settle();
    interfaces::MagicScreen* picker = command->magicScreen.get();
    ASSERT_TRUE(picker->show());
    const auto packs = player->dataProvider->GetScrollsPacks(player->scrolls());
    // As with Fireball in the first test, the pack count means "not found" and the index picks the
    // button.
    size_t dispel = packs.size();
    for (size_t i = 0; i < packs.size(); ++i)
        if (packs[i].magicScroll->type == gamedata::MagicSpell::Type::Dispel)
            dispel = i;
    ASSERT_LT(dispel, picker->scrollsButtons.size());
    Click(picker->scrollsButtons[dispel].get());
    // A short wait is enough for the notice to open.
    Settle(10);
    ui::UIMessageDialog* notice = command->messageDialog.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->hidden);
    EXPECT_EQ(notice->textView->text(), foundation::Localizator::GetTextByTag(PlayerBattleController::NO_TARGETS));
    // The refused scroll must leave no trace: no command is pending, no scroll is selected and the
    // cast for the round is not spent.
    EXPECT_EQ(player->command(), Command::None);
    EXPECT_EQ(player->magicScroll(), nullptr);
    EXPECT_TRUE(command->show()) << "back to the command bar";
    EXPECT_FALSE(command->magicButton->disable()) << "the round's cast is still there";
    Keep("Battle-no-targets");
}

TEST_F(BattleHudWindowTest, SurrenderStaysOffInTheFinalAct)
{
    Start([] {
        gamedata::ScenarioResources* held = gamedata::ScenarioResources::Instantiate();
        ASSERT_NE(held, nullptr);
        // The phase is set before the scene is built, so the battle is in the final act from its
        // first frame.
        held->scenarioData.phase = gamedata::ScenarioData::Phase::Final;
    });
    ASSERT_TRUE(PlayersTurn());
    EXPECT_TRUE(command->surrenderButton->disable());
    EXPECT_FALSE(command->defenceButton->disable());
    // The disabled button is clicked as well, to show that it does not react and is not merely
    // drawn as disabled.
    Click(command->surrenderButton.get());
    Settle();
    EXPECT_FALSE(command->surrenderScreen->show());
    EXPECT_FALSE(scenario->finished());
}

// From 4:3 to 21:9 the whole field is in view, the bar's buttons are on the screen and no cell's centre lies under
// one of them.
TEST_F(BattleHudWindowTest, TheFieldAndTheBarFitEveryShapeOfDisplay)
{
    struct Case
    {
        int width, height;
    };
    // The sizes are 4:3 (960 / 720 = 1.33), about 16:9 (1136 / 640 = 1.78) and 21:9 (1493 / 640 =
    // 2.33).
    for (const Case c : {Case{960, 720}, Case{1136, 640}, Case{1493, 640}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The window is resized and a frame is run before Start, so the battle is built and laid
        // out for the new shape.
        window->Resize(c.width, c.height);
        Frame();
        Start();
        ASSERT_TRUE(PlayersTurn());
        Keep("Battle-" + std::to_string(c.width) + "x" + std::to_string(c.height));
        battle::BattleMap* map = scenario->map.get();
        for (int32_t x = 0; x < map->width(); ++x)
            for (int32_t y = 0; y < map->height(); ++y) {
                // Cell centres are compared with the window in pixels, and a centre exactly on the
                // edge still counts as in view.
                const Vector2 cell = OnScreen(Camera::main(), map->MapToWorldPoint(x, y, true));
                EXPECT_GE(cell.x, 0.0f) << x << "," << y;
                EXPECT_LE(cell.x, static_cast<float>(c.width)) << x << "," << y;
                EXPECT_GE(cell.y, 0.0f) << x << "," << y;
                EXPECT_LE(cell.y, static_cast<float>(c.height)) << x << "," << y;
                for (ui::UIButton* b :
                     {command->defenceButton.get(), command->magicButton.get(), command->surrenderButton.get()}) {
                    const Vector2 centre = OnScreen(b);
                    // Button sizes are in units of a screen 640 high, so they are scaled by the
                    // real height. A button 100 wide has a half of 50 at height 640 and 56.25 at
                    // 720.
                    const float half = b->size.x * 0.5f * static_cast<float>(c.height) / 640.0f;
                    // The button is treated as a square with its width as the side. A cell is
                    // under it only if both distances are below the half: with a half of 50,
                    // offsets of 30 and 60 do not count.
                    EXPECT_FALSE(std::abs(cell.x - centre.x) < half && std::abs(cell.y - centre.y) < half)
                        << "cell " << x << "," << y << " under " << b->node()->name();
                }
            }
        // The buttons do not depend on the cell, so their own place is checked once per window
        // size. Their centres must lie strictly inside the window.
        for (ui::UIButton* b :
             {command->defenceButton.get(), command->magicButton.get(), command->surrenderButton.get()}) {
            const Vector2 centre = OnScreen(b);
            EXPECT_GT(centre.x, 0.0f);
            EXPECT_LT(centre.x, static_cast<float>(c.width));
            EXPECT_GT(centre.y, 0.0f);
            EXPECT_LT(centre.y, static_cast<float>(c.height));
        }
    }
}

} // namespace
