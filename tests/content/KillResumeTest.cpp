// The game killed at random instants while the scripted player plays it, restarted on the same data folder and
// resumed each time: the saved records must read and check clean, the resumed world must stand where the last save
// put it, and nothing committed before a kill may be lost. Also a store damaged between two runs.

#include <chrono>
#include <csignal>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Random.h"
#include "tests/content/Process.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SaveChecks.h"

namespace {

using testing_support::GameProcess;
using testing_support::ScratchFolder;

constexpr auto kReadyTimeout = std::chrono::seconds(240);
const std::string kBattle = "Autoplay: battle begins";
// What the battle set up from the records, as the scripted player reports it once the squads stand.
const std::string kBattleShown = "Autoplay: battle shows: ";
// The world saved the battle it hands off; the battle scene is built next.
const std::string kHandOff = "Scenario: battle handed off";
const std::string kNoLeader = "no character template";

using Saved = testing_support::SavedStore;

std::string Lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

class KillResumeTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(gamedata::RulesTables::Load());
    }

    static std::vector<std::string> Args(const ScratchFolder& data, uint64_t seed)
    {
        return {"--headless", "--seed",     std::to_string(seed), "--frames",
                "100000000",  "--data-dir", data.path().string()};
    }

    // A store with a scenario but records that do not read is a failure of the last save.
    static Saved ReadStore(const std::string& file)
    {
        Saved saved = testing_support::ReadSavedStore(file);
        EXPECT_TRUE(saved.problems.empty()) << Lines(saved.problems);
        return saved;
    }
};

// The first or the last line of output that holds text, without its end; empty when none does.
std::string LineWith(const std::string& output, const std::string& text, bool last)
{
    const size_t at = last ? output.rfind(text) : output.find(text);
    if (at == std::string::npos)
        return {};
    const size_t start = output.rfind('\n', at);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return output.substr(from, output.find('\n', at) - from);
}

// Reads output until it holds either text; false when the game ended or time ran out first.
bool WaitForEither(GameProcess& game, const std::string& a, const std::string& b, std::chrono::seconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    const auto shown = [&] {
        return game.output.find(a) != std::string::npos || game.output.find(b) != std::string::npos;
    };
    while (!shown() && std::chrono::steady_clock::now() < until) {
        const auto before = std::chrono::steady_clock::now();
        // A wait that gives up well before its second is out met the end of the output.
        if (!game.WaitFor(a, std::chrono::seconds(1)) &&
            std::chrono::steady_clock::now() - before < std::chrono::milliseconds(500))
            break;
    }
    return shown();
}

