// Whole scenarios played by the scripted player, each from the menu through the world, its battles and the final
// act to the final screen and back to the menu, on the small and the medium world and every difficulty: no crash,
// no hang (every run is over within its frames and its time), a clean exit, and a store that reads clean with the
// scenario marked played; and the careful player's games call every screen operation play has. The long form of
// these runs, with kills and damaged stores, is bench/SoakBench.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/ScenarioSettings.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SaveChecks.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const std::string kOver = "Autoplay: scenario over, back at the menu";

std::string Lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

// The integer part of a stored value as ReadSavedStore writes it ("2/2.000000"); -1 when absent.
int StoredInt(const testing_support::SavedStore& saved, const std::string& key)
{
    const auto at = saved.values.find(key);
    return at == saved.values.end() ? -1 : std::stoi(at->second);
}

TEST(SoakTest, WholeScenariosEndOnTheFinalScreenAndComeBackToTheMenu)
{
    // The seed makes the world (the templates are picked by the game's random source); the frames are what the
    // policy needs with about twice the room, so a player or a game that gets stuck runs out of them.
    const struct
    {
        const char* policy;
        uint64_t seed;
        int difficulty;
        int worldSize; // 100 cells: the small template; 176: the medium one
        int frames;
    } runs[] = {
        {"idle", 1, 0, 100, 12000},     {"rush", 4, 2, 100, 60000},    {"explore", 2, 1, 100, 60000},
        {"idle", 5, 1, 176, 15000},     {"explore", 6, 2, 176, 60000}, {"idle", 3, 0, 176, 15000},
        {"cautious", 7, 2, 100, 60000},
    };
    // Under the sanitizers a run takes several times longer: the first two cover both templates' code paths.
    const size_t count = kSanitized ? 2 : std::size(runs);
    for (size_t i = 0; i < count; ++i) {
        const auto& run = runs[i];
        SCOPED_TRACE(std::string(run.policy) + " seed " + std::to_string(run.seed) + " difficulty " +
                     std::to_string(run.difficulty));
        testing_support::ScratchFolder data("soak-" + std::to_string(i));
        testing_support::GameProcess game(
            AUTOPLAY_BINARY, {"--headless", "--new-game", "--policy", run.policy, "--seed", std::to_string(run.seed),
                              "--difficulty", std::to_string(run.difficulty), "--scenarios", "1", "--frames",
                              std::to_string(run.frames), "--data-dir", data.path().string()});
        ASSERT_TRUE(game.started());
        // A hang that stops the frames themselves is caught by the clock.
        const bool stopped = game.WaitFor("Autoplay: stopped after", std::chrono::seconds(kSanitized ? 240 : 120));
        const int status = game.Wait();
        ASSERT_TRUE(stopped) << "hung:\n" << game.output;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n" << game.output;

        const size_t final = game.output.find("Scene loaded: Final");
        const size_t over = game.output.find(kOver);
        ASSERT_NE(final, std::string::npos) << game.output;
        ASSERT_NE(over, std::string::npos) << game.output;
        EXPECT_LT(final, over);
        EXPECT_NE(game.output.find("Autoplay: world ready"), std::string::npos);

        const testing_support::SavedStore saved = testing_support::ReadSavedStore(data / "settings.db");
        EXPECT_TRUE(saved.problems.empty()) << Lines(saved.problems);
        EXPECT_TRUE(saved.completed) << "the final screen did not mark the scenario played";
        EXPECT_EQ(saved.records.world.width, run.worldSize)
            << "the seed now makes another world: pick one that makes a world of " << run.worldSize << " cells";
        EXPECT_EQ(StoredInt(saved, gamedata::ScenarioSettings::Key("scenario.{0}.difficulty", saved.id)),
                  run.difficulty);
        // The last battle was fought: a won one puts the score on the ladder, a lost one shows the game over.
        const auto result = saved.records.battle.result;
        EXPECT_TRUE(result == gamedata::BattleData::Result::Victory || result == gamedata::BattleData::Result::Defeat)
            << static_cast<int>(result);
        if (result == gamedata::BattleData::Result::Victory) {
            EXPECT_TRUE(saved.values.count("scenario.highscores")) << "a victory's score did not reach the ladder";
        }
    }
}

// The scripted player's own lines, without the one that names the data folder.
std::vector<std::string> PlayerLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        if (line.rfind("Autoplay: ", 0) == 0 && line.find(", data ") == std::string::npos)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

TEST(SoakTest, ARunReplaysFromItsSeed)
{
    // Two runs side by side, so that they share the machine and neither is timed as the other: every look, tap and
    // battle the same, the world's generation on its worker included.
    testing_support::ScratchFolder first("soak-replay-1");
    testing_support::ScratchFolder second("soak-replay-2");
    const auto args = [](const std::filesystem::path& data) {
        return std::vector<std::string>{"--headless", "--new-game",   "--policy",   "careful",    "--seed",
                                        "3",          "--difficulty", "0",          "--template", "small",
                                        "--frames",   "9000",         "--data-dir", data.string()};
    };
    testing_support::GameProcess a(AUTOPLAY_BINARY, args(first.path()));
    testing_support::GameProcess b(AUTOPLAY_BINARY, args(second.path()));
    ASSERT_TRUE(a.started() && b.started());
    const auto timeout = std::chrono::seconds(kSanitized ? 900 : 240);
    ASSERT_TRUE(a.WaitFor("Autoplay: stopped after", timeout)) << a.output;
    ASSERT_TRUE(b.WaitFor("Autoplay: stopped after", timeout)) << b.output;
    a.Wait();
    b.Wait();
    const std::vector<std::string> one = PlayerLines(a.output);
    const std::vector<std::string> other = PlayerLines(b.output);
    ASSERT_GT(one.size(), 50u) << a.output;
    for (size_t i = 0; i < std::min(one.size(), other.size()); ++i)
        ASSERT_EQ(one[i], other[i]) << "the runs part at line " << i;
    EXPECT_EQ(one.size(), other.size());
}

