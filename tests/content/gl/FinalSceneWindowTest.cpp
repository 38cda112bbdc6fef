#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/Scenario.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/FinalScreen.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIManager.h"

using namespace platform;
using gamedata::BattleData;

namespace {

class FinalSceneWindowTest : public testing_support::WindowTest
{
protected:
    void TearDown() override
    {
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // The scene as the world hands it over: the made-up island with this outcome, score and stored ladder; the
    // picture is kept beside the temporary files.
    Image Show(const std::string& name, BattleData::Result result, BattleData::TargetType target, int32_t score,
               const std::vector<int32_t>& ladder)
    {
        EXPECT_TRUE(gamedata::RulesTables::Load());
        EXPECT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        content::RegisterScenes();
        adventure::Scenario::SetHighscores(ladder);
        auto* records =
            Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
        content::FillFinalDebugRecords(*records);
        records->battleData.result = result;
        records->battleData.targetType = target;
        records->scenarioData.player.score = score;
        Frame();
        SceneManager::LoadScene("Final");
        Image frame;
        // The screen's appear animation and the first bursts of a victory.
        for (int i = 0; i < 150; ++i)
            frame = Picture();
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("final picture: %s\n", path.c_str());
        screen = FindFirst<interfaces::FinalScreen>();
        return frame;
    }

    // The world behind the screen, with the screen put away, kept beside the temporary files for a look.
    void KeepWorld(const std::string& name)
    {
        ASSERT_NE(screen, nullptr);
        screen->node()->SetActive(false);
        const Image frame = Picture();
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("final picture: %s\n", path.c_str());
    }

    // Pixels of the colour within the box (half side in pixels) round the interface node's screen point.
    static int Count(const Image& frame, Node* node, Color32 colour, int half, int tolerance = 40)
    {
        Camera* camera = ui::UIManager::current()->uiCamera.get();
        const Vector3 s = camera->WorldToScreenPoint(node->position());
        int found = 0;
        for (int y = static_cast<int>(s.y) - half; y <= static_cast<int>(s.y) + half; ++y)
            for (int x = static_cast<int>(s.x) - half * 4; x <= static_cast<int>(s.x) + half * 4; ++x)
                if (x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
                    testing_support::Near(frame.At(x, y), colour, tolerance))
                    ++found;
        return found;
    }
    Color32 Highlight() const
    {
        const Color c = screen->highlightColor;
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), 255};
    }

    interfaces::FinalScreen* screen = nullptr;
};

// A won scenario: the ladder with the new score in the second row drawn in the highlight colour, the other rows not.
TEST_F(FinalSceneWindowTest, AVictoryShowsTheLadderWithTheNewScoreMarked)
{
    const Image frame =
        Show("final-victory", BattleData::Result::Victory, BattleData::TargetType::Morthane, 300, {500, 300, 100});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->contentType->state, interfaces::FinalScreen::VICTORY_STATE);
    ASSERT_GE(screen->laderFields.size(), 4u);
    for (size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int marked = Count(frame, screen->laderFields[row]->valueLabel->node(), Highlight(), 10);
        if (row == 1)
            EXPECT_GT(marked, 10) << "the new score's row";
        else
            EXPECT_LT(marked, 3);
    }
    EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{500, 300, 300, 100}));
    KeepWorld("final-victory-world");
}

// A lost scenario: the defeat content, and the ladder neither shown nor changed.
TEST_F(FinalSceneWindowTest, ADefeatShowsGameOverAndLeavesTheLadder)
{
    const Image frame =
        Show("final-defeat", BattleData::Result::Defeat, BattleData::TargetType::Morthane, 300, {500, 300, 100});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->contentType->state, interfaces::FinalScreen::DEFEAT_STATE);
    EXPECT_EQ(screen->defaeatTitle->text(), foundation::Localizator::GetTextByTag("GameOver"));
    for (const auto& row : screen->laderFields)
        EXPECT_LT(Count(frame, row->valueLabel->node(), Highlight(), 10), 3);
    EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{500, 300, 100}));
    KeepWorld("final-defeat-world");
}

} // namespace