TEST_F(KillResumeTest, KilledAtRandomInstantsTheGameResumesWhereTheLastSaveLeftIt)
{
    ScratchFolder data("kill-resume");
    const std::string file = data / "settings.db";
    // The instants come from a fixed seed, so a failing run replays.
    platform::Prng instants(4217);
    Saved last;
    // Early: the menu, the start screen or the world being made. Late: while the world is played, some time after
    // it shows. Polite: a stop instead of a kill, which quits the way a closed game does, through the quit save.
    // The others die at a number of frames after a line of the session's log: while the hero walks a confirmed
    // path, as the battle scene takes over from the world (its record saved just before), and after the
    // statistics' Done, while the battle saves its result and the world comes back. Hand-off: killed from outside
    // the moment the world logs the battle it saved and hands off (or, resumed, hands off again), so the kill lands
    // while the battle scene is built or in its first frames.
    enum class Stop
    {
        Early,
        Late,
        Polite,
        Walk,
        IntoBattle,
        OutOfBattle,
        HandOff,
    };
    const struct
    {
        Stop stop;
        const char* line;
        int32_t frames; // the most frames after the line
    } stops[] = {
        {Stop::Late, nullptr, 0},
        {Stop::Early, nullptr, 0},
        {Stop::Walk, "Autoplay: tap confirm", 30},
        {Stop::Late, nullptr, 0},
        {Stop::IntoBattle, "Scene loaded: Battle", 10},
        {Stop::Polite, nullptr, 0},
        {Stop::OutOfBattle, "Autoplay: tap Done", 60},
        {Stop::Walk, "Autoplay: tap confirm", 30},
        {Stop::IntoBattle, "Scene loaded: Battle", 3},
        {Stop::Late, nullptr, 0},
        {Stop::Early, nullptr, 0},
        {Stop::OutOfBattle, "Autoplay: tap Done", 10},
        {Stop::Polite, nullptr, 0},
        {Stop::Late, nullptr, 0},
        {Stop::HandOff, nullptr, 0},
        {Stop::HandOff, nullptr, 0},
        {Stop::Late, nullptr, 0},
    };
    // What the resumed session showed before it was stopped must be what the last run saved.
    const auto expectResumed = [&](const std::string& output) {
        const std::vector<std::string> wrong = testing_support::ResumedAsSaved(output, last);
        EXPECT_TRUE(wrong.empty()) << Lines(wrong) << "session output (" << output.size() << " bytes):\n" << output;
    };
    for (int kill = 0; kill < static_cast<int>(std::size(stops)); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const Stop stop = stops[kill].stop;
        std::vector<std::string> args = Args(data, 11 + static_cast<uint64_t>(kill));
        const bool atLine = stops[kill].line != nullptr;
        if (atLine) {
            // Bounded, so a session that never reaches its line ends instead of hanging the test.
            args[4] = "30000";
            args.insert(args.end(), {"--kill-after", stops[kill].line, "--kill-frames",
                                     std::to_string(instants.Next(0, stops[kill].frames + 1))});
        }
        GameProcess game(AUTOPLAY_BINARY, args);
        ASSERT_TRUE(game.started());
        if (stop == Stop::Early) {
            std::this_thread::sleep_for(std::chrono::milliseconds(instants.Next(0, 800)));
        } else if (stop == Stop::HandOff) {
            ASSERT_TRUE(game.WaitFor(kHandOff, kReadyTimeout)) << game.output;
        } else if (!atLine) {
            ASSERT_TRUE(WaitForEither(game, "Autoplay: world ready", kBattle, kReadyTimeout)) << game.output;
            if (last.records.battle.result == gamedata::BattleData::Result::InProcess && !last.completed) {
                EXPECT_TRUE(game.WaitFor(kBattle, std::chrono::seconds(5))) << "back into the saved battle";
            }
            expectResumed(game.output);
            std::this_thread::sleep_for(std::chrono::milliseconds(instants.Next(0, 1500)));
        }
        const bool polite = stop == Stop::Polite;
        if (!atLine)
            game.Signal(polite ? SIGTERM : SIGKILL);
        const int status = game.Wait();
        if (polite) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended before the kill:\n"
                                                                            << game.output;
        }
        const gamedata::BattleData& pending = last.records.battle;
        if (stop == Stop::HandOff && last.hasScenario && !last.completed &&
            pending.result == gamedata::BattleData::Result::InProcess) {
            // Killed as it went straight back into the saved battle: the world handed off that battle again.
            EXPECT_NE(game.output.find(kHandOff + ": target " +
                                       std::to_string(static_cast<int32_t>(pending.targetType)) + " " +
                                       std::to_string(pending.targetId) + ", setting " +
                                       std::to_string(static_cast<int32_t>(pending.setting))),
                      std::string::npos)
                << game.output;
        } else if (atLine || stop == Stop::HandOff) {
            expectResumed(game.output);
        }
        EXPECT_EQ(game.output.find(kNoLeader), std::string::npos) << game.output;

        const Saved now = ReadStore(file);
        const std::vector<std::string> lost = testing_support::LostSince(last, now);
        EXPECT_TRUE(lost.empty()) << Lines(lost);
        if (stop != Stop::Early) {
            EXPECT_TRUE(now.hasScenario) << "a world was shown, so its scenario was saved";
        }
        if (stop == Stop::IntoBattle || stop == Stop::HandOff) {
            // The battle scene loads only after the world saved the fight it hands over.
            EXPECT_EQ(now.records.battle.result, gamedata::BattleData::Result::InProcess) << game.output;
        }
        last = now;
    }
}

