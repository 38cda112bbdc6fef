// The scripted player on the real menu: everything it does goes through presses at screen positions, so reaching a
// new scenario proves the menu's controls take presses where they are drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

class ScriptedPlayerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(gamedata::RulesTables::Load());
        content::RegisterScenes();
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // Plays the menu until a new scenario is started (its keys are written) or the frames run out; the presses
    // it made, in order.
    static std::vector<std::string> PlayMenuUntilNewScenario(uint64_t seed)
    {
        platform::LogCapture log;
        platform::SceneManager::LoadScene("Menu");
        testing_support::ScriptedPlayer player({seed, testing_support::AutoplayPolicy::Explore, true});
        for (int frame = 0; frame < 2000 && !platform::Settings().HasKey("scenario.1.difficulty"); ++frame) {
            player.Tick();
            platform::Engine::Step();
        }
        std::vector<std::string> taps;
        for (const std::string& line : log.Lines())
            if (line.rfind("Autoplay: tap ", 0) == 0)
                taps.push_back(line);
        return taps;
    }
};

TEST_F(ScriptedPlayerTest, PressesThroughTheMenuIntoANewScenarioWithTheChosenDifficulty)
{
    for (uint64_t seed : {1u, 2u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        ASSERT_TRUE(gamedata::RulesTables::Load());
        content::RegisterScenes();
        const std::vector<std::string> taps = PlayMenuUntilNewScenario(seed);
        ASSERT_TRUE(platform::Settings().HasKey("scenario.1.difficulty")) << "no scenario was started";
        ASSERT_FALSE(taps.empty());
        EXPECT_EQ(taps.front().rfind("Autoplay: tap NewGame", 0), 0u) << taps.front();
        EXPECT_EQ(taps.back().rfind("Autoplay: tap Start", 0), 0u) << taps.back();
        // The tab pressed is the difficulty the scenario starts with.
        std::string tab;
        for (const std::string& t : taps)
            if (t.rfind("Autoplay: tap Tab", 0) == 0)
                tab = t.substr(17, 1);
        ASSERT_FALSE(tab.empty()) << "no difficulty tab was pressed";
        EXPECT_EQ(std::to_string(platform::Settings().GetInt("scenario.1.difficulty", -1)), tab);
    }
}

TEST_F(ScriptedPlayerTest, TheSameSeedPressesTheSameWay)
{
    const std::vector<std::string> first = PlayMenuUntilNewScenario(5);
    Restart();
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    EXPECT_EQ(PlayMenuUntilNewScenario(5), first);
}

TEST(ScriptedPlayerPolicyTest, NamesReadBackAndUnknownOnesAreRefused)
{
    for (auto policy : {testing_support::AutoplayPolicy::Cautious, testing_support::AutoplayPolicy::Explore,
                        testing_support::AutoplayPolicy::Rush, testing_support::AutoplayPolicy::Idle})
        EXPECT_EQ(testing_support::ParseAutoplayPolicy(testing_support::AutoplayPolicyName(policy)), policy);
    for (const char* wrong : {"", "Explore", "reckless", "explore "})
        EXPECT_FALSE(testing_support::ParseAutoplayPolicy(wrong)) << wrong;
}

} // namespace