// The screen operations a run's play called, from the line autoplay prints at its end.
std::set<std::string> ScreenCalls(const std::string& output)
{
    const std::string mark = "Autoplay: screen calls";
    std::set<std::string> calls;
    const size_t at = output.rfind(mark);
    if (at == std::string::npos)
        return calls;
    std::istringstream line(output.substr(at + mark.size(), output.find('\n', at) - at - mark.size()));
    for (std::string name; line >> name;)
        calls.insert(name);
    return calls;
}

// Every screen operation that play calls on its own or at a scripted player's choice: one that no whole game calls is
// a screen wired to nothing. Left out are those a person reaches only by choices no policy makes: the castle's
// garrison (CastleScreen::Show, UpdateInfo), a signpost (PointerScreen::Show), the settings (SettingsScreen::Show), a
// surrender (SurrenderScreen::Show) and a scroll aimed (PlayerBattleScreen::ShowCastMode).
const char* const kScreenCallsOfPlay[] = {
    "ArtifactMapScreen::SetMapMaterial",
    "ConfirmDialog::Show",
    "ControlBar::Init",
    "ControlBar::SetSelectButton",
    "FinalScreen::Show",
    "HUD::Show",
    "HUD::WorldToUIBounds",
    "HeroScreen::Show",
    "HeroScreen::UpdateInfo",
    "InfoIndicator::Hide",
    "InfoIndicator::SetProgress",
    "InfoIndicator::Show",
    "LoadingScreen::SetProgress",
    "LoadingScreen::ShowGeneratingScreen",
    "LoadingScreen::ShowLoadingScreen",
    "MagicScreen::Show",
    "MessageDialog::Show",
    "PlayerBattleScreen::Hide",
    "PlayerBattleScreen::Init",
    "PlayerBattleScreen::ShowCommandMode",
    "PromotionScreen::Show",
    "QuestScreen::Show",
    "RecruitScreen::Show",
    "RewardScreen::Show",
    "StatisticsScreen::SetStatistics",
    "TownScreen::Show",
    "TownScreen::UpdateInfo",
    "TreasureScreen::Show",
    "WorldMapScreen::SetMapMaterial",
    "WorldMapScreen::Show",
};

// The value of key=N in autoplay's result line; -2 when the line or the key is missing.
int ResultValue(const std::string& output, const std::string& key)
{
    const size_t line = output.rfind("Autoplay: result ");
    const size_t at = line == std::string::npos ? line : output.find(" " + key + "=", line);
    return at == std::string::npos ? -2 : std::atoi(output.c_str() + at + key.size() + 2);
}

// The short form of the balance benchmark: the careful player wins Easy's small worlds of these seeds, and a victory's
// score reaches the highscore ladder in the store; the idle one lets the days run out and loses. A careful scenario
// plays up to 252 days of play, minutes under the sanitizers: there only the idle one runs.
TEST(SoakTest, TheCarefulPlayerWinsOnEasyAndTheIdleOneLoses)
{
    const struct
    {
        const char* policy;
        uint64_t seed;
    } runs[] = {{"idle", 1}, {"careful", 5}, {"careful", 12}};
    const size_t count = kSanitized ? 1 : std::size(runs);
    int carefulVictories = 0;
    std::set<std::string> screenCalls;
    for (size_t i = 0; i < count; ++i) {
        const auto& run = runs[i];
        SCOPED_TRACE(std::string(run.policy) + " seed " + std::to_string(run.seed));
        testing_support::ScratchFolder data("soak-balance-" + std::string(run.policy) + std::to_string(run.seed));
        testing_support::GameProcess game(AUTOPLAY_BINARY, {"--headless", "--new-game", "--policy", run.policy,
                                                            "--seed", std::to_string(run.seed), "--difficulty", "0",
                                                            "--template", "small", "--scenarios", "1", "--frames",
                                                            "600000", "--data-dir", data.path().string()});
        ASSERT_TRUE(game.started());
        const bool stopped = game.WaitFor("Autoplay: stopped after", std::chrono::seconds(kSanitized ? 900 : 600));
        const int status = game.Wait();
        ASSERT_TRUE(stopped) << "hung:\n" << game.output;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n" << game.output;
        const int victory = ResultValue(game.output, "victory");
        ASSERT_GE(victory, 0) << "no result line:\n" << game.output;
        screenCalls.merge(ScreenCalls(game.output));
        const testing_support::SavedStore saved = testing_support::ReadSavedStore(data / "settings.db");
        EXPECT_TRUE(saved.problems.empty()) << Lines(saved.problems);
        if (std::string(run.policy) == "idle") {
            EXPECT_EQ(victory, 0);
            continue;
        }
        if (victory == 1) {
            ++carefulVictories;
            EXPECT_TRUE(saved.values.count("scenario.highscores")) << "a victory's score did not reach the ladder";
        }
    }
    if (count > 1) {
        EXPECT_GE(carefulVictories, 1) << "no careful scenario on Easy was won";
        // These whole games, the careful player's above all, reach every screen play opens.
        for (const char* operation : kScreenCallsOfPlay)
            EXPECT_TRUE(screenCalls.count(operation)) << operation << ": no whole game calls it";
    }
}

} // namespace