// Killed in a battle, the game resumes straight into the battle the world handed off, and it is that battle: the
// setting, the leader's values and spells, each side's values and squads as the first entry set them up, and no
// leader missing. A gang's battle early on, and the villain's battle that ends the final act once the days ran out.
TEST_F(KillResumeTest, ABattleResumedStraightFromTheSaveIsTheBattleThatWasSaved)
{
    const struct
    {
        const char* name;
        const char* policy;
        uint64_t seed;
        // The line of the first entry's report to die at.
        const char* firstEntry;
    } cases[] = {
        {"a gang's battle", "explore", 11, "Autoplay: battle shows: "},
        {"the villain's battle", "idle", 21, ", phase 1, castle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder data(std::string("battle-resume-") + c.policy);
        const auto killedAt = [&](uint64_t seed, const std::string& line) {
            std::vector<std::string> args = Args(data, seed);
            args[4] = "150000";
            args.insert(args.end(), {"--policy", c.policy, "--kill-after", line, "--kill-frames", "0"});
            GameProcess game(AUTOPLAY_BINARY, args);
            EXPECT_TRUE(game.started());
            const int status = game.Wait();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended before the battle:\n"
                                                                            << game.output;
            EXPECT_EQ(game.output.find(kNoLeader), std::string::npos) << game.output;
            return game.output;
        };
        const std::string first = killedAt(c.seed, c.firstEntry);
        const std::string shown = LineWith(first, kBattleShown, true);
        ASSERT_FALSE(shown.empty()) << first;
        const Saved saved = ReadStore(data / "settings.db");
        ASSERT_EQ(saved.records.battle.result, gamedata::BattleData::Result::InProcess) << first;

        const std::string resumed = killedAt(c.seed + 1, kBattleShown);
        EXPECT_NE(resumed.find("Autoplay: tap ResumeGame"), std::string::npos) << resumed;
        EXPECT_EQ(LineWith(resumed, kBattleShown, false), shown) << resumed;
    }
}

// A damaged row, and a scenario record whose text no longer parses: the game still starts, says so once, plays on
// (a new world in place of the unreadable one), and every other key survives.
TEST_F(KillResumeTest, ADamagedStoreIsToldOnceAndKeepsEveryOtherKey)
{
    ScratchFolder data("damaged-store");
    const std::string file = data / "settings.db";
    {
        GameProcess game(AUTOPLAY_BINARY, Args(data, 5));
        ASSERT_TRUE(game.WaitFor("Autoplay: world ready", kReadyTimeout)) << game.output;
        game.Signal(SIGKILL);
        game.Wait();
    }
    const Saved before = ReadStore(file);
    ASSERT_TRUE(before.hasScenario);
    const std::string scenarioKey = gamedata::ScenarioSettings::Key("scenario.{0}.data", before.id);
    // The records of the damaged scenario may be written anew; nothing else may change.
    const std::vector<std::string> records = {gamedata::ScenarioSettings::Key("scenario.{0}.map.data", before.id),
                                              scenarioKey,
                                              gamedata::ScenarioSettings::Key("scenario.{0}.battle.data", before.id)};
    const std::vector<std::string> failed = testing_support::DamageRows(
        file,
        {"INSERT INTO settings(key, type, value) VALUES('bad.row', 99, 'x')",
         "UPDATE settings SET value = CAST('{\"turn\": 3, \"player\": {' AS BLOB) WHERE key = '" + scenarioKey + "'"});
    ASSERT_TRUE(failed.empty()) << Lines(failed);

    GameProcess game(AUTOPLAY_BINARY, Args(data, 6));
    ASSERT_TRUE(game.WaitFor("Autoplay: world ready", kReadyTimeout)) << game.output;
    game.Signal(SIGKILL);
    game.Wait();
    // Told once each: the skipped row when the store opens, the unreadable scenario when the world looks for it.
    EXPECT_EQ(testing_support::Occurrences(game.output, "bad.row"), 1u) << game.output;
    EXPECT_EQ(testing_support::Occurrences(game.output, scenarioKey + ": parse error"), 1u) << game.output;

    const Saved after = ReadStore(file);
    EXPECT_TRUE(after.hasScenario) << "the unreadable scenario was replaced by one that reads";
    const std::vector<std::string> changed = testing_support::ChangedBesides(before, after, records);
    EXPECT_TRUE(changed.empty()) << Lines(changed);
    EXPECT_EQ(after.values.count("scenario.id"), 1u);
}

} // namespace
