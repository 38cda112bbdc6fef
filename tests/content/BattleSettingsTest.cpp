/*
 * Builds the debug battle scene of each setting from a random seed and records what stands on the
 * field, then fires the siege catapult once in the castle scene. The field checks compare
 * snapshots of separate builds: the same seed must repeat the scenery and another seed must change
 * it, while the blocked cells must match a fixed table. The catapult check steps the engine until
 * the firing reports its end and a wall section is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/Catapult.h"
#include "content/BattleScene.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using gamedata::BattleData;

namespace {

class BattleSettingsTest : public testing_support::EngineTest
{
protected:
    void TearDown() override
    {
        Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // Holds copied names, positions and flags rather than nodes, because the next Build restarts
    // the engine while the test still compares the earlier result.
    struct Field
    {
        std::vector<std::pair<int32_t, int32_t>> blocked;
        std::vector<std::pair<std::string, Vector3>> scenery;
        bool castle = false;
        bool catapult = false;
    };

    // The debug battle of setting with a seed, as the scene builds it.
    Field Build(BattleData::Setting setting, uint64_t seed)
    {
        Restart();
        content::RegisterBattleDebugScenes();
        // The seed has to be set after the restart and before the load, since the scenery is drawn
        // from it while the scene is built.
        Random::Seed(seed);
        SceneManager::LoadScene(std::string("Battle.") + content::BattleSceneLayout::SettingName(setting));
        Engine::StepFrames(2);
        Field field;
        auto* map = SceneManager::activeScene()->FindNode("BattleMap")->GetComponent<battle::BattleMap>();
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which a function returning
        // a Field cannot do.
        EXPECT_EQ(map->width(), 7);
        EXPECT_EQ(map->height(), 5);
        // Walking column by column lists the cells ordered by x, then y. The expected tables must
        // keep that order, as in {3, 0}, {3, 1}, {3, 3}, {3, 4}.
        for (int32_t x = 0; x < map->width(); ++x)
            for (int32_t y = 0; y < map->height(); ++y)
                if (map->IsBlocked(x, y))
                    field.blocked.emplace_back(x, y);
        Node* landscape = map->node()->FindChild("Landscape");
        for (int i = 0; i < landscape->childCount(); ++i)
            field.scenery.emplace_back(landscape->child(i)->name(), landscape->child(i)->position());
        field.castle = map->castle() != nullptr;
        auto* scenario =
            SceneManager::activeScene()->FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
        field.catapult = scenario->catapult() != nullptr;
        EXPECT_EQ(scenario->setting(), setting);
        return field;
    }
};

TEST_F(BattleSettingsTest, EverySettingBuildsTheSameFieldForASeedAndKeepsTheSpawnColumnsFree)
{
    using P = std::vector<std::pair<int32_t, int32_t>>;
    const struct
    {
        BattleData::Setting setting;
        // The castle's wall closes the whole of column 5, while the ship blocks column 3 except
        // for the gap at row 2. As only columns 3 and 5 occur, a match also proves columns 0 and 6
        // free.
        P blocked;
        bool castle;
    } cases[] = {
        {BattleData::Setting::Forest, {}, false},
        {BattleData::Setting::Creep, {}, false},
        {BattleData::Setting::Castle, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}, true},
        {BattleData::Setting::CastleCreep, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}, true},
        {BattleData::Setting::Dungeon, {}, false},
        {BattleData::Setting::Ship, {{3, 0}, {3, 1}, {3, 3}, {3, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(content::BattleSceneLayout::SettingName(c.setting));
        const Field first = Build(c.setting, 21);
        EXPECT_EQ(first.blocked, c.blocked) << "obstacles, and never in column 0 or 6";
        EXPECT_EQ(first.castle, c.castle);
        EXPECT_EQ(first.catapult, c.castle) << "a castle brings the catapult";
        // Tiles, the ring and the props.
        EXPECT_GT(first.scenery.size(), 17u * 11u);
        const Field again = Build(c.setting, 21);
        EXPECT_EQ(again.scenery, first.scenery);
        const Field other = Build(c.setting, 22);
        EXPECT_NE(other.scenery, first.scenery);
    }
}

TEST_F(BattleSettingsTest, TheSiegeCatapultsShotEndsOnItsOwnAnimationAndItsStoneFellsASection)
{
    content::RegisterBattleDebugScenes();
    SceneManager::LoadScene("Battle.Castle");
    Engine::StepFrames(2);
    auto* map = SceneManager::activeScene()->FindNode("BattleMap")->GetComponent<battle::BattleMap>();
    auto* scenario = SceneManager::activeScene()->FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
    battle::CatapultContoller* catapult = scenario->catapult();
    ASSERT_NE(catapult, nullptr);
    ASSERT_NE(map->castle(), nullptr);
    // Counted before the shot, because both checks after it are relative to this number.
    const size_t standing = map->castle()->destructibleWalls().size();
    bool done = false;
    catapult->StartRound([&] { done = true; });
    // The limit turns a shot that never finishes into a failure instead of an endless loop.
    EXPECT_TRUE(Engine::RunUntil([&] { return done; }, 600)) << "the firing never ended";
    // The stone is awaited separately, as it may still be flying when the firing ends. Exactly one
    // section must fall; losing two at once would never satisfy the condition.
    EXPECT_TRUE(Engine::RunUntil([&] { return map->castle()->destructibleWalls().size() == standing - 1; }, 600))
        << "the stone never landed";
    // The fallen section must leave the map's obstacles too, and nothing but the standing sections
    // may be among them.
    EXPECT_EQ(map->obstacles().size(), standing - 1);
}

} // namespace
