// The scripted player on the real menu: everything it does goes through presses at screen positions, so reaching a
// new scenario proves the menu's controls take presses where they are drawn.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/GameScenesFixture.h"
#include "tests/content/Process.h"
#include "tests/support/ScriptedPlayer.h"
#include "worldmap/WorldMap.h"

namespace {

class ScriptedPlayerTest : public testing_support::GameScenesTest
{
protected:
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

// Once the player has come far enough the menu opens under the rate prompt, whose answer comes first.
TEST_F(ScriptedPlayerTest, DeclinesTheRatePromptBeforeTheMenuUnderIt)
{
    Restart();
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    platform::Settings().SetInt("achievement.novice.completed", 1);
    const std::vector<std::string> taps = PlayMenuUntilNewScenario(3);
    ASSERT_TRUE(platform::Settings().HasKey("scenario.1.difficulty")) << "no scenario was started";
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front().rfind("Autoplay: tap No", 0), 0u) << taps.front();
    EXPECT_EQ(platform::Settings().GetInt("game.rate.completed"), 1);
}

TEST_F(ScriptedPlayerTest, TheSameSeedPressesTheSameWay)
{
    const std::vector<std::string> first = PlayMenuUntilNewScenario(5);
    Restart();
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    EXPECT_EQ(PlayMenuUntilNewScenario(5), first);
}

// "kind x text" per squad with creatures, as the explorer logs what a screen showed.
template <class Text> std::string Squads(const std::vector<gamedata::Squad>& squads, Text text)
{
    std::string shown;
    for (const gamedata::Squad& squad : squads)
        if (!squad.isEmpty())
            shown += (shown.empty() ? "" : ", ") + platform::FormatInt(static_cast<int32_t>(squad.kind)) + " x " +
                     text(squad);
    return shown;
}

// The explorer judges by what the screens show: the hero sheet's counts for its own army, the long tap's amount
// words for a foe's. What it read must be the squads the game holds, for the hero and for the very foe it pressed;
// a foe it found too strong is not walked to.
TEST_F(ScriptedPlayerTest, TheExplorerReadsItsArmyAndEachFoeAsTheScreensShowThem)
{
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();
    ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
    platform::Random::Seed(8);
    platform::LogCapture log;
    platform::SceneManager::LoadScene("Menu");
    testing_support::ScriptedPlayer player({8, testing_support::AutoplayPolicy::Explore, false, 0});
    int sheets = 0;
    int foes = 0;
    std::string details;
    std::set<std::string> tooStrong;
    bool cleared = false; // the last foe looked at was judged beatable
    for (int frame = 0; frame < 30000 && (sheets < 2 || foes < 2 || tooStrong.empty()); ++frame) {
        player.Tick();
        platform::Engine::Step();
        for (const std::string& line : log.Lines()) {
            SCOPED_TRACE(line);
            const std::string sheet = "Autoplay: the hero sheet shows ";
            if (line.rfind(sheet, 0) == 0) {
                const auto* records = gamedata::ScenarioResources::Find();
                ASSERT_NE(records, nullptr);
                const std::string expected = Squads(records->scenarioData.player.squads, [](const auto& squad) {
                    return platform::FormatInt(squad.amount);
                });
                EXPECT_EQ(line.substr(sheet.size(), line.find(':', sheet.size()) - sheet.size()), expected);
                ++sheets;
            } else if (line.rfind("Autoplay: the details show ", 0) == 0) {
                details = line.substr(std::string("Autoplay: the details show ").size());
            } else if (line.find(" was seen beatable") != std::string::npos) {
                cleared = true;
            } else if (int x = 0, y = 0; line.find(" looks ") != std::string::npos &&
                                         std::sscanf(line.c_str(), "Autoplay: gang at %d %d", &x, &y) == 2) {
                // The gang standing on that cell now, as the game holds it.
                const adventure::Gang* pressed = nullptr;
                auto* grid = static_cast<grid::Map*>(worldmap::WorldMap::Find());
                for (adventure::Gang* gang : platform::FindAll<adventure::Gang>()) {
                    const auto cell = grid->WorldToMapPoint(gang->position());
                    if (cell.x == x && cell.y == y)
                        pressed = gang;
                }
                ASSERT_NE(pressed, nullptr);
                auto* squads = const_cast<adventure::Gang*>(pressed)->GetSquads();
                ASSERT_NE(squads, nullptr);
                EXPECT_EQ(details, Squads(*squads, [](const auto& squad) {
                              return foundation::Localizator::GetTextByTag(squad.GetAmountDescription());
                          }));
                if (line.find("too strong") != std::string::npos)
                    tooStrong.insert(platform::FormatInt(x) + " " + platform::FormatInt(y));
                cleared = line.find("looks beatable") != std::string::npos;
                details.clear();
                ++foes;
            } else if (line.rfind("Autoplay: tap gang", 0) == 0 || line.rfind("Autoplay: tap knight", 0) == 0) {
                EXPECT_TRUE(cleared) << "walked to a foe it did not judge beatable";
                cleared = false;
            }
        }
        log.Clear();
    }
    EXPECT_GE(sheets, 2) << "the hero sheet was not read again after the army changed";
    EXPECT_GE(foes, 2) << "too few foes looked at; the seed no longer meets them";
    EXPECT_FALSE(tooStrong.empty()) << "the seed meets no foe too strong; pick one that does";
}

// A whole session as the autoplay tool plays it, headless on a fresh data folder; its log, line by line.
std::vector<std::string> PlaySession(const std::string& policy, uint64_t seed, int frames)
{
    testing_support::ScratchFolder data("scripted-" + policy + "-" + std::to_string(seed));
    const testing_support::ProcessResult run = testing_support::RunProcess(
        AUTOPLAY_BINARY, {"--headless", "--new-game", "--policy", policy, "--seed", std::to_string(seed), "--frames",
                          std::to_string(frames), "--data-dir", data.path().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The index of the first line at or after from that starts with prefix; the line count when none does.
size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, size_t from)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return i;
    return lines.size();
}

// Each session must show these lines in this order within its frames: a walk confirmed, a fight entered from the
// world and the way back through the statistics; the date pressed and its question answered. The frame bounds are
// what the seeds need with some room, so a player that gets stuck runs out of them.
TEST(ScriptedPlayerSessionTest, EachPolicyReachesWhatItPlaysForWithinItsFrames)
{
    const struct
    {
        const char* policy;
        uint64_t seed;
        int frames;
        std::vector<std::string> inOrder;
    } cases[] = {
        {"explore",
         7,
         7000,
         {"Autoplay: world ready", "Autoplay: tap confirm", "Autoplay: battle begins", "Autoplay: tap Done",
          "Autoplay: world ready"}},
        {"explore",
         4,
         7000,
         {"Autoplay: world ready", "Autoplay: tap confirm", "Autoplay: battle begins", "Autoplay: tap Done",
          "Autoplay: world ready"}},
        {"idle", 7, 3000, {"Autoplay: world ready", "Autoplay: tap Date", "Autoplay: tap Yes", "Autoplay: tap Date"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.policy) + " seed " + std::to_string(c.seed));
        const std::vector<std::string> lines = PlaySession(c.policy, c.seed, c.frames);
        size_t at = 0;
        for (const std::string& expected : c.inOrder) {
            at = FindLine(lines, expected, at);
            ASSERT_LT(at, lines.size()) << "never reached: " << expected;
            ++at;
        }
    }
}

// A tap that draws no path gives the target up: the next look picks something else instead of tapping the same
// point for ever, and the walks go on.
TEST(ScriptedPlayerSessionTest, ATargetThatDrewNoPathIsNotTappedAgainFromTheSameSpot)
{
    for (uint64_t seed : {4u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<std::string> lines = PlaySession("explore", seed, 3000);
        // The first taps of the walks given up since the hero last stood elsewhere.
        std::set<std::string> given;
        std::string lastTap;
        int refused = 0;
        int confirmed = 0;
        for (const std::string& line : lines) {
            if (line.rfind("Autoplay: world ready", 0) == 0 || line.rfind("Autoplay: tap confirm", 0) == 0) {
                given.clear();
                confirmed += line.rfind("Autoplay: tap confirm", 0) == 0;
            } else if (line.rfind("Autoplay: no path to ", 0) == 0) {
                ++refused;
                given.insert(lastTap.substr(lastTap.find(" at ")));
            } else if (line.rfind("Autoplay: tap ", 0) == 0 && line.find(" at ") != std::string::npos) {
                lastTap = line;
                EXPECT_FALSE(given.count(line.substr(line.find(" at ")))) << "tapped again: " << line;
            }
        }
        EXPECT_GT(refused, 0) << "the seed no longer meets a target without a path; pick one that does";
        EXPECT_GT(confirmed, 2);
    }
}

// The soak runs lean on autoplay's whole-scenario stop: frames that run out before the scenarios are played are a
// hang (status 3), and a count or a difficulty it cannot take is refused naming the flag.
TEST(ScriptedPlayerSessionTest, AutoplayCallsScenariosNotPlayedWithinTheFramesAHang)
{
    testing_support::ScratchFolder data("scripted-hang");
    const testing_support::ProcessResult run =
        testing_support::RunProcess(AUTOPLAY_BINARY, {"--headless", "--new-game", "--policy", "idle", "--scenarios",
                                                      "1", "--frames", "600", "--data-dir", data.path().string()});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_TRUE(run.Printed("0 of 1 scenarios played within 600 frames")) << run.output;

    const struct
    {
        std::vector<std::string> args;
        const char* named;
    } refused[] = {
        {{"--scenarios", "0"}, "--scenarios"},   {{"--scenarios", "two"}, "--scenarios"},
        {{"--difficulty", "3"}, "--difficulty"}, {{"--difficulty", "-1"}, "--difficulty"},
        {{"--difficulty"}, "--difficulty"},      {{"--template", "huge"}, "--template"},
        {{"--template"}, "--template"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.front());
        const testing_support::ProcessResult wrong = testing_support::RunProcess(AUTOPLAY_BINARY, c.args);
        EXPECT_EQ(wrong.status, 2) << wrong.output;
        EXPECT_TRUE(wrong.Printed(c.named)) << wrong.output;
    }
}

// The balance benchmark counts scenarios by their result lines: a pinned template makes every new world from it,
// and the line tells the policy, the difficulty pressed, the template, the outcome the final screen showed, the day
// the HUD's date had counted to and the battles the statistics screen reported.
TEST(ScriptedPlayerSessionTest, APinnedTemplateMakesTheWorldAndTheResultLineTellsHowTheScenarioEnded)
{
    const struct
    {
        const char* mapTemplate;
        int worldSize;
    } cases[] = {{"small", 100}, {"medium", 176}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapTemplate);
        testing_support::ScratchFolder data(std::string("scripted-result-") + c.mapTemplate);
        const testing_support::ProcessResult run = testing_support::RunProcess(
            AUTOPLAY_BINARY,
            {"--headless", "--new-game", "--policy", "idle", "--seed", "1", "--difficulty", "0", "--template",
             c.mapTemplate, "--scenarios", "1", "--frames", "40000", "--data-dir", data.path().string()});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.Printed("size " + std::to_string(c.worldSize) + "\n")) << run.output;
        // Idle lets Easy's days run out, and the villain wins the battle that follows.
        EXPECT_TRUE(run.Printed(std::string("Autoplay: result policy=idle difficulty=0 template=") + c.mapTemplate +
                                " victory=0 kind=-1 day=252 score=-1 battlesWon=0 battlesLost=1 sameShore=0 "
                                "richDays=0 homeDays=0\n"))
            << run.output;
    }
}

// What the careful player reads off the screens: numbers as the bars and buttons write them, and the amount words
// of the long-tap details as the bands they stand for.
TEST(ScriptedPlayerReadingTest, NumbersAndAmountWordsReadAsTheScreensWriteThem)
{
    const struct
    {
        const char* text;
        std::optional<int32_t> number;
    } numbers[] = {
        {"+150", 150},  {"-40", -40},       {"12 days left", 12},  {"Day 3", 3},
        {"9999", 9999}, {"", std::nullopt}, {"Few", std::nullopt},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(testing_support::NumberIn(c.text), c.number) << c.text;

    const struct
    {
        std::string text;
        int32_t middle;
        int32_t top;
    } amounts[] = {
        {foundation::Localizator::GetTextByTag("Few"), 3, 5},
        {foundation::Localizator::GetTextByTag("Horde"), 35, 50},
        {foundation::Localizator::GetTextByTag("Zounds"), 375, 500},
        {"27", 27, 27},
        {"-3", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : amounts) {
        EXPECT_EQ(testing_support::Creatures(c.text), c.middle) << c.text;
        EXPECT_EQ(testing_support::Creatures(c.text, true), c.top) << c.text;
    }
}

TEST(ScriptedPlayerPolicyTest, NamesReadBackAndUnknownOnesAreRefused)
{
    for (auto policy : {testing_support::AutoplayPolicy::Cautious, testing_support::AutoplayPolicy::Explore,
                        testing_support::AutoplayPolicy::Rush, testing_support::AutoplayPolicy::Idle,
                        testing_support::AutoplayPolicy::Careful})
        EXPECT_EQ(testing_support::ParseAutoplayPolicy(testing_support::AutoplayPolicyName(policy)), policy);
    for (const char* wrong : {"", "Explore", "reckless", "explore "})
        EXPECT_FALSE(testing_support::ParseAutoplayPolicy(wrong)) << wrong;
}

} // namespace
