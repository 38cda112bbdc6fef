#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "adventure/Capital.h"
#include "adventure/FinalScenario.h"
#include "adventure/Scenario.h"
#include "content/FinalScene.h"
#include "content/Scenes.h"
#include "content/WorldScene.h"
#include "foundation/Firework.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "interfaces/FinalScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/GameScenesFixture.h"
#include "tests/content/Process.h"
#include "ui/UIBuilder.h"
#include "ui/UIManager.h"

namespace {

using gamedata::BattleData;

class FinalSceneTest : public testing_support::GameScenesTest
{
protected:
    void Load()
    {
        platform::SceneManager::LoadScene("Final");
        platform::Engine::StepFrames(3);
    }
    static interfaces::FinalScreen* screen() { return platform::FindFirst<interfaces::FinalScreen>(); }
    static int Rockets()
    {
        int flying = 0;
        for (foundation::Firework* rocket : platform::FindAll<foundation::Firework>())
            flying += rocket->node()->activeInHierarchy() ? 1 : 0;
        return flying;
    }
};

// Started alone the scene shows its made-up victory, wired as the real one, and takes the made-up records away with
// it so that the menu has nothing to go on with.
TEST_F(FinalSceneTest, StartedAloneItShowsAMadeUpVictoryAndLeavesNoRecordsBehind)
{
    platform::LogCapture log;
    Load();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->show());
    EXPECT_EQ(screen()->contentType->state, interfaces::FinalScreen::VICTORY_STATE);
    EXPECT_TRUE(ui::CheckInterface(ui::UIManager::current()->node()));
    ASSERT_NE(gamedata::ScenarioResources::Find(), nullptr);
    EXPECT_EQ(platform::FindAll<adventure::Capital>().size(), 1u) << "the capital stands";
    platform::Engine::StepFrames(60, 0.05f);
    EXPECT_GT(Rockets(), 0) << "fireworks over a victory";
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;

    platform::SceneManager::Register("Menu", [](platform::Scene&) {});
    screen()->doneButton->onClicked.Raise(screen()->doneButton.get());
    for (int i = 0; i < 100 && platform::SceneManager::activeSceneName() != "Menu"; ++i)
        platform::Engine::Step(0.05f);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Menu");
    platform::Engine::Step(0.05f);
    EXPECT_EQ(gamedata::ScenarioResources::Find(), nullptr);
    EXPECT_FALSE(gamedata::ScenarioResources::CheckSavedData(gamedata::ScenarioSettings::id()));
}

// The capital stands as large as in the world: the camera has the World scene's reach at the default zoom, the capital
// in the view's middle, and the piece of world drawn round the capital covers the view of the widest display, 21:9.
TEST_F(FinalSceneTest, TheViewShowsTheCapitalAsLargeAsTheWorldDoesWithinThePieceDrawnRoundIt)
{
    Load();
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<adventure::Capital*> capitals = platform::FindAll<adventure::Capital>();
    ASSERT_EQ(capitals.size(), 1u);
    const int capitalLayer = capitals[0]->node()->layer();
    EXPECT_FLOAT_EQ(camera->orthographicSize, content::kWorldZoomRange.Lerp(0.5f));
    int drawingTheWorld = 0;
    for (platform::Camera* c : platform::Camera::RenderOrder())
        drawingTheWorld += !c->targetTexture && c->Draws(capitalLayer) ? 1 : 0;
    EXPECT_EQ(drawingTheWorld, 1) << "one camera draws the world to the window, the rig's";
    auto* final = platform::FindFirst<adventure::FinalScenario>();
    ASSERT_NE(final, nullptr);
    const platform::Vector3 at = camera->WorldToScreenPoint(capitals[0]->position());
    EXPECT_NEAR(at.x, camera->pixelWidth() * 0.5f, 1.0f);
    EXPECT_NEAR(at.y, camera->pixelHeight() * 0.5f, 1.0f);
    // The piece reaches less far right of the capital's cell than left of it; the view's reach is in cells from its
    // middle.
    const float after = static_cast<float>(final->areaSize) - 0.5f;
    const float high = camera->orthographicSize;
    const float wide = high * 21.0f / 9.0f;
    EXPECT_LE(wide, after) << "the widest view reaches past the piece drawn";
    EXPECT_LE(high, after);
}

// Coming from the world, the records in memory decide: a defeat shows the fallen capital and no fireworks.
TEST_F(FinalSceneTest, TheRecordsInMemoryDecideTheOutcome)
{
    auto* records =
        platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
    content::FillFinalDebugRecords(*records);
    records->battleData.result = BattleData::Result::Defeat;
    platform::Engine::Step(0.02f);
    Load();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->contentType->state, interfaces::FinalScreen::DEFEAT_STATE);
    const std::vector<adventure::Capital*> capitals = platform::FindAll<adventure::Capital>();
    ASSERT_EQ(capitals.size(), 1u);
    EXPECT_TRUE(capitals[0]->node()->name().ends_with("CapitalFallen")) << capitals[0]->node()->name();
    platform::Engine::StepFrames(60, 0.05f);
    EXPECT_EQ(Rockets(), 0);
    EXPECT_EQ(gamedata::ScenarioResources::Find(), records) << "the game's own records stay";
}

