#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/SquadLabel.h"
#include "content/BattleScene.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using gamedata::BattleData;
using testing_support::Near;

namespace {

class BattleSceneTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The battle tutorial has been seen: the fight starts without its dialog over the field.
        platform::Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    }
    void TearDown() override
    {
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // Starts the debug battle in setting and lets the field settle; the frame is kept beside the temporary files.
    Image Show(BattleData::Setting setting, const std::function<void()>& dress = nullptr)
    {
        content::RegisterBattleDebugScenes();
        const std::string name = std::string("Battle.") + content::BattleSceneLayout::SettingName(setting);
        SceneManager::LoadScene(name);
        Frame();
        map = SceneManager::activeScene()->FindNode("BattleMap")->GetComponent<battle::BattleMap>();
        if (dress)
            dress();
        Image frame;
        for (int i = 0; i < 20; ++i)
            frame = Picture();
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("battle picture: %s\n", path.c_str());
        return frame;
    }

    // Pixels of the box round the screen point of world that differ between two frames.
    static int Changed(const Image& a, const Image& b, Vector3 world, int half)
    {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int changed = 0;
        for (int y = static_cast<int>(s.y) - half; y <= static_cast<int>(s.y) + half; ++y)
            for (int x = static_cast<int>(s.x) - half; x <= static_cast<int>(s.x) + half; ++x)
                if (x >= 0 && y >= 0 && x < a.width && y < a.height && !Near(a.At(x, y), b.At(x, y), 4))
                    ++changed;
        return changed;
    }

    static Color32 Background()
    {
        const Color c = content::BattleSceneLayout::kBackground;
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), 255};
    }

    battle::BattleMap* map = nullptr;
};

TEST_F(BattleSceneTest, ForestFieldShowsItsHexesOverALandscapeThatFillsTheView)
{
    const Image frame = Show(BattleData::Setting::Forest);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->width(), 7);
    int uncovered = 0;
    for (int y = 0; y < frame.height; y += 8)
        for (int x = 0; x < frame.width; x += 8)
            if (Near(frame.At(x, y), Background(), 2))
                ++uncovered;
    EXPECT_EQ(uncovered, 0) << "the landscape leaves the background showing";

    // The hexes are what changes when the cell objects stop drawing, and only on the field.
    for (const auto& column : map->generator->cells())
        for (const auto& cell : column)
            cell->SetDisabled(true);
    const Image bare = Picture();
    EXPECT_GT(Changed(frame, bare, map->MapToWorldPoint(3, 2, false) + Vector3(0.35f, 0.606f, 0), 6), 3)
        << "no hex rim between (3, 2) and its upper right neighbour";
    EXPECT_EQ(Changed(frame, bare, map->MapToWorldPoint(-2, 2, false), 6), 0) << "a hex off the field";
}

TEST_F(BattleSceneTest, CastleStandsItsWallsOnBlockedCellsAndBringsTheCatapult)
{
    const Image frame = Show(BattleData::Setting::Castle);
    ASSERT_NE(map, nullptr);
    battle::BattleCastle* castle = map->castle();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->destructibleWalls().size(), 5u);
    for (int32_t row = 0; row < 5; ++row) {
        EXPECT_TRUE(map->IsBlocked(5, row)) << row;
        EXPECT_TRUE(map->GetCell(battle::BattleMap::Point(5, row))->disabled()) << row;
        EXPECT_FALSE(map->IsBlocked(0, row)) << "the player's column stays free";
        EXPECT_FALSE(map->IsBlocked(6, row)) << "the enemy's column stays free";
    }
    auto* scenario = SceneManager::activeScene()->FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
    ASSERT_NE(scenario->catapult(), nullptr);

    // Every wall is drawn where it stands: hiding them changes the picture there.
    for (const auto& wall : castle->walls)
        wall->node()->SetActive(false);
    const Image open = Picture();
    for (const auto& wall : castle->walls)
        EXPECT_GT(Changed(frame, open, wall->position() + Vector3(0, 0.3f, 0), 5), 40) << wall->node()->name();
}

TEST_F(BattleSceneTest, SquadLabelsShowTheAmountOnTheirSidesPlateUnderTheBuffIcons)
{
    std::vector<battle::SquadLabel*> labels;
    const Image frame = Show(BattleData::Setting::Forest, [&] {
        auto* original = Resources::Load("Battle.SquadLabel")->GetComponent<battle::SquadLabel>();
        ASSERT_NE(original, nullptr);
        const struct
        {
            int32_t x, y, theme, amount;
            std::vector<int32_t> icons;
        } cases[] = {{1, 1, 0, 125, {0, 2, 3}}, {5, 3, 1, 7, {}}};
        for (const auto& c : cases) {
            battle::SquadLabel* label = original->Instantiate(
                map->MapToWorldPoint(c.x, c.y, true) + Vector3(0.45f, 0.55f, -1.0f), kIdentity, nullptr);
            label->SetTheme(c.theme);
            label->SetAmount(c.amount);
            for (int32_t icon : c.icons)
                label->ShowBuffIcon(icon);
            labels.push_back(label);
        }
    });
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_GT(labels[0]->themes[0].editor->size().x, labels[1]->themes[1].editor->size().x)
        << "three digits take a wider plate than one";
    for (battle::SquadLabel* label : labels)
        label->node()->SetActive(false);
    const Image bare = Picture();
    for (battle::SquadLabel* label : labels)
        EXPECT_GT(Changed(frame, bare, label->position(), 8), 100) << label->textMesh->text();
    // The icons stand above the plate.
    EXPECT_GT(Changed(frame, bare, labels[0]->position() + Vector3(0.0f, 0.44f, 0.0f), 6), 40);
}

} // namespace
