/*
 * Follows one hero's skills through three places that count them: the hero sheet, the week's
 * income and the values of the player's battle commander. The fixture prepares scenes, templates
 * and models and marks the tutorials as done, then HeldScenario() builds the records that the
 * World scene picks up. A single test drives the engine from there with clicks and pumped frames.
 * Its stages depend on their order, as each starts from the state the one before left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/Scenario.h"
#include "adventure/Tutorial.h"
#include "battle/BattleCommander.h"
#include "battle/BattleScenario.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/ModelTemplates.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/GameScenesFixture.h"
#include "tests/support/WorldFixtures.h"
#include "ui/UIManager.h"
#include "ui/UIParamField.h"
#include "ui/UIReportDialog.h"
#include "ui/UISkillButtonView.h"

// A hero's skills as the game shows and uses them: on the hero sheet opened from the HUD, in the week's accounts and
// in the battle commander's values.

namespace {

using testing_support::ClickAt;

using gamedata::ScenarioData;
using platform::Vector2;
using platform::Vector3;

// Skill numbers as hero.skills holds them; the sheet is expected to title them AttackSkill,
// DefenseSkill and CommerceSkill.
constexpr int32_t kAttack = 0;
constexpr int32_t kDefense = 1;
constexpr int32_t kCommerce = 9;

class HeroSkillsTest : public testing_support::GameScenesTest
{
protected:
    void SetUp() override
    {
        // Comes first because it loads the rules tables, which the lines below reach through
        // RulesTables::current().
        GameScenesTest::SetUp();
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        // Past the tutorials, whose hints and dialogs would stand over the HUD.
        platform::Settings().SetInt(adventure::Tutorial::COMPLETED_KEY, 1);
        platform::Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    }

    // A scenario under way on a small island, its hero a Novice with Attack at Advanced, Defense at Basic and
    // Commerce at Expert, held in memory as the world finds it when the player comes back from a battle.
    static gamedata::ScenarioResources* HeldScenario()
    {
        gamedata::ScenarioResources* records = gamedata::ScenarioResources::Instantiate();
        // Handing null on lets the test's own assertion report the failure.
        if (!records)
            return nullptr;
        // The width, 12, has to match the length of each row. The hero's cell below, column 3 of
        // row 1, is one of the g tiles.
        records->worldMapData = worldgen::WorldMapData(12,
                                                       testing_support::TilesFromRows({
                                                           "............",
                                                           "..gggggg....",
                                                           "..g====g....",
                                                           "..gggggg....",
                                                           "............",
                                                       }),
                                                       {});
        ScenarioData& data = records->CreateScenarioData(nullptr);
        data.initiated = true;
        ScenarioData::Player& hero = data.player;
        hero.SetMapLocation({3, 1});
        // Pairs of skill and level, with levels counted from 0: 0 is Basic, 1 Advanced, 2 Expert.
        // A level is worth one point more than its number, so Attack gives 2, Defense 1 and
        // Commerce 3. The empty last entry is the free slot the sheet must show disabled.
        hero.skills = {{kAttack, 1}, {kDefense, 0}, {kCommerce, 2}, {}};
        hero.squads = {gamedata::Squad{gamedata::Creature::Kind::Peasant, 10}};
        return records;
    }

    // A missing field or label gives "(none)", so the comparison fails with a readable text and
    // nothing null is followed.
    static std::string Value(const platform::Ref<ui::UIParamField>& field)
    {
        return field && field->valueLabel ? field->valueLabel->text() : "(none)";
    }

    // Expected words come from the same localization the game uses, so the checks do not depend on
    // the wording.
    static std::string Text(const char* tag) { return foundation::Localizator::GetTextByTag(tag); }
};

TEST_F(HeroSkillsTest, TheHeroSheetTheWeeksIncomeAndTheBattleCommanderCountTheHerosSkills)
{
    gamedata::ScenarioResources* records = HeldScenario();
    ASSERT_NE(records, nullptr);
    platform::Engine::Step(0.0f);
    const gamedata::PlayerProgressSystem& progress = *gamedata::RulesTables::current()->progress;
    // Commerce at Expert counts three points.
    const int32_t income = progress.defaultSalary + 3 * progress.commerceBonus;

    platform::SceneManager::LoadScene("World");
    interfaces::HUD* hud = nullptr;
    // The condition itself sets hud, so the pointer can be used once the wait has succeeded.
    ASSERT_TRUE(testing_support::PumpUntil(
        [&hud] {
            hud = platform::FindFirst<interfaces::HUD>();
            return hud && hud->show();
        },
        600))
        << "the world opens on the HUD";

    // ClickAt steps a frame for the press and one for the release, so the sheet must be open right
    // after it, with no further wait.
    ClickAt(hud->controlBar->heroButton.get());
    interfaces::HeroScreen* sheet = hud->heroScreen.get();
    ASSERT_TRUE(sheet && sheet->show()) << "the hero button opens the sheet";
    // Attack's two points and Defense's one. No skill of this hero adds to power, and a zero is
    // written without a plus sign.
    EXPECT_EQ(Value(sheet->statsBar->attackParam), "+2");
    EXPECT_EQ(Value(sheet->statsBar->defenceParam), "+1");
    EXPECT_EQ(Value(sheet->statsBar->powerParam), "0");
    EXPECT_EQ(Value(sheet->infoBar->incomeParam), "+" + std::to_string(income));
    struct Slot
    {
        const char* skill;
        const char* level;
    };
    // In the order of hero.skills, since slot k is compared with skill button k.
    const Slot slots[] = {{"AttackSkill", "Advanced"}, {"DefenseSkill", "Basic"}, {"CommerceSkill", "Expert"}};
    // The loop reads buttons 0 to 2 and the free slot is button 3, so at least four are needed.
    ASSERT_GE(sheet->skillButtons.size(), 4u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(slots[k].skill);
        // The cast gives null for a view of another kind, which the assertion below turns into a
        // failure.
        const auto* look = dynamic_cast<const ui::UISkillButtonView*>(sheet->skillButtons[k]->view.get());
        ASSERT_TRUE(look && look->titleText && look->levelText);
        EXPECT_EQ(look->titleText->text(), Text(slots[k].skill));
        EXPECT_EQ(look->levelText->text(), Text(slots[k].level));
        EXPECT_FALSE(sheet->skillButtons[k]->disable());
    }
    EXPECT_TRUE(sheet->skillButtons[3]->disable()) << "the free slot";
    ClickAt(sheet->closeButton.get());
    ASSERT_TRUE(hud->show());

    // The week skipped from the date button: its report and the purse count Commerce.
    ScenarioData::Player& hero = records->scenarioData.player;
    // Copied now because hero is a reference into the live records, whose money changes when the
    // week passes.
    const int32_t money = hero.money;
    // The 10 is the size of the only squad in HeldScenario(); the two have to be changed together.
    const int32_t upkeep =
        10 * gamedata::RulesTables::current()->creatures[static_cast<size_t>(gamedata::Creature::Kind::Peasant)]->fee();
    ClickAt(hud->controlBar->dateButton.get());
    // The date button only asks; the confirm click that follows is what lets the week pass.
    ASSERT_TRUE(hud->menuConfirmDialog->show());
    ClickAt(hud->menuConfirmDialog->confirmButton.get());
    ASSERT_FALSE(hud->reportView->hidden) << "the week's report";
    EXPECT_EQ(Value(hud->reportView->incomeParam), "+" + std::to_string(income));
    // The report shows income before upkeep, while the purse takes both: with 100 of income and 30
    // of upkeep it would grow by 70.
    EXPECT_EQ(hero.money, money + income - upkeep);

    // Handed to a battle: the player's side takes a tenth of the hero's points.
    adventure::Scenario::Find()->StartBattle(gamedata::BattleData::TargetType::Village, 0,
                                             {gamedata::Squad{gamedata::Creature::Kind::Archer, 5}},
                                             gamedata::BattleData::Setting::Forest, false);
    ASSERT_TRUE(testing_support::PumpUntil(
        [] {
            // Finding the scenario is not enough: the wait also asks for the player's squads, so
            // the commander is read only once the battle has been set up.
            const auto* battle = platform::FindFirst<battle::BattleScenario>();
            return battle && !battle->playerSquads().empty();
        },
        600))
        << "the battle starts";
    const auto* commander = platform::FindFirst<battle::PlayerBattleController>();
    ASSERT_NE(commander, nullptr);
    // The same points as on the sheet, 2 and 1, so at a tenth each the commander gets 0.2 and 0.1.
    // Power stays at 0 and Commerce adds to none of the three.
    EXPECT_FLOAT_EQ(commander->attack, 2.0f * battle::BattleCommander::SKILL_TO_RATIO);
    EXPECT_FLOAT_EQ(commander->defense, 1.0f * battle::BattleCommander::SKILL_TO_RATIO);
    EXPECT_FLOAT_EQ(commander->power, 0.0f);
}

} // namespace