// Each kind of victory shows its own picture and names itself in a line of its own, in the language chosen; the other
// kind's picture and line stay hidden.
TEST_F(FinalSceneTest, EachKindOfVictoryShowsItsPictureAndNamesItselfInTheChosenLanguage)
{
    struct Case
    {
        const char* name;
        BattleData::TargetType target;
        int32_t kind;
        int32_t language;
    };
    const Case cases[] = {
        {"the villain beaten", BattleData::TargetType::Morthane, adventure::FinalScenario::GOOD_TYPE, 0},
        {"the capital stormed", BattleData::TargetType::Capital, adventure::FinalScenario::BAD_TYPE, 0},
        {"the villain beaten, in Russian", BattleData::TargetType::Morthane, adventure::FinalScenario::GOOD_TYPE, 1},
        {"the capital stormed, in Russian", BattleData::TargetType::Capital, adventure::FinalScenario::BAD_TYPE, 1},
    };
    std::set<std::string> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, c.language);
        auto* records = platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)
                            ->AddComponent<gamedata::ScenarioResources>();
        content::FillFinalDebugRecords(*records);
        records->battleData.targetType = c.target;
        platform::Engine::Step(0.02f);
        Load();
        interfaces::FinalScreen* final = screen();
        ASSERT_NE(final, nullptr);
        ASSERT_EQ(final->contentType->state, interfaces::FinalScreen::VICTORY_STATE);
        ASSERT_EQ(final->victoryType->state, c.kind);
        ASSERT_EQ(final->victoryTypeTexts.size(), final->victoryType->states.size());
        for (size_t i = 0; i < final->victoryType->states.size(); ++i) {
            const bool shown = static_cast<int32_t>(i) == c.kind;
            EXPECT_EQ(final->victoryType->states[i]->show(), shown) << "kind " << i;
            EXPECT_EQ(final->victoryTypeTexts[i]->show(), shown) << "kind " << i;
        }
        const std::string line = final->victoryTypeTexts[static_cast<size_t>(c.kind)]->text();
        const char* tag = interfaces::FinalScreen::VICTORY_TYPE_TAGS[static_cast<size_t>(c.kind)];
        EXPECT_EQ(line, foundation::Localizator::GetTextByTag(tag));
        EXPECT_NE(line, tag) << "the table has the line in this language";
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 4u) << "each kind reads differently in each language";
}

// Coming from the world with records whose world lost its capital, the scene still shows the outcome, and Done still
// leads back to the menu.
TEST_F(FinalSceneTest, WithoutTheWorldsCapitalTheOutcomeStillShowsAndDoneLeadsToTheMenu)
{
    auto* records =
        platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
    content::FillFinalDebugRecords(*records);
    records->worldMapData.capital.reset();
    records->scenarioData.player.score = 120;
    platform::Engine::Step(0.02f);
    Load();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->show());
    EXPECT_EQ(screen()->contentType->state, interfaces::FinalScreen::VICTORY_STATE);
    EXPECT_EQ(adventure::Scenario::highscores(), std::vector<int32_t>{120});
    EXPECT_TRUE(platform::FindAll<adventure::Capital>().empty());

    platform::SceneManager::Register("Menu", [](platform::Scene&) {});
    screen()->doneButton->onClicked.Raise(screen()->doneButton.get());
    for (int i = 0; i < 100 && platform::SceneManager::activeSceneName() != "Menu"; ++i)
        platform::Engine::Step(0.05f);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Menu");
}

// A hand-edited save of a scenario whose last battle was won, its world's capital set to null, taken up by the
// scripted player from the menu: the load refuses the world, naming the key and the field, and the game goes on in a
// new world instead of leaving the player before a final scene that waits for the capital.
TEST_F(FinalSceneTest, AResumedSaveWhoseWorldLostItsCapitalNeverHoldsThePlayer)
{
    testing_support::ScratchFolder data("capital-lost");
    platform::SetSettings(platform::SettingsStore::OpenFile(data / "settings.db"));
    platform::Settings().SetInt(adventure::Scenario::ID_KEY, 1);
    auto* records =
        platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
    content::FillFinalDebugRecords(*records);
    records->worldMapData.capital.reset();
    ASSERT_TRUE(records->SaveAll());
    platform::SetSettings(platform::SettingsStore::InMemory());

    testing_support::GameProcess game(AUTOPLAY_BINARY, {"--headless", "--seed", "3", "--frames", "20000", "--data-dir",
                                                        data.path().string(), "--kill-after", "Autoplay: world ready"});
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "no world came:\n" << game.output;
    EXPECT_NE(game.output.find("Autoplay: tap ResumeGame"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("scenario.1.data: capital: the world has no capital (the saved game is refused)"),
              std::string::npos)
        << game.output;
}

} // namespace
